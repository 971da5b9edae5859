#pragma once

// Small fixed tables and helpers shared across the game: character and stage
// colours, the stage-character mapping of both level packs, style-shot points,
// the style-shot and power name tables, the launcher's angle limit, the
// running play field and image cache, dialog sizing and localised player
// names. None keeps state of its own.
//
// Several functions keep parameters they ignore, so that every caller compiles
// against one set of declarations.

#include "Galvor/Foundation/GameMode.h"

#include <string>

namespace Tando {

class Dialog;
class GameServices;
class ImageMgr;

// Style shots, in the order of styleshot_names.
enum StyleShot : int {
    LongShot = 0,
    FlipperManiac,
    ExtremeSlide,
    OrangeAttack,
    CoolClear,
    MultiballMadness,
    HatTrick,
    HotStuff,
    FreeballFrenzy,
    SkillShot,
    DoublePowerup,
    BucketFever,
    LuckyBounce,
    MadSkills,
    CrazyMadSkills,
    ExtraLongShot,
    PyramidShot,
    DuelShot,
    DuelShotBonus,
    MegaShot,
    PyramidEyeShot,
    DoubleLongShot,
    WallShot,
    ShockItToMe,
    NUM_STYLESHOTS // 24: also what a name outside the table reads as
};

// Character powers, in the order of powerup_names.
enum PowerupType : int {
    POWERUP_NONE = 0,
    POWERUP_GUIDE,
    POWERUP_FLIPPERS,
    POWERUP_MULTIBALL,
    POWERUP_PYRAMID,
    POWERUP_SPACEBLAST,
    POWERUP_SPOOKYBALL,
    POWERUP_ZENBALL,
    POWERUP_SHOTEXTENDER,
    POWERUP_FLOWERPOWER,
    POWERUP_NUDGE,
    POWERUP_TIMEBOMB,
    POWERUP_FIREBALL,
    POWERUP_LUCKYSPIN,
    POWERUP_CHAINLIGHTNING,
    NUM_POWERUPS // 15
};

// The vocabulary of the configuration files, indexed by StyleShot and
// PowerupType.
inline constexpr const wchar_t* styleshot_names[NUM_STYLESHOTS] = {
    L"LongShot",      L"FlipperManiac", L"ExtremeSlide",   L"OrangeAttack",   L"CoolClear",     L"MultiballMadness",
    L"HatTrick",      L"HotStuff",      L"FreeballFrenzy", L"SkillShot",      L"DoublePowerup", L"BucketFever",
    L"LuckyBounce",   L"MadSkills",     L"CrazyMadSkills", L"ExtraLongShot",  L"PyramidShot",   L"DuelShot",
    L"DuelShotBonus", L"MegaShot",      L"PyramidEyeShot", L"DoubleLongShot", L"WallShot",      L"ShockItToMe",
};

inline constexpr const wchar_t* powerup_names[NUM_POWERUPS] = {
    L"None",       L"Guide",      L"Flippers", L"Multiball",    L"Pyramid",
    L"SpaceBlast", L"SpookyBall", L"ZenBall",  L"ShotExtender", L"FlowerPower",
    L"Nudge",      L"TimeBomb",   L"Fireball", L"LuckySpin",    L"Chainlightning",
};

// Colours are 0xRRGGBB; callers add their own alpha.

// Characters 0-10; any other index gives white. The last two arguments are
// ignored.
int GetColorForCharacter(int character, int unused1, bool unused2);
// The pack-0 column applies when all is set or the pack is 0; otherwise the
// pack-1 column, which follows that pack's stage order.
int GetColorForStage(int stage, int pack, bool all);
// Pack 0: stages 0-10 (stage 10 gives 11); pack 1: stages 0-11, above 11 read
// as 11. Below 0, outside pack 0's range, and for any other pack: 0.
int GetCharacterForStage(int stage, int pack);
// The pack-1 stage of character 0-11; 0 for any other.
int GetStageForCharacter(int character);
// Points of a style shot; kinds outside 0-23 are worth 0. The int is ignored.
int GetStyleShotScore(StyleShot kind, bool duel, int unused);
// The launcher's angle limit in degrees.
float GetAngleConstraint();

// Declared here for every layer, answered by the application layer
// (Galvor/App/GameLocators.cpp), which alone sees the board and the rules.

// The game's services: those installed (GameServices::Install), else the
// application's, else plain ones (the system clock, no picture cache).
const GameServices& GetGameServices();
// The services' picture cache; null without one.
ImageMgr* GetImageMgr();

// Sizes the dialog to at least minWidth and its header's width, and centres
// it on the application's screen. The last two arguments are ignored.
void PositionDialog(Dialog* dialog, int minWidth, bool unused1, int unused2);

// The display name of a stored player name: the localised text of the five
// built-in names (case counts), else the name itself.
std::wstring GetLocalizedPlayerName(const std::wstring& name);
std::wstring GetLocalizedPlayerName(const std::string& name);
// There is no window title to set here.
void SetAppTitle(const std::wstring& title);

// Digits, ASCII letters and the codes 192-255.
bool isalnum(wchar_t c);
// Low is tested first: with low > high, values below low give low and every
// other value gives high.
int ClampRange(int value, int low, int high);
// The next number of the services' play generator, 0 .. 2^31-1.
int Rand();
// -1.0 to 0.998 in steps of 0.002, from the play generator.
float GetRandFloat();

} // namespace Tando
