/*
 * Generates the stage catalogue and the challenge list as text in the game's configuration
 * language, and saves such text as UTF-16. StagesConfig and TrophyConfig each combine the level
 * entries with the tables here, collect the text in a string stream, pass free text through Quote
 * and return the whole through Widen. WriteUtf16File can then put the returned text on disk. The
 * tables are indexed by stage, page or a running challenge number, so their order and length shape
 * the output.
 */
#include "tools/bundle/CatalogueFiles.h"

#include "tools/bundle/CharacterCast.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/LevelDesigns.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace ZindleBundle {

namespace {

// Wraps text in double quotes for the configuration file. Quotes and backslashes gain a backslash,
// and a line break becomes the two characters \n, so a value always stays on one line: a"b is
// written as "a\"b".
std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The story of each stage: the header (story slot 1 in the file) and the
// typed text (slot 2); the base pack's first stages also say more after each
// adventure win (slots 3 to 5), the Quorls pack's stages have a second page
// (slot 3).
struct StageStory {
    const char* mHeader;
    const char* mText;
    // A null entry means that slot gets no StageDialog line; entry i goes to slot 3 + i.
    const char* mMore[3];
};

// One row per stage, indexed by the zero-based stage number. A row too many does not compile, but
// a missing one would leave null header and text pointers, which Quote cannot take, so add a row
// whenever STAGE_COUNT grows.
const StageStory STORIES[STAGE_COUNT] = {
    {"Welcome to the Meadow!",
     "Torvek has drawn a line across the sky to show you the way. Press on the board to aim, press FIRE, and watch "
     "the ball fall through the pegs. "
     "Clear every orange peg to finish a level.",
     {"The grass remembers every ball that ever bounced here.", "A good aim is a quiet aim.",
      "Even the longest row of pegs begins with a single bounce."}},
    {"Under the Arches",
     "Dunro loves a crowd, and nothing crowds a board like three balls at once. The arches are made of bricks: they "
     "light up just like pegs do.",
     {"Bricks bend the ball; pegs bounce it.", "Count the arches, then count them again.", "Two balls are a party."}},
    {"Into the Spiral",
     "Zefira has walked the spiral from the outside in and back again. She says the trick is to let the ball choose "
     "its own way home.",
     {"Every spiral is a straight line that changed its mind.", "Look twice at the middle.",
      "Patience winds tighter."}},
    {"The Orbit Gardens",
     "Gloobix watches the little moons circle all night long. When they line up, one shot can clear a whole ring.",
     {"Moons do not wait for you.", "A ring that turns is a ring that returns.", "Shoot where the peg will be."}},
    {"Pendulum Hall",
     "Crustov keeps the great clocks wound. The pegs swing to and fro: time your shots to the beat.",
     {"Tick, then tock.", "The swing is widest at its ends.", "A still mind hears the clock."}},
    {"The Secret Garden",
     "Hollisk tends flowers that only open at night. Their petals are bricks and their hearts are pegs.",
     {nullptr, nullptr, nullptr}},
    {"Turning Tide",
     "Vennia sails the waves of bricks. Some of the waves roll from side to side.",
     {nullptr, nullptr, nullptr}},
    {"The Stone Gates",
     "Brusko trusts to luck, and to the holes that carry a ball across the board.",
     {nullptr, nullptr, nullptr}},
    {"Clockwork Keep",
     "Smoldreth heats the gears until they turn on their own. The rings ride the wheels.",
     {nullptr, nullptr, nullptr}},
    {"The Fortress",
     "Wexu sits very still outside the fortress walls. Find the open gates.",
     {nullptr, nullptr, nullptr}},
    {"The Grand Finale",
     "Everyone has come to watch. Show them everything you have learned.",
     {nullptr, nullptr, nullptr}},
    {"The Quorls Arrive",
     "Strange little folk have moved into the hive. They call themselves the Quorls.",
     {"The honeycomb hums when the ball goes by.", nullptr, nullptr}},
    {"Comet Night", "Pegs ride the tails of comets tonight.", {"Make a wish on every bounce.", nullptr, nullptr}},
    {"The Long Stair", "Step by step, down to the bucket.", {"Every step leads somewhere.", nullptr, nullptr}},
    {"Bubble Bay", "Round and round the bubbles go.", {"Pop them all!", nullptr, nullptr}},
    {"Windmill Hill", "The sails of pegs turn in the wind.", {"Shoot between the sails.", nullptr, nullptr}},
    {"Red Canyon", "The walls of the canyon close in.", {"Mind the rocks.", nullptr, nullptr}},
    {"Chevron Range", "The arrows point the way down.", {"Follow the arrows.", nullptr, nullptr}},
    {"The Carousel", "The rings ride wheels that ride the track.", {"Round and round and round.", nullptr, nullptr}},
    {"Portal Park", "Holes carry the ball across the park.", {"In one side, out the other.", nullptr, nullptr}},
    {"Lantern Night", "Lanterns sway in the evening breeze.", {"Light them all.", nullptr, nullptr}},
    {"The Hedge Maze", "Find your way through the hedges.", {"Every maze has a way out.", nullptr, nullptr}},
    {"Curtain Call", "The last stage of all. Take a bow.", {"Thank you for playing!", nullptr, nullptr}},
};

const char* const TIPS[] = {
    "Hitting the same peg twice in a row is allowed; it still counts once.",
    "The free-ball bucket moves side to side: a ball that lands in it comes back.",
    "Pegs that move are worth the same as pegs that stand still.",
    "Bricks light up just like pegs.",
    "Purple pegs score more, and they move after every turn.",
    "Green pegs give your character's power.",
    "A long shot across the board earns a style bonus.",
    "Finish a level with balls left for extra points.",
    "Watch the last ball of a turn: the game slows down near the final orange peg.",
    "Each character's power suits different levels: try them all.",
    "A ball that rolls on the wall still scores what it touches.",
    "Aim at the edge of a peg to send the ball sideways.",
};

// Intro texts of the first levels of each pack.
struct Intro {
    // The stage is zero-based, since it is compared with the loop index in StagesConfig, while the
    // level is written to the file unchanged and counts from 1.
    int mStage, mLevel;
    const char* mText;
    const char* mTitle;
};

const Intro INTROS[] = {
    {0, 1, "Press on the board to aim; drag to refine it. Press FIRE to shoot.", "How to Play"},
    {0, 2, "Clear all the orange pegs to win the level. Blue pegs score points too.", "Orange Pegs"},
    {0, 3, "Hit a green peg to use Torvek's power: a longer aiming guide.", "Powers"},
    // The level's orange bricks are a few of the bow's; the blue ones may stay unlit.
    {1, 1, "Curved bricks count as pegs. Light every orange one, brick or peg, to win!", "Bricks"},
    {3, 1, "Some pegs move. Watch where they will be when the ball gets there.", "Moving Pegs"},
    {11, 1, "The Quorls have built new boards. Everything you learned still works.", "A New Pack"},
};

// Writes the credit lists of a pack's last stage. List 2 holds the rolling credits; lists 1, 3, 4
// and 5 get the same congratulation, each behind one entry that is not drawn. The story must be
// that of the stage being written, because its lines decide where a gap is needed.
void WriteEndCredits(std::ostringstream& out, const StageStory& story, bool withMarker, const char* pack)
{
    // The ending page draws each list from its second line; the credits
    // screen reads stage 10's list 1 after the one-space line.
    out << "  Credit: 2, " << Quote(pack) << ", 1\n";
    if (withMarker)
        out << "  Credit: 2, \" \"\n";
    out << "  Credit: 2, \"Zindle\", 1\n";
    out << "  Credit: 2, \"\", 2\n";
    out << "  Credit: 2, \"Game Design\", 1\n";
    out << "  Credit: 2, \"The Zindle Team\", 0\n";
    out << "  Credit: 2, \"Levels\", 1\n";
    out << "  Credit: 2, \"The Level Workshop\", 0\n";
    out << "  Credit: 2, \"Pictures and Sounds\", 1\n";
    out << "  Credit: 2, \"Made by code in the content tool\", 0\n";
    out << "  Credit: 2, \"Fonts\", 1\n";
    out << "  Credit: 2, \"DejaVu\", 0\n";
    out << "  Credit: 2, \"\", 2\n";
    out << "  Credit: 2, \"Thank you for playing\", 1\n";
    out << "  Credit: 2, \"@\", 0\n";
    for (int list = 1; list <= 5; ++list) {
        if (list == 2)
            continue;
        // The first entry is never drawn: it is the stage's story line where
        // the slot has one, else an empty gap written here.
        const bool storyLine = list <= 2 || story.mMore[list - 3] != nullptr;
        // List 1 always has its header line before it. For lists 3 to 5 it depends on mMore: the
        // base finale has none, so all three get a gap, while the Quorls finale fills slot 3 and
        // only lists 4 and 5 do.
        if (!storyLine)
            out << "  Credit: " << list << ", \"\", 2\n";
        out << "  Credit: " << list << ", \"$trophy\"\n";
        out << "  Credit: " << list << ", \"Congratulations,\", 1\n";
        out << "  Credit: " << list << ", \"@\", 0\n";
        out << "  Credit: " << list << ", \"\", 2\n";
        // The pack name goes in here without Quote, so it must hold no quote or backslash.
        out << "  Credit: " << list << ", \"You have finished " << pack << ".\", 3\n";
    }
}

} // namespace

// Gives one wide character per decoded code point, with no surrogate pairs, which is what
// WriteUtf16File expects.
std::wstring Widen(const std::string& utf8)
{
    std::u32string points = DecodeUtf8(utf8);
    std::wstring out;
    for (char32_t c : points)
        out.push_back(static_cast<wchar_t>(c));
    return out;
}

// Saves text as little-endian UTF-16, replacing any old file. The error string is written only on
// failure and must not be null then. A folder that cannot be made is not reported on its own; it
// shows up when the file fails to open.
bool WriteUtf16File(const std::string& path, const std::wstring& text, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        // Texts here stay in the basic plane.
        unsigned int u = static_cast<unsigned int>(c) & 0xFFFF;
        // The low byte goes first whatever the host's byte order, to match the FF FE mark: the
        // letter A, 0x0041, becomes 41 00.
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close(), so that a failure while flushing the last buffered bytes is caught as
    // well as a failed open.
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

// Writes one block per stage, holding its levels, intro dialogs and story lines, then the settings
// for random picks and the tips. Levels keep the order LevelEntries() gives them. The table index
// is zero-based, while the stage numbers in ExcludeRandStages count from 1.
std::wstring StagesConfig()
{
    std::ostringstream out;
    out << "// The stages of both packs: stages 1-11 the base pack, 12-23 the Quorls pack.\n\n";
    for (int stage = 0; stage < STAGE_COUNT; ++stage) {
        out << "Stage " << Quote(StageName(stage)) << "\n{\n";
        for (const LevelEntry& e : LevelEntries())
            if (e.mStage == stage)
                out << "  Level: " << e.mFile << ", " << Quote(e.mTitle) << ", " << e.mAce << "\n";
        for (const Intro& intro : INTROS)
            if (intro.mStage == stage)
                out << "  Dialog: " << intro.mLevel << ", " << Quote(intro.mText) << ", " << Quote(intro.mTitle)
                    << "\n";
        const StageStory& story = STORIES[stage];
        out << "  StageDialog: 1, " << Quote(story.mHeader) << "\n";
        out << "  StageDialog: 2, " << Quote(story.mText) << "\n";
        for (int i = 0; i < 3; ++i)
            if (story.mMore[i])
                out << "  StageDialog: " << (3 + i) << ", " << Quote(story.mMore[i]) << "\n";
        // The last base stage sits just before the first Quorls one and gets the marker line; the
        // last stage of all goes without it.
        if (stage == FIRST_QUORLS_STAGE - 1)
            WriteEndCredits(out, story, true, "the Zindle adventure");
        if (stage == STAGE_COUNT - 1)
            WriteEndCredits(out, story, false, "the Quorls adventure");
        out << "}\n\n";
    }
    // The finales stay out of random picks but for their first levels.
    out << "ExcludeRandStages: " << FIRST_QUORLS_STAGE << ", " << STAGE_COUNT << "\n";
    // FIRST_QUORLS_STAGE is the zero-based index of the first Quorls stage and so also the
    // one-based number of the last base stage. The lookup needs LevelEntries() sorted by stage
    // with exactly LEVELS_PER_STAGE entries each; otherwise it names another stage's level.
    out << "IncludeRandLevels: " << LevelEntries()[(FIRST_QUORLS_STAGE - 1) * LEVELS_PER_STAGE].mFile << ", "
        << LevelEntries()[(STAGE_COUNT - 1) * LEVELS_PER_STAGE].mFile << "\n";
    out << "ExcludeRandLevels: " << LevelEntries()[0].mFile << "\n\n";
    for (const char* tip : TIPS)
        out << "Tip: " << Quote(tip) << "\n";
    return Widen(out.str());
}

namespace {

// The first eight names belong to the base pack and the other twelve to the Quorls pack, in page
// order.
const char* const PAGE_NAMES[BASE_TROPHY_PAGES + QUORLS_TROPHY_PAGES] = {
    "First Steps", "Sharpshooter", "Style School", "Duel Hall",    "Marathon",   "Power Play", "Tight Spots",
    "Masters",     "New Faces",    "Star Gazing",  "Stair Runs",   "Bubble Pop", "Windy Days", "Rock Bottom",
    "Arrow Work",  "Fairground",   "Shortcuts",    "Night Lights", "Labyrinth",  "Encore"};

// Each row lists its shots from the left and ends at the first null. The first slot must be
// filled, as it also names the challenge. The row count is repeated as 6 where the table is read,
// so change both together.
const char* const STYLE_SETS[][3] = {
    {"LongShot", nullptr, nullptr},       {"ExtremeSlide", "LongShot", nullptr},
    {"FreeballFrenzy", nullptr, nullptr}, {"SkillShot", "LuckyBounce", nullptr},
    {"OrangeAttack", nullptr, nullptr},   {"WallShot", "DoubleLongShot", nullptr},
};

// Each string is written as it stands after the Powerups key, so one string may hold several
// powers. The count is repeated as 6 at the point of use.
const char* const POWER_SETS[] = {"Fireball=3",          "Multiball",      "SpaceBlast=2",
                                  "Guide=4, MagicHat=2", "Chainlightning", "ZenBall=2, TripleScore"};

} // namespace

// Generates each challenge by arithmetic from its page and a running serial number, with no
// randomness, so the same level entries give the same file. Changing the number of pages or
// challenges per page shifts the levels, characters and kinds of those that follow.
std::wstring TrophyConfig()
{
    std::ostringstream out;
    out << "// Challenges: 8 pages of the base pack, then 12 of the Quorls pack.\n\n";
    std::vector<const LevelEntry*> basePack, quorlsPack;
    // Splits the levels by pack but keeps only pointers, so the list behind LevelEntries() must
    // stay in place until the text is built.
    for (const LevelEntry& e : LevelEntries())
        (e.mStage < FIRST_QUORLS_STAGE ? basePack : quorlsPack).push_back(&e);
    int serial = 0;
    for (int page = 0; page < BASE_TROPHY_PAGES + QUORLS_TROPHY_PAGES; ++page) {
        const bool quorls = page >= BASE_TROPHY_PAGES;
        const std::vector<const LevelEntry*>& pack = quorls ? quorlsPack : basePack;
        const int pageInPack = quorls ? page - BASE_TROPHY_PAGES : page;
        const int pages = quorls ? QUORLS_TROPHY_PAGES : BASE_TROPHY_PAGES;
        out << "Page " << Quote(PAGE_NAMES[page]) << "\n{\n";
        out << "  Desc: "
            << Quote(std::string("Challenges of ") + (quorls ? "the Quorls pack" : "the base pack") + ", page " +
                     std::to_string(pageInPack + 1) + ".")
            << "\n";
        out << "  SmallDesc: " << Quote(PAGE_NAMES[page]) << "\n";
        // The serial runs on across pages and packs while t restarts, so the same place on another
        // page draws another level or character.
        for (int t = 0; t < TROPHIES_PER_PAGE; ++t, ++serial) {
            // Ids leave ten numbers per page, which keeps them unique while a page has fewer than
            // ten challenges: the first base one is 1001, the last Quorls one 2000 + 110 + 5 =
            // 2115.
            const int id = (quorls ? 2000 : 1000) + pageInPack * 10 + t + 1;
            // Later pages reach further into the pack, and demand more.
            const size_t reach = pack.size() * static_cast<size_t>(pageInPack + 1) / static_cast<size_t>(pages);
            // A pack of 40 levels over 8 pages would reach 5 levels on the first page, 20 on the
            // fourth and all 40 on the last. The floor of 5 keeps the divisor above zero and needs
            // a pack of at least five levels. Stepping by 7 spreads the picks: with a reach of 5,
            // serials 0 to 4 take entries 0, 2, 4, 1 and 3.
            const LevelEntry* level = pack[(static_cast<size_t>(serial) * 7) % std::max<size_t>(reach, 5)];
            // With five challenges a page, the ten kinds take two pages: even page indexes get
            // kinds 0 to 4, odd ones 5 to 9.
            const int kind = (pageInPack * TROPHIES_PER_PAGE + t) % 10;
            const CastMember& hero = CastOf((serial * 3) % CHARACTER_COUNT);
            const CastMember& rival = CastOf((serial * 5 + 2) % CHARACTER_COUNT);
            std::string name, desc;
            std::ostringstream keys;
            // Default for the kinds played on a single level; those that choose their levels
            // otherwise empty this stream first.
            keys << "    Levels: " << level->mFile << "\n";
            switch (kind) {
            case 0: {
                // The third page of a pack, with pageInPack 2 and t 0, asks for 40000 + 12000 =
                // 52000.
                int score = 40000 + 6000 * pageInPack + 1000 * t;
                name = "Score " + std::to_string(score);
                desc = "Score more than " + std::to_string(score) + " points on " + level->mTitle + ".";
                keys << "    ScoreReq: " << score << "\n";
                break;
            }
            case 1:
                name = "Clean Sweep";
                desc = "Clear every peg of " + level->mTitle + ", not just the orange ones.";
                keys << "    ClearLevel: true\n";
                break;
            case 2: {
                // This kind comes up once in every ten serials, so dividing by ten moves one row
                // on each time: serial 12 takes row 1, ExtremeSlide and LongShot.
                const char* const* set = STYLE_SETS[(serial / 10) % 6];
                name = std::string("Style: ") + set[0];
                desc = std::string("Play ") + level->mTitle + " and perform these style shots:";
                keys << "    StyleShots: ";
                // The bound is tested before the slot, so a row with all three slots filled would
                // not be read past its end.
                for (int i = 0; i < 3 && set[i]; ++i) {
                    keys << (i ? ", " : "") << set[i];
                    desc += std::string(" ") + set[i];
                }
                keys << "\n    UniqueStyleShotsReq: 1\n";
                break;
            }
            case 3:
                name = std::string("Duel with ") + rival.mName;
                desc = std::string("Beat ") + rival.mName + " in a duel on " + level->mTitle + ".";
                // The first three pages of each pack ask for difficulty 1, later ones for 2.
                keys << "    Opponents: " << rival.mName << "\n    OpponentDifficulty: " << (pageInPack < 3 ? 1 : 2)
                     << "\n";
                break;
            case 4: {
                // The second and third levels come from the whole pack, not just the part this
                // page reaches; the different steps and offsets keep them from following the first
                // one in lockstep.
                const LevelEntry* second = pack[(static_cast<size_t>(serial) * 11 + 3) % pack.size()];
                const LevelEntry* third = pack[(static_cast<size_t>(serial) * 13 + 5) % pack.size()];
                name = "Hat Trick";
                desc = "Beat three levels in a row with two lives.";
                // Drops the single-level line, which would otherwise leave two Levels keys in the
                // block.
                keys.str("");
                keys << "    Levels: " << level->mFile << ", " << second->mFile << ", " << third->mFile << "\n";
                keys << "    Lives: 2\n    ScoreReset: false\n";
                break;
            }
            case 5:
                name = std::string("Only ") + hero.mName;
                desc = std::string("Beat ") + level->mTitle + " playing " + hero.mName + ".";
                keys << "    Characters: " << hero.mName << "\n";
                break;
            case 6: {
                int ceiling = 20000 + 2500 * t;
                name = "Gentle Touch";
                desc =
                    "Beat " + std::string(level->mTitle) + " with fewer than " + std::to_string(ceiling) + " points.";
                keys << "    ScoreCeil: " << ceiling << "\n";
                break;
            }
            case 7: {
                // The remainder keeps the run between 3 and 10 levels: pageInPack 3 gives 6, and 9
                // starts over with 4.
                int count = 3 + pageInPack % 8;
                name = "Lucky Draw";
                desc = "Beat " + std::to_string(count) + " random levels in a row.";
                keys.str("");
                keys << "    Levels: ";
                // Alternates the two random markers, starting with rand: a count of 4 gives rand,
                // rand2, rand, rand2.
                for (int i = 0; i < count; ++i)
                    keys << (i ? ", " : "") << (i % 2 ? "rand2" : "rand");
                keys << "\n    Lives: 3\n    Characters: Rand\n";
                break;
            }
            case 8:
                name = "Your Choice";
                desc = "Pick any level you have reached and beat it with only five balls.";
                // The player picks the level, so the one computed above is dropped.
                keys.str("");
                keys << "    Levels: pick\n    Balls: 5\n";
                break;
            default:
                name = "Power Surge";
                desc = std::string("Beat ") + level->mTitle + " with extra powers from the start.";
                keys << "    Powerups: " << POWER_SETS[serial % 6] << "\n    NoFreeballs: true\n";
                if (pageInPack % 2)
                    keys << "    GravityMod: 0.8\n";
                break;
            }
            out << "  Trophy " << Quote(name) << "\n  {\n";
            out << "    Id: " << id << "\n";
            out << "    Desc: " << Quote(desc) << "\n";
            out << "    InGameDesc: " << Quote(desc) << "\n";
            // The collected lines already carry their indent and line ends, so they go in
            // unchanged before the closing brace.
            out << keys.str();
            out << "  }\n";
        }
        out << "}\n\n";
    }
    return Widen(out.str());
}

} // namespace ZindleBundle
