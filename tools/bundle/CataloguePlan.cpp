#include "tools/bundle/CataloguePlan.h"

#include "Galvor/Foundation/ResourceTables.h"
#include "tools/bundle/BoardArt.h"
#include "tools/bundle/CharacterCast.h"
#include "tools/bundle/InterfaceArt.h"
#include "tools/bundle/OverlayArt.h"
#include "tools/bundle/PickerArt.h"
#include "tools/bundle/PicturePainter.h"
#include "tools/bundle/PlayEffectsArt.h"
#include "tools/bundle/ProvisionalPlan.h"
#include "tools/bundle/ReplayArt.h"
#include "tools/bundle/SceneArt.h"
#include "tools/bundle/ScreenLayoutValues.h"
#include "tools/bundle/StoryArt.h"
#include "tools/bundle/TrophyArt.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace ZindleBundle {

namespace {

namespace RT = Tando::ResourceTable;

const char* const SANS = "DejaVuSans.ttf";
const char* const SANS_BOLD = "DejaVuSans-Bold.ttf";
const char* const MONO = "DejaVuSansMono.ttf";

// Base game blue and the Quorls pack's purple, for pictures of one or the other.
const uint32_t BASE_COLOR = 0x3C6FD8, BASE_COLOR2 = 0x170B64;
const uint32_t QUORLS_COLOR = 0x8E3CD8, QUORLS_COLOR2 = 0x2C0B50;

// '*' stands for any run of characters.
bool Glob(const char* pattern, const char* name)
{
    if (*pattern == '\0')
        return *name == '\0';
    if (*pattern == '*')
        return Glob(pattern + 1, name) || (*name != '\0' && Glob(pattern, name + 1));
    return *name == *pattern && Glob(pattern + 1, name + 1);
}

uint32_t NameSeed(const std::string& name)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

// The first number in the text after `from`, or -1.
int NumberAfter(const std::string& text, size_t from)
{
    size_t at = text.find_first_of("0123456789", from);
    if (at == std::string::npos)
        return -1;
    return std::atoi(text.c_str() + at);
}

std::string ShortName(const std::string& id)
{
    size_t bar = id.find('_');
    return bar == std::string::npos ? id : id.substr(bar + 1);
}

// The name-to-style table: the first pattern that matches the short name
// (without "IMAGE_") decides the style and the size of one cel.
struct StyleRule {
    const char* mPattern;
    PictureStyle mStyle;
    int mWidth, mHeight;
    uint32_t mColor;
};

// The overlay places its two washes by their top left corner; each is as big
// as centring its light on what it lights needs. The fever wash's places are
// in the 600-unit design the overlay scales to the 768-pixel screen.
constexpr int FEVER_WASH_W =
    2 * (ScreenLayout::ToScreen(ScreenLayout::INTERFACE_MGR_FEVER_GLOW_X) -
         ScreenLayout::ToScreen(ScreenLayout::INTERFACE_MGR_FEVER_ALPHA_GLOW_X)); // onto the fever lamp
constexpr int FEVER_WASH_H = 2 * (ScreenLayout::ToScreen(ScreenLayout::INTERFACE_MGR_FEVER_GLOW_Y) -
                                  ScreenLayout::ToScreen(ScreenLayout::INTERFACE_MGR_FEVER_ALPHA_GLOW_Y));
constexpr int FREE_BALL_GLOW_W =
    2 * (ScreenLayout::INTERFACE_MGR_FREEBALL_CENTER_X - ScreenLayout::INTERFACE_MGR_FREEBALL_GLOW_X); // the flash
constexpr int FREE_BALL_GLOW_H =
    2 * (ScreenLayout::INTERFACE_MGR_FREEBALL_CENTER_Y - ScreenLayout::INTERFACE_MGR_FREEBALL_GLOW_Y);

const StyleRule STYLE_RULES[] = {
    {"BALLPEG*_LARGE", PictureStyle::PEG, 56, 56, 0},
    {"BALLPEG*", PictureStyle::PEG, 40, 40, 0},
    {"BRICK*", PictureStyle::BRICK, 48, 20, 0},
    {"BALLSHADOW", PictureStyle::BALL_SHADOW, 32, 32, 0},
    {"BALL", PictureStyle::BALL, 24, 24, 0},
    {"INT_BALL", PictureStyle::BALL, 24, 24, 0},
    {"ALPHABALL", PictureStyle::BALL, 24, 24, 0},
    {"LOAD_BALL", PictureStyle::BALL, 48, 48, 0},
    {"LOAD_QUORLS_BALL", PictureStyle::BALL, 48, 48, 0},
    {"PYRAMIDBALL", PictureStyle::BALL, 32, 32, 0},
    {"FIREBALL", PictureStyle::BALL, 32, 32, 0},
    {"LEVEL_*BUMPER*", PictureStyle::PEG, 64, 64, 0xA8A8B8},
    {"IP_SHOOTER", PictureStyle::LAUNCHER, 64, 120, 0x8A93A8},
    {"LEVEL_CATCHER*", PictureStyle::BUCKET, 160, 56, 0xC8A040},
    {"LOAD_BACK", PictureStyle::BOARD, 1024, 768, 0x2A3C9A},
    {"LOAD_QUORLS_BACK", PictureStyle::BOARD, 1024, 768, 0x4A2A8A},
    {"MM_BACKGROUND", PictureStyle::BOARD, 1024, 768, 0x2A5C9A},
    {"MM_QUORLS_BACKGROUND", PictureStyle::BOARD, 1024, 768, 0x5A2A7A},
    {"TROPHYROOM*", PictureStyle::BOARD, 512, 384, 0x6A4A2A},
    {"TR_QUORLS_TROPHYROOM_SCREEN", PictureStyle::BOARD, 512, 384, 0x4A2A6A},
    {"DLG_MASTERSTAGEPROGBAR", PictureStyle::ARTWORK, 525, 30, 0},
    {"DLG_MASTERSTAGE", PictureStyle::ARTWORK, 565, 470, 0},
    // Centred on a one-line tip, the bulb keeps clear of the statistics above.
    {"DLG_TIP", PictureStyle::ARTWORK, 56, 56, 0},
    {"DLG_BULLET", PictureStyle::ARTWORK, 24, 24, 0},
    // One cel; the cel grid comes from the facts. 128 high, so that at rest
    // the help's scroll view shows its second framed picture whole, below
    // a two-line summary and with the style shots' taller rows.
    {"HELP_ICONS", PictureStyle::ARTWORK, 160, 128, 0},
    {"DUNRO_WANTS_YOU", PictureStyle::ARTWORK, 300, 560, 0},
    {"RATE_SPEECH_BUBBLE", PictureStyle::ARTWORK, 660, 350, 0},
    {"DLG_PLAYBUTTON3", PictureStyle::BUTTON, 432, 216, 0x36D03A},
    {"DLG_BUTTON1", PictureStyle::CHECKBOX4, 300, 240, 0},
    {"DLG_BUTTON2", PictureStyle::CHECKBOX3, 300, 180, 0},
    {"DLG_BUTTON3", PictureStyle::BUTTON, 360, 216, 0x2F6BE8},
    {"DLG_BUTTON_*_BIG", PictureStyle::PACK_BUTTON, 480, 320, 0},
    {"DLG_BUTTON_*", PictureStyle::BUTTON, 240, 72, 0x2F6BE8},
    {"MM_BUTTON_BLUE", PictureStyle::BUTTON, 272, 180, 0x2F6BE8},
    {"MM_QUORLS_BUTTON_PURPLE", PictureStyle::BUTTON, 272, 180, 0x8E3CD8},
    // As wide as the blue menu button: the options dialog sizes its DONE (on
    // the blue picture) from this one.
    {"BUTTON_ORANGE", PictureStyle::BUTTON, 272, 120, 0xF08020},
    {"*BUTTON*", PictureStyle::BUTTON, 120, 135, 0x2F6BE8},
    {"DLG_SCROLLSHADOW_TOP", PictureStyle::SHADE, 64, 64, 0xFFFFFF},
    {"DLG_SCROLLSHADOW_BOTTOM", PictureStyle::SHADE, 64, 64, 0xFFFFFF},
    {"DLG_SCROLL_INDICATOR", PictureStyle::INDICATOR, 10, 31, 0xFFFFFF},
    {"WEXU_LARGE", PictureStyle::FIGURE, 320, 440, 0},
    // Wider than the other portraits: the extra-games list starts at its
    // right edge, and BACK stands below it, left of the list and inside the
    // frame's panel.
    {"BRUSKO_LARGE", PictureStyle::FIGURE, 456, 440, 0},
    {"CHARSEL_*_LARGE", PictureStyle::FIGURE, 320, 440, 0},
    {"CHR_CHARACTER0*", PictureStyle::FIGURE, 160, 220, 0},
    {"CHR_CHARACTER1*", PictureStyle::FIGURE, 160, 220, 0},
    {"CHR_QUORLS_CHARACTER*", PictureStyle::FIGURE, 160, 220, 0},
    {"STORY_*", PictureStyle::STORY, 64, 64, 0},
    {"DLG_SLIDER", PictureStyle::SLIDER_TRACK, 760, 60, 0x4F7BFF},
    {"DLG_SLIDERHILIGHT", PictureStyle::SLIDER_FILL, 320, 22, 0x38D8FF},
    {"DLG_SLIDERORB", PictureStyle::SLIDER_ORB, 44, 44, 0xFFB020},
    {"IP_SHOOTERORB", PictureStyle::SLIDER_ORB, 40, 40, 0x38D8FF},
    {"SCREENFRAME*", PictureStyle::FRAME, 96, 96, 0xFF7A1A},
    {"LS_THUMBNAILS*", PictureStyle::PANEL, 328, 246, 0}, // one cel; the cel grid comes from the facts
    {"DLG_DIALOGBOX", PictureStyle::ARTWORK, 240, 240, 0},
    {"DLG_TEXTBOX", PictureStyle::FRAME, 48, 48, 0x303850},
    {"DLG_TEXTRECT", PictureStyle::FRAME, 48, 48, 0x303850},
    {"DLG_GROUPRECT", PictureStyle::FRAME, 48, 48, 0x4F7BFF},
    {"GUIDERECT*", PictureStyle::FRAME, 48, 48, 0x38D8FF},
    // The rim is a twelfth of the side: 20 px, the margin the details card's
    // panel and the level intro's pictures leave inside it.
    {"DLG_SELECTORFRAME", PictureStyle::FRAME, 240, 240, 0x4F7BFF},
    {"*FRAME*", PictureStyle::FRAME, 96, 96, 0x4F7BFF},
    {"*SPEECH*BUBBLE*", PictureStyle::FRAME, 96, 96, 0xE8E8F8},
    {"*_PULSE*", PictureStyle::GLOW, 64, 64, 0},
    {"LIGHTNING_SPARK", PictureStyle::GLOW, 32, 32, 0x9CF0FF},
    // White: the overlay tints both in the fever's or the free-ball level's colour.
    {"INT_FEVERGLOW", PictureStyle::GLOW, FEVER_WASH_W, FEVER_WASH_H, 0xFFFFFF},
    {"INT_FBGLOW", PictureStyle::GLOW, FREE_BALL_GLOW_W, FREE_BALL_GLOW_H, 0xFFFFFF},
    {"*GLOW*", PictureStyle::GLOW, 64, 64, 0xFFE070},
    {"*HALO*", PictureStyle::GLOW, 64, 64, 0xFFFFFF},
    {"*SPARK*", PictureStyle::GLOW, 32, 32, 0xFFF0A0},
    {"*PARTICLE*", PictureStyle::GLOW, 24, 24, 0xE0C0FF},
    {"EMBER", PictureStyle::GLOW, 16, 16, 0xFF8020},
    {"FLECK", PictureStyle::GLOW, 16, 16, 0xFFFFFF},
    {"SMOKE", PictureStyle::GLOW, 48, 48, 0x909090},
    {"GUIDEPOINT", PictureStyle::GLOW, 16, 16, 0x38D8FF},
    {"*STAR*", PictureStyle::STAR, 48, 48, 0xFFD84A},
    // The wheel lays its rim lights this far up and left of each light's place.
    {"SPIN_RIMLIGHT*", PictureStyle::GLOW, -2 * ScreenLayout::IPAD_LIGHTS_OFFSET, -2 * ScreenLayout::IPAD_LIGHTS_OFFSET,
     0xFFE070},
    {"LOAD_LIGHTS", PictureStyle::GLOW, 32, 32, 0xFFE070},
};

// The eleven characters, in the order of their numbers; each has its colour.
const char* const CHARACTERS[] = {"TORVEK", "DUNRO",  "ZEFIRA",    "GLOOBIX", "CRUSTOV", "HOLLISK",
                                  "VENNIA", "BRUSKO", "SMOLDRETH", "WEXU",    "SELKARI"};
const uint32_t CHARACTER_COLORS[] = {0xC83C3C, 0x3C8C3C, 0x3CA8D8, 0x8CC83C, 0xD8783C, 0x6C6CA8,
                                     0xD83CA8, 0x8C5A3C, 0xA83C3C, 0x3CC8A8, 0xD8C83C};

std::string Titled(const char* upper)
{
    std::string text(upper);
    for (size_t i = 1; i < text.size(); ++i)
        text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    return text;
}

// The character a picture shows, 0-based, or -1: by a character's name in it
// or by a numbered character picture.
int CharacterOf(const std::string& shortName)
{
    for (int c = 0; c < CHARACTER_COUNT; ++c) {
        if (shortName.find(CHARACTERS[c]) != std::string::npos)
            return c;
    }
    for (const char* prefix : {"CHR_QUORLS_CHARACTER", "CHR_CHARACTER", "TR_QUORLS_PORTRAIT_"}) {
        size_t length = std::strlen(prefix);
        if (shortName.compare(0, length, prefix) == 0) {
            int number = NumberAfter(shortName, length);
            if (number >= 1 && number <= CHARACTER_COUNT)
                return number - 1;
        }
    }
    return -1;
}

const RT::ImageFact* FactOf(int id)
{
    for (const RT::ImageFact& fact : RT::IMAGE_FACTS) {
        if (fact.id == id)
            return &fact;
    }
    return nullptr;
}

bool IsCelStyle(PictureStyle style)
{
    return style == PictureStyle::PEG || style == PictureStyle::GLOW || style == PictureStyle::STAR ||
           style == PictureStyle::PANEL || style == PictureStyle::LAUNCHER || style == PictureStyle::OVERLAY ||
           style == PictureStyle::STORY || style == PictureStyle::EFFECT;
}

// Default sizes of pictures no rule names: a screen's own picture is larger
// than a piece of an atlas.
void DefaultSize(const std::string& shortName, bool ownFile, int* w, int* h)
{
    if (shortName.compare(0, 5, "LOAD_") == 0 || shortName.compare(0, 6, "STORY_") == 0 ||
        shortName.compare(0, 13, "LS_THUMBNAILS") == 0) {
        *w = 512;
        *h = 256;
    } else if (ownFile) {
        *w = 256;
        *h = 128;
    } else {
        *w = 128;
        *h = 64;
    }
}

MapImage ImageRecord(const std::string& id, int group)
{
    MapImage record;
    record.mId = id;
    record.mGroup = RT::GROUPS[group].name;
    record.mPath = ImagePath(ShortName(id));
    return record;
}

PictureSpec Picture(const RT::ResourceInfo& res)
{
    PictureSpec design = CataloguePicture(res.name);
    if (const RT::ImageFact* fact = FactOf(res.id)) {
        int celW = design.mWidth / std::max(1, design.mCols);
        int celH = design.mHeight / std::max(1, design.mRows);
        int rows = fact->rows > 0 ? fact->rows : 1;
        int cols = fact->cols > 0 ? fact->cols : (fact->cels + rows - 1) / rows;
        if (design.mStyle == PictureStyle::BUTTON) {
            // The looks are stacked in the picture; its cels are the looks.
            design.mParam = rows * cols;
            celH = design.mHeight / 3;
        } else if (!IsCelStyle(design.mStyle) && design.mStyle != PictureStyle::SCENE &&
                   design.mStyle != PictureStyle::ARTWORK) {
            design.mStyle = PictureStyle::PANEL;
        }
        design.mRows = rows;
        design.mCols = cols;
        design.mWidth = celW * cols;
        design.mHeight = celH * rows;
    }
    return design;
}

PlannedSound Sound(const RT::ResourceInfo& res)
{
    PlannedSound sound;
    sound.mId = res.name;
    sound.mGroup = RT::GROUPS[res.group].name;
    sound.mSound = CatalogueSound(res.name);
    return sound;
}

} // namespace

PictureSpec CataloguePicture(const std::string& name)
{
    std::string shortName = ShortName(name);
    PictureSpec design;
    design.mId = name;
    design.mSeed = NameSeed(name);
    bool quorls = shortName.find("QUORLS") != std::string::npos;
    design.mColor = quorls ? QUORLS_COLOR : BASE_COLOR;
    design.mColor2 = quorls ? QUORLS_COLOR2 : BASE_COLOR2;
    int id = RT::FindResourceId(name);
    bool ownFile = id < Tando::RESOURCE_ID_COUNT && RT::RESOURCES[id].form == RT::ImageForm::File;

    // The first screens' pictures are drawn whole, each as itself.
    int sceneWidth = 0, sceneHeight = 0;
    if (ScenePieceSize(shortName, &sceneWidth, &sceneHeight)) {
        design.mStyle = PictureStyle::SCENE;
        design.mWidth = sceneWidth;
        design.mHeight = sceneHeight;
        design.mLabel = shortName;
        return design;
    }

    // The trophy rooms' own pictures.
    if (TrophyPicture(shortName, design))
        return design;
    // The launcher, the guide's pieces and the bucket.
    if (BoardPicture(shortName, design))
        return design;
    // The play screen's, the dialogs' and the character dialog's small pictures.
    if (InterfacePicture(shortName, design))
        return design;

    const StyleRule* rule = nullptr;
    for (const StyleRule& candidate : STYLE_RULES) {
        if (Glob(candidate.mPattern, shortName.c_str())) {
            rule = &candidate;
            break;
        }
    }
    if (rule) {
        design.mStyle = rule->mStyle;
        design.mWidth = rule->mWidth;
        design.mHeight = rule->mHeight;
        if (rule->mColor != 0)
            design.mColor = quorls && rule->mStyle == PictureStyle::FRAME ? QUORLS_COLOR : rule->mColor;
    } else {
        design.mStyle = PictureStyle::PANEL;
        DefaultSize(shortName, ownFile, &design.mWidth, &design.mHeight);
    }

    // A colour its name gives wins over the rule's.
    static const struct {
        const char* mWord;
        uint32_t mColor;
    } COLOR_WORDS[] = {{"BLUE", 0x3C8CFF},   {"GREEN", 0x36D03A},  {"RED", 0xE83C3C},
                       {"ORANGE", 0xFF8A1A}, {"PURPLE", 0xB04BFF}, {"YELLOW", 0xFFD84A}};
    for (const auto& word : COLOR_WORDS) {
        if (shortName.find(word.mWord) != std::string::npos)
            design.mColor = word.mColor;
    }

    // The ten in-game panel skins each wear a colour of their own.
    if (shortName.size() > 3 && shortName.compare(0, 3, "IP_") == 0 &&
        std::isdigit(static_cast<unsigned char>(shortName[3]))) {
        static const uint32_t SKINS[] = {0x4F7BFF, 0x36D03A, 0xFF7A1A, 0xB04BFF, 0xE83C3C,
                                         0x38D8FF, 0xFFD84A, 0xD83CA8, 0x8C5A3C, 0xA8A8B8};
        design.mColor = SKINS[(NumberAfter(shortName, 3) + 9) % 10];
    }

    // The overlay's (the skins' plates in their colour), the Lucky Spin's
    // and the intro's own pictures.
    if (OverlayPicture(shortName, design))
        return design;
    // The pickers' and details cards' own pictures.
    if (PickerPicture(shortName, design))
        return design;
    if (ReplayPicture(shortName, design))
        return design;
    if (PlayEffectPicture(shortName, design))
        return design;

    // Pegs and bricks: numbers 0-3 are the four kinds, 4-7 the same lit; CB
    // is the colour-blind set, which carries a mark as well.
    if (shortName.compare(0, 7, "BALLPEG") == 0 || shortName.compare(0, 5, "BRICK") == 0) {
        bool blind = shortName.find("CB") != std::string::npos;
        int index = std::max(0, NumberAfter(shortName, 0));
        int kind = index % 4 + 1;
        design.mColor = KindColor(kind, blind);
        design.mLit = index >= 4;
        design.mMark = blind ? kind : 0;
    }
    if (shortName.find("_PULSE") != std::string::npos) {
        int kind = std::clamp(NumberAfter(shortName, 0), 1, 4);
        design.mColor = KindColor(kind, false);
        design.mWidth = 256;
        design.mHeight = 128;
        design.mRows = 2;
        design.mCols = 4;
    }
    if (design.mStyle == PictureStyle::SLIDER_TRACK)
        design.mParam = 410;
    // The screens' orange BACK has two looks: normal over pressed.
    if (shortName == "BUTTON_ORANGE")
        design.mParam = 2;
    // Text is typed in black on the edit fields' box: it is filled light.
    if (shortName == "DLG_TEXTBOX") {
        design.mColor2 = 0xF4F4FA;
        design.mParam = 100;
    }
    if (design.mStyle == PictureStyle::SHADE)
        design.mParam = shortName.find("BOTTOM") != std::string::npos ? 1 : 0;
    if (design.mStyle == PictureStyle::PACK_BUTTON)
        design.mLabel = quorls ? "Quorls" : "Zindle";

    if (design.mStyle == PictureStyle::STORY) {
        StoryPictureSize(shortName, &design.mWidth, &design.mHeight);
        design.mLabel = shortName;
    }

    int character = CharacterOf(shortName);
    if (design.mStyle == PictureStyle::FIGURE)
        design.mParam = std::max(0, character);
    if (character >= 0 && design.mStyle == PictureStyle::PANEL) {
        design.mColor = CHARACTER_COLORS[character];
        design.mColor2 = quorls ? QUORLS_COLOR2 : BASE_COLOR2;
        design.mLabel = Titled(CHARACTERS[character]) + (quorls ? " (Quorls)" : "");
        if (!ownFile) {
            design.mWidth = 128;
            design.mHeight = 160;
        }
    } else if (design.mStyle == PictureStyle::PANEL) {
        design.mLabel = shortName;
    }
    return design;
}

PictureSpec PlannedPicture(const std::string& name)
{
    const int id = RT::FindResourceId(name);
    if (id < 0 || id >= Tando::RESOURCE_ID_COUNT)
        return CataloguePicture(name);
    return Picture(RT::RESOURCES[id]);
}

SoundSpec CatalogueSound(const std::string& name)
{
    struct Recipe {
        const char* mPattern;
        SoundStyle mStyle;
        double mPitch, mDuration;
    };
    // First match wins; peg hits are pitched by their place in the family.
    static const Recipe RECIPES[] = {
        {"PEGHIT_LOW", SoundStyle::TONE, 523.25, 0.35},
        {"PEGHIT_HIGH", SoundStyle::TONE, 1318.5, 0.35},
        {"PEGHIT", SoundStyle::TONE, 880.0, 0.35},
        {"PEGHIT2", SoundStyle::TONE, 987.77, 0.35},
        {"PEGHIT3", SoundStyle::TONE, 1108.7, 0.35},
        {"PEGPOP", SoundStyle::POP, 0, 0.2},
        {"PEGSPARK", SoundStyle::ZAP, 0, 0.3},
        {"CANNONSHOT", SoundStyle::CANNON, 0, 0.7},
        {"CANNONCOCK", SoundStyle::COCK, 0, 0.3},
        {"APPLAUSE", SoundStyle::APPLAUSE, 0, 2.5},
        {"GONG", SoundStyle::GONG, 110.0, 2.5},
        {"DRUMROLL", SoundStyle::DRUM_ROLL, 0, 2.0},
        {"CYMBAL", SoundStyle::CYMBAL, 0, 1.2},
        {"FEVERHIT", SoundStyle::CYMBAL, 0, 1.0},
        {"FIREWORKPOP", SoundStyle::POP, 0, 0.25},
        {"FIREWORKS*", SoundStyle::FIREWORKS, 0, 3.0},
        {"EXPLODE", SoundStyle::EXPLOSION, 0, 1.2},
        {"SIGH", SoundStyle::SIGH, 220.0, 1.2},
        {"AAH", SoundStyle::CHOIR, 220.0, 1.5},
        {"WHISTLE", SoundStyle::WHISTLE, 2400.0, 0.8},
        {"*WOOSH", SoundStyle::WHOOSH, 0, 0.5},
        {"DIALOG_MOVE", SoundStyle::WHOOSH, 0, 0.35},
        {"BUTTON1", SoundStyle::CLICK, 2200.0, 0.08},
        {"BUTTON2", SoundStyle::CLICK, 1600.0, 0.08},
        {"TYPING", SoundStyle::CLICK, 3000.0, 0.05},
        {"SCORECOUNTER", SoundStyle::CLICK, 2600.0, 0.05},
        {"TROPHY_PHOTO_IN", SoundStyle::CLICK, 1200.0, 0.15},
        {"DING", SoundStyle::CHIME, 1046.5, 0.6},
        {"TING", SoundStyle::CHIME, 1568.0, 0.5},
        {"RAINBOW", SoundStyle::CHIME, 784.0, 1.0},
        {"SKILLSHOT", SoundStyle::CHIME, 1174.7, 0.8},
        {"MULTIBALL", SoundStyle::CHIME, 659.25, 0.7},
        {"POINTBOOST", SoundStyle::CHIME, 880.0, 0.6},
        {"RICHOCHET", SoundStyle::TONE, 1760.0, 0.25},
        {"BUCKETHIT", SoundStyle::KNOCK, 0, 0.3},
        {"FLIP*", SoundStyle::KNOCK, 0, 0.2},
        {"BUBBLES", SoundStyle::BUBBLES, 0, 1.0},
        {"COINSPIN_NO", SoundStyle::BUZZ, 110.0, 0.5},
        {"COINSPIN", SoundStyle::COIN, 0, 1.2},
        {"MISS", SoundStyle::BUZZ, 98.0, 0.5},
        {"PENALTY", SoundStyle::BUZZ, 82.0, 0.7},
        {"LEVELLOST", SoundStyle::SAD, 392.0, 1.5},
        {"LEVELWON", SoundStyle::FANFARE, 523.25, 1.5},
        {"LEVELDONE", SoundStyle::FANFARE, 392.0, 1.2},
        {"AWARD", SoundStyle::FANFARE, 659.25, 1.2},
        {"TROPHY_WIN_INTRO", SoundStyle::FANFARE, 440.0, 1.5},
        {"EXTRABALL*", SoundStyle::FANFARE, 783.99, 0.8},
        {"FREEBALL", SoundStyle::FANFARE, 698.46, 0.8},
        {"ADD_BALL", SoundStyle::POP, 0, 0.2},
        {"SPEECH_BUBBLE_POPUP", SoundStyle::POP, 0, 0.2},
        {"STAMP", SoundStyle::STAMP, 0, 0.4},
        {"LIGHTNING*", SoundStyle::ZAP, 0, 1.0},
        {"POWERUP_LIGHTNING_HIT", SoundStyle::ZAP, 0, 0.6},
        {"POWERUP*", SoundStyle::SWEEP_UP, 330.0, 0.7},
        {"STAGE_DREAMY_IN", SoundStyle::SWEEP_UP, 220.0, 1.0},
        {"STAGE_DREAMY_OUT", SoundStyle::SWEEP_DOWN, 880.0, 1.0},
        {"SLOWMO", SoundStyle::SWEEP_DOWN, 660.0, 1.0},
        {"SPOOKYBALL*", SoundStyle::SWEEP_DOWN, 440.0, 0.8},
        {"FIREBALLSHOT", SoundStyle::CANNON, 0, 0.6},
        {"FIREBALL*", SoundStyle::WHOOSH, 0, 0.6},
    };
    std::string shortName = ShortName(name);
    SoundSpec design;
    design.mPath = SoundPath(shortName);
    design.mSeed = NameSeed(name);
    design.mStyle = SoundStyle::CLICK;
    design.mPitch = 1800.0;
    design.mDuration = 0.1;
    for (const Recipe& recipe : RECIPES) {
        if (Glob(recipe.mPattern, shortName.c_str())) {
            design.mStyle = recipe.mStyle;
            design.mPitch = recipe.mPitch;
            design.mDuration = recipe.mDuration;
            break;
        }
    }
    // The power-ups each rise from a pitch of their own.
    if (shortName.compare(0, 8, "POWERUP_") == 0 && design.mStyle == SoundStyle::SWEEP_UP) {
        int number = NumberAfter(shortName, 8);
        if (number >= 0)
            design.mPitch = 262.0 * (1.0 + number / 10.0);
    }
    return design;
}

FontSpec CatalogueFont(const std::string& name)
{
    std::string shortName = ShortName(name);
    std::string stem;
    for (char c : shortName)
        stem.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (name == "FONT_BUTTON")
        return ButtonFont();

    // Digits in the name are the size on the small display; this one is larger.
    int points = NumberAfter(shortName, 0);
    int size = points > 0 ? points * 3 / 2 : 24;
    if (shortName.find("GRAD") != std::string::npos) {
        struct Colours {
            const char* mSuffix;
            uint32_t mTop, mBottom;
        };
        static const Colours GRADIENTS[] = {
            {"GRAD1", 0xFFF6A0, 0xFF8A00},       {"GRAD2", 0xE0FFE0, 0x20A040},       {"GRAD_BLUE", 0xD0F0FF, 0x2060E0},
            {"GRAD_ORANGE", 0xFFE0A0, 0xF06010}, {"GRAD_PURPLE", 0xF0D0FF, 0x8030C0},
        };
        for (const Colours& colours : GRADIENTS) {
            if (shortName.find(colours.mSuffix) != std::string::npos)
                return GradientHeadlineFont(stem, colours.mTop, colours.mBottom,
                                            std::strcmp(colours.mSuffix, "GRAD1") == 0);
        }
        return GradientHeadlineFont(stem, 0xFFFFFF, 0xA0A0A0, false);
    }
    std::string face = SANS_BOLD;
    if (shortName.find("MONO") != std::string::npos)
        face = MONO;
    else if (shortName.compare(0, 5, "PLAIN") == 0 || shortName.compare(0, 5, "SMALL") == 0 || shortName == "CAPTION")
        face = SANS;
    if (shortName.compare(0, 5, "PLAIN") == 0)
        size = shortName.compare(0, 6, "PLAIN2") == 0 ? 16 : 20;
    else if (shortName == "SMALL_DISP")
        size = 27; // the score pods show one line of it at a time, 32 high
    else if (shortName.compare(0, 5, "SMALL") == 0)
        size = 14;
    else if (shortName == "SCORE_DISP")
        size = 28;
    else if (shortName == "STAGE" || shortName == "BONK")
        size = 36;
    size_t outline = shortName.find("OUTLINE");
    if (outline != std::string::npos) {
        int width = shortName.compare(outline, 8, "OUTLINE2") == 0 ? 3 : 2;
        return OutlinedFont(stem, face, size, 0xFFFFFF, width);
    }
    uint32_t fill = shortName == "SCORE_DISP" ? 0xFFE060 : 0xFFFFFF;
    return PlainFont(stem, face, size, fill);
}

BundlePlan CataloguePlan()
{
    BundlePlan plan;
    for (const RT::ResourceInfo& res : RT::RESOURCES) {
        if (!RT::IsBoundDirectly(res))
            continue;
        if (res.kind == RT::Kind::Font) {
            plan.mFonts.push_back({res.name, RT::GROUPS[res.group].name, "", CatalogueFont(res.name)});
        } else if (res.kind == RT::Kind::Sound) {
            plan.mSounds.push_back(Sound(res));
        } else if (res.form == RT::ImageForm::File) {
            PlannedImage image;
            image.mRecord = ImageRecord(res.name, res.group);
            image.mPicture = Picture(res);
            image.mRecord.mRows = image.mPicture.mRows;
            image.mRecord.mCols = image.mPicture.mCols;
            plan.mImages.push_back(image);
        }
    }
    for (const RT::AtlasInfo& info : RT::ATLASES) {
        PlannedAtlas atlas;
        atlas.mRecord = ImageRecord(RT::RESOURCES[info.imageId].name, info.group);
        for (int k = 0; k < info.entryCount; ++k) {
            const RT::ResourceInfo& res = RT::RESOURCES[RT::ATLAS_ENTRIES[info.firstEntry + k]];
            PlannedAtlasEntry entry;
            entry.mId = res.name;
            entry.mPicture = Picture(res);
            if (entry.mPicture.mRows * entry.mPicture.mCols > 1 && entry.mPicture.mStyle == PictureStyle::GLOW &&
                std::strstr(res.name, "PULSE") != nullptr) {
                entry.mAnimType = 3;
                entry.mFrameDelay = 4;
            }
            atlas.mEntries.push_back(entry);
        }
        plan.mAtlases.push_back(atlas);
    }

    plan.mMusic = MusicLoops();
    plan.mProperties = DefaultProperties();
    return plan;
}

} // namespace ZindleBundle
