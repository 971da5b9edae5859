/*
 * Plays levels by machine and reports how often each is won. A parent run starts one child process
 * per catalogued level; the child plays the level once for each seed, and its games come back
 * through a pipe as text lines, written by FormatGames and read by ParseGames. The collected
 * tallies then go to the judge, the text table, the CSV and the plot, which read the same list and
 * change nothing in it. Inside a child the games run one after another, since they share the
 * resource folder, the installed services and the C library's random generators.
 */
#include "tools/bundle/PlayThrough.h"

#include "Galvor/App/AutoplayDriver.h"
#include "Galvor/App/GalvorApp.h"
#include "Galvor/Board/Board.h"
#include "Galvor/Board/LevelStart.h"
#include "Galvor/Board/StageDialog.h"
#include "Galvor/Characters/CharacterDialog.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Widgets/DialogButton.h"
#include "tools/bundle/Canvas.h"
#include "tools/bundle/DrawKit.h"
#include "tools/bundle/ParallelWork.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace ZindleBundle {

using namespace Tando;

namespace {

// The board's fire button, as a press of it reaches the board.
const int FIRE_BUTTON = 2;
// The dialogs' affirmative button.
const int DIALOG_YES_BUTTON = 1000;
// A game still going after this many updates (over ten minutes of play) is
// stuck.
const int MAX_GAME_UPDATES = 60000;
const unsigned FIRST_SEED = 1001;

// Wraps text in single quotes, inside which a shell takes each character literally. A single quote
// cannot stand there, so it closes the string, adds an escaped quote and opens the string again:
// it's becomes 'it'\''s'.
struct ShellQuote {
    std::string operator()(const std::string& text) const
    {
        std::string quoted = "'";
        for (char c : text)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }
};

} // namespace

// Spaces the seeds evenly from FIRST_SEED: index 0 gives 1001, index 1 gives 8920, index 2 gives
// 16839. The sum is unsigned, so a large index wraps round instead of overflowing. Changing either
// number changes the games played, and so the tallies the bounds are compared with.
unsigned PlaySeed(int index)
{
    return FIRST_SEED + static_cast<unsigned>(index) * 7919u;
}

// Takes indexes first to first + count - 1, so a count of 3 from 10 gives the seeds of indexes 10,
// 11 and 12. A count of zero or less gives an empty list.
std::vector<unsigned> PlaySeeds(int count, int first)
{
    std::vector<unsigned> seeds;
    for (int i = 0; i < count; ++i)
        seeds.push_back(PlaySeed(first + i));
    return seeds;
}

int LevelPlays::Wins() const
{
    int wins = 0;
    for (const PlayedGame& game : mGames)
        wins += game.mWon ? 1 : 0;
    return wins;
}

// A level without games has a mean of 0 rather than a division by zero; MeanShots keeps the same
// rule.
double LevelPlays::MeanCleared() const
{
    double sum = 0.0;
    for (const PlayedGame& game : mGames)
        sum += game.mCleared;
    return mGames.empty() ? 0.0 : sum / static_cast<double>(mGames.size());
}

double LevelPlays::MeanShots() const
{
    double sum = 0.0;
    for (const PlayedGame& game : mGames)
        sum += game.mShots;
    return mGames.empty() ? 0.0 : sum / static_cast<double>(mGames.size());
}

// Sets up one application, then plays a fresh board for each seed by standing in for the person:
// it closes dialogs and presses FIRE when the driver has aimed. Games are appended to the caller's
// list, and the first failure stops the run. The game that failed is appended too, so the list
// counts only when the result is true.
bool PlayLevel(const std::string& bundleDir, const LevelEntry& entry, const std::vector<unsigned>& seeds,
               std::vector<PlayedGame>* games, std::string* error)
{
    SetResourceDirOption(std::string());
    SetResourceDirOption(bundleDir + "/");
    // The pictures load as in the game: the characters' file refuses a
    // character whose pictures are missing, and with no character no power
    // is played.
    ImageMgr pictures;
    // Declared after the pictures it points to, so it is destroyed before them.
    GameServices services;
    services.mPictures = &pictures;
    services.mDriver = std::make_shared<AutoplayDriver>();
    // A plain pointer into the services' shared one, kept to ask whether the shot is aimed. It is
    // valid as long as the services hold the driver.
    auto* driver = static_cast<AutoplayDriver*>(services.mDriver.get());
    // Installed over the application's, so the play reads this run's seed.
    const GameServices* saved = GameServices::Install(&services);

    // One application for all the games: it only answers where the play is
    // and keeps the catalogues.
    const int pack = entry.mStage < FIRST_QUORLS_STAGE ? 0 : 1;
    auto app = std::make_unique<GalvorApp>(services);
    app->ChooseDisplay(768, 1024);
    // The application chose its display class in its own services; the
    // installed ones need it too, or the characters' file (under the class's
    // folder) is not found and every level is played without a power.
    ChooseDisplayClass(*app, services, 768, 1024);
    // The lambda refers to the local app pointer, not to a copy, so pictures can be loaded this
    // way only until app.reset() below.
    services.mLoadPicture = [&app](const std::string& path) { return app->GetImage(path, true); };
    app->Characters()->Load();
    app->Stages()->Load(nullptr);
    LevelInfo* record = app->Stages()->GetLevelInfoByName(entry.mFile);
    // A missing record skips the loop but not the tidying after it, so the earlier services are
    // put back on this path as well.
    bool played = record != nullptr;
    if (!record)
        *error = entry.mFile + " is not in the stage catalogue";
    for (size_t i = 0; i < seeds.size() && played; ++i) {
        const unsigned seed = seeds[i];
        // Every generator as the application starts them from its seed; its
        // services share the play generator and the numbering of the
        // objects with these.
        services.mSeed = seed;
        // The two C library generators are seeded along with the play generator, before the board
        // is built, so that random choices made while the level loads repeat for the same seed as
        // well.
        std::srand(seed);
        srandom(seed);
        services.Random().SRand(seed);
        services.RestartSortIds();
        // A player who has just reached the level and never won the
        // adventure, on the level's first try.
        PlayerInfo profile;
        // The application is given the address of a profile that lives for one pass of the loop.
        // It has to be cleared again before the pass ends.
        app->SetCurProfile(&profile);
        app->SetLevelPack(pack);
        profile.SetmMaxStage(entry.mStage);
        profile.SetmMaxLevel(entry.mIndex);
        profile.SetmLastStageStage(entry.mStage);
        profile.SetmLastStageLevel(entry.mIndex);
        profile.SetmNeedShowStory(false);
        app->SetCurStage(entry.mStage);
        app->SetCurLevel(entry.mIndex);
        app->SetCurLevelInfo(record);

        auto board = std::make_unique<Board>(app.get());
        LevelStart start;
        start.mMode = pack == 1 ? GameMode::SecondPackAdventure : GameMode::Adventure;
        start.mPack = pack;
        start.mStage = entry.mStage;
        start.mLevel = entry.mIndex;
        start.mRecord = record;
        start.mProfile = &profile;
        start.mStages = app->Stages();
        // If loading fails the update loop below does not run at all, and the game is recorded
        // with no goals, no win and the load's error.
        const LevelLoad load = board->Reset(start);
        LogicMgr& logic = *board->GetLogicMgr();
        PlayedGame game;
        bool ended = false;
        // One pass is one board update. The passes that serve a dialog leave by continue and still
        // count towards the limit, so a dialog that never closes ends the loop too.
        for (int update = 0; update < MAX_GAME_UPDATES && !ended && !load.mFailed; ++update) {
            board->Update();
            // The goal pegs are drawn as the level starts; from then on
            // they only go.
            game.mGoals = std::max(game.mGoals, static_cast<int>(logic.LeftGoalPegs().size()));
            // The person's part: the level's intro read and closed page by
            // page as its button shows, FIRE once the search has aimed.
            if (auto* intro = dynamic_cast<StageDialog*>(app->GetDialog(StageDialog::DIALOG_ID))) {
                intro->Update();
                if (intro->mYesButton && intro->mYesButton->mVisible) {
                    intro->ButtonDepress(DIALOG_YES_BUTTON);
                    // Runs the application's deferred deletions here, since this loop stands in
                    // for the application's own and nothing else in it would do so between
                    // updates.
                    app->ProcessSafeDeleteList();
                }
                continue;
            }
            // On the pack's last stage the player picks the character: the
            // one offered.
            if (auto* pick = dynamic_cast<CharacterDialog*>(app->GetDialog(CharacterDialog::DIALOG_ID))) {
                pick->Update();
                pick->ButtonDepress(CharacterDialog::NEXT_ID);
                app->ProcessSafeDeleteList();
                continue;
            }
            // Fires only when the board waits for a shot, the search has aimed, and no earlier
            // press is still requested, pending or counting down. Without the last three tests the
            // button would be pressed again on the updates between a press and its shot.
            if (logic.State() == LOGICSTATE_PRESHOT && driver->Aimed(*board) && !logic.FireRequested() &&
                !logic.FirePending() && logic.FireCountdown() == 0) {
                board->ButtonPress(FIRE_BUTTON);
                board->ButtonDepress(FIRE_BUTTON);
            }
            ended = logic.State() == LOGICSTATE_LEVELDONE;
        }
        // With 25 goals at the start and 3 left, 22 were cleared. This and the next two lines read
        // the logic through the board, so they must come before board.reset().
        game.mCleared = game.mGoals - static_cast<int>(logic.LeftGoalPegs().size());
        // Being done is not enough: a level that drew no goal pegs does not count as won, nor does
        // one cut off by the update limit.
        game.mWon = ended && game.mGoals > 0 && logic.LeftGoalPegs().empty();
        game.mShots = logic.PlayerStats(0).mShots;
        // The board goes first, then whatever it left for deferred deletion, and last the
        // application's pointer to the profile. The board was given that profile's address, so it
        // must not outlive it.
        board.reset();
        app->ProcessSafeDeleteList();
        app->SetCurProfile(nullptr);
        // Tested before ended, which is also false after a failed load; the other way round a
        // level that could not start would be reported as one that never ended.
        if (load.mFailed) {
            *error = entry.mFile + ": " + WStringToString(load.mError);
            played = false;
        } else if (!ended) {
            *error = entry.mFile + " (seed " + std::to_string(seed) + ") never ended";
            played = false;
        }
        games->push_back(game);
    }
    // The application was built on this function's services, so it is destroyed while they are
    // still installed and before the caller's are put back.
    app.reset();
    GameServices::Install(saved);
    SetResourceDirOption(std::string());
    return played;
}

// Writes won, goals, cleared and shots in that order: a win with 25 goals in 9 shots is "game 1 25
// 25 9". ParseGames reads the same order, so the two must change together.
std::string FormatGames(const std::vector<PlayedGame>& games)
{
    std::string text;
    for (const PlayedGame& game : games)
        text += "game " + std::to_string(game.mWon ? 1 : 0) + " " + std::to_string(game.mGoals) + " " +
                std::to_string(game.mCleared) + " " + std::to_string(game.mShots) + "\n";
    return text;
}

// Adds to the list without clearing it first. A malformed game line ends the parse with false,
// though the games read before it stay in the list; text with no game line is a failure too.
bool ParseGames(const std::string& text, std::vector<PlayedGame>* games)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The game's own messages may come between the games.
        if (line.rfind("game ", 0) != 0)
            continue;
        PlayedGame game;
        int won = 0;
        // Catches anything after the fourth number. "game 1 25 25 9 x" makes sscanf return 5
        // instead of 4, so the line is refused, while trailing blanks are skipped and do no harm.
        char rest = 0;
        if (std::sscanf(line.c_str(), "game %d %d %d %d %c", &won, &game.mGoals, &game.mCleared, &game.mShots, &rest) !=
                4 ||
            (won != 0 && won != 1) || game.mGoals < 0 || game.mCleared < 0 || game.mCleared > game.mGoals ||
            game.mShots < 0)
            return false;
        game.mWon = won == 1;
        games->push_back(game);
    }
    return !games->empty();
}

bool PlayAllLevels(const std::string& program, const std::string& bundleDir, int seedCount, int firstSeed,
                   std::vector<LevelPlays>* plays, std::string* error, size_t jobs)
{
    const std::vector<LevelEntry>& entries = LevelEntries();
    // Sized before the work starts, so each job writes to its own element and the vector never
    // moves while others are running. It also keeps catalogue order whichever level finishes
    // first.
    plays->assign(entries.size(), LevelPlays());
    ShellQuote quote;
    return ParallelFor(
        entries.size(),
        [&](size_t i, std::string* failure) {
            LevelPlays& level = (*plays)[i];
            level.mEntry = entries[i];
            // Paths and names are quoted because popen hands the line to a shell. The child's
            // error output is dropped, so only its standard output reaches the parser and the
            // failure message.
            const std::string command = quote(program) + " --play-level " + quote(bundleDir) + " " +
                                        quote(entries[i].mFile) + " " + std::to_string(seedCount) + " " +
                                        std::to_string(firstSeed) + " 2>/dev/null";
            FILE* pipe = popen(command.c_str(), "r");
            if (!pipe) {
                *failure = "cannot run " + program;
                return false;
            }
            std::string output;
            char buffer[512];
            size_t n;
            // Read to the end before pclose: a child with more output than the pipe holds would
            // otherwise block on writing while the parent waits for it.
            while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
                output.append(buffer, n);
            const int status = pclose(pipe);
            // A clean exit alone is not accepted. The output must parse and hold exactly one game
            // per seed, so nine lines for ten seeds fail the level.
            if (status != 0 || !ParseGames(output, &level.mGames) ||
                level.mGames.size() != static_cast<size_t>(seedCount)) {
                *failure = "playing " + entries[i].mFile + " failed: " + output;
                return false;
            }
            return true;
        },
        error, jobs);
}

// Checks each level against its own bound, then the early stages against the late ones, and with
// enough seeds each stage's total against the later stages. The first two checks run for any
// number of seeds.
std::vector<std::string> JudgePlays(const std::vector<LevelPlays>& plays)
{
    std::vector<std::string> verdicts;
    double early = 0.0, late = 0.0;
    int earlyCount = 0, lateCount = 0;
    int fewestSeeds = plays.empty() ? 0 : static_cast<int>(plays.front().mGames.size());
    std::vector<int> stageWins(STAGE_COUNT, 0), stageGames(STAGE_COUNT, 0);
    for (const LevelPlays& level : plays) {
        const int wins = level.Wins();
        const int stage = level.mEntry.mStage;
        const int seeds = static_cast<int>(level.mGames.size());
        fewestSeeds = std::min(fewestSeeds, seeds);
        // The least wins are set for PLAY_SEEDS; more seeds need as large a
        // share.
        const auto least = [&](int wins10) { return (wins10 * seeds + PLAY_SEEDS - 1) / PLAY_SEEDS; };
        // A first-stage level that misses its higher bound gets this one line, not a second one
        // for the general bound.
        if (stage == 0 && wins < least(FIRST_STAGE_LEAST_WINS))
            verdicts.push_back(level.mEntry.mFile + " won " + std::to_string(wins) + " of " + std::to_string(seeds) +
                               ", a first-stage level needs " + std::to_string(least(FIRST_STAGE_LEAST_WINS)));
        else if (wins < least(ANY_LEVEL_LEAST_WINS))
            verdicts.push_back(level.mEntry.mFile + " won " + std::to_string(wins) + " of " + std::to_string(seeds) +
                               ", every level needs " + std::to_string(least(ANY_LEVEL_LEAST_WINS)));
        // Each level adds one rate, so the early and late figures are averages over levels and not
        // over games.
        const double rate = seeds ? static_cast<double>(wins) / seeds : 0.0;
        if (stage < 5) {
            early += rate;
            ++earlyCount;
        } else if (stage >= STAGE_COUNT - 5) {
            late += rate;
            ++lateCount;
        }
        // The stage is used as an index below, so one outside the range is left out of the stage
        // totals.
        if (stage >= 0 && stage < STAGE_COUNT) {
            stageWins[static_cast<size_t>(stage)] += wins;
            stageGames[static_cast<size_t>(stage)] += seeds;
        }
    }
    if (earlyCount && lateCount) {
        early /= earlyCount;
        late /= lateCount;
        // Equal averages fail as well: the early stages must be won strictly more often.
        if (!(early > late)) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "stages 1-5 are won %.0f%% of the time, not more than stages %d-%d at %.0f%%", early * 100.0,
                          STAGE_COUNT - 4, STAGE_COUNT, late * 100.0);
            verdicts.push_back(text);
        }
    }
    // One level with too few games is enough to skip the stage checks. An empty list counts as 0
    // seeds and returns here as well, without verdicts.
    if (fewestSeeds < RISE_LEAST_SEEDS)
        return verdicts;
    // Shares compared in whole numbers, so a tally exactly at a bound passes.
    const auto won = [&](int stage) { return static_cast<long>(stageWins[static_cast<size_t>(stage)]); };
    const auto games = [&](int stage) { return static_cast<long>(stageGames[static_cast<size_t>(stage)]); };
    // Divides by the stage's games, so it is called only for stages already known to have some.
    const auto percent = [&](int stage) { return 100.0 * static_cast<double>(won(stage)) / games(stage); };
    char text[160];
    // Over 150 games the bound is 85 * 150 = 12750: 127 wins give 12700 and fail, 128 give 12800
    // and pass.
    if (games(0) > 0 && 100 * won(0) < FIRST_STAGE_LEAST_PERCENT * games(0)) {
        std::snprintf(text, sizeof text, "stage 1 is won %.0f%% of the time, it needs %d%%", percent(0),
                      FIRST_STAGE_LEAST_PERCENT);
        verdicts.push_back(text);
    }
    // Each stage against the most-won stage after it.
    for (int stage = 0; stage < STAGE_COUNT; ++stage) {
        // Rates are compared by cross-multiplying, and a tie keeps the earlier stage. The slack
        // works the same way: with 100 games each, 60 wins against a later 75 compare 600000 with
        // 750000 - 100000 = 650000 and fail, while 65 wins make the sides equal and pass. The last
        // stage has none after it, so later stays -1 and it is not checked.
        int later = -1;
        for (int next = stage + 1; next < STAGE_COUNT; ++next)
            if (games(next) > 0 && (later < 0 || won(next) * games(later) > won(later) * games(next)))
                later = next;
        // own/games < later/laterGames - slack/100, in whole numbers.
        if (games(stage) > 0 && later >= 0 &&
            100 * won(stage) * games(later) <
                100 * won(later) * games(stage) - RISE_SLACK_POINTS * games(stage) * games(later)) {
            std::snprintf(text, sizeof text, "stage %d is won %.0f%% of the time, stage %d %.0f%%: over %d points more",
                          stage + 1, percent(stage), later + 1, percent(later), RISE_SLACK_POINTS);
            verdicts.push_back(text);
        }
    }
    return verdicts;
}

std::string PlayTable(const std::vector<LevelPlays>& plays)
{
    std::string text = "level  file              wins  cleared/goals  shots\n";
    int stageWins = 0, stageGames = 0;
    for (size_t i = 0; i < plays.size(); ++i) {
        const LevelPlays& level = plays[i];
        // The goal count is taken from the first game and stands for the level in the table, while
        // the cleared figure beside it is a mean over the games.
        const int goals = level.mGames.empty() ? 0 : level.mGames.front().mGoals;
        char line[160];
        std::snprintf(line, sizeof line, "%2d-%d   %-16s %2d/%-2zu  %5.1f/%-3d      %5.1f\n", level.mEntry.mStage + 1,
                      level.mEntry.mIndex + 1, level.mEntry.mFile.c_str(), level.Wins(), level.mGames.size(),
                      level.MeanCleared(), goals, level.MeanShots());
        text += line;
        stageWins += level.Wins();
        stageGames += static_cast<int>(level.mGames.size());
        // A stage's total is written when the next level belongs to another stage or the list
        // ends. This relies on the levels of a stage standing next to each other, as they do in
        // catalogue order.
        if (i + 1 == plays.size() || plays[i + 1].mEntry.mStage != level.mEntry.mStage) {
            std::snprintf(line, sizeof line, "stage %2d: won %d of %d (%.0f%%)\n", level.mEntry.mStage + 1, stageWins,
                          stageGames, stageGames ? 100.0 * stageWins / stageGames : 0.0);
            text += line;
            stageWins = stageGames = 0;
        }
    }
    return text;
}

// One row per level with stage and level counted from 1, as in the table, but without stage
// totals, so that each row has the same meaning.
std::string PlayCsv(const std::vector<LevelPlays>& plays)
{
    std::string text = "stage,level,file,games,wins,mean_goals_cleared,goals,mean_shots\n";
    for (const LevelPlays& level : plays) {
        char line[160];
        std::snprintf(line, sizeof line, "%d,%d,%s,%zu,%d,%.2f,%d,%.2f\n", level.mEntry.mStage + 1,
                      level.mEntry.mIndex + 1, level.mEntry.mFile.c_str(), level.mGames.size(), level.Wins(),
                      level.MeanCleared(), level.mGames.empty() ? 0 : level.mGames.front().mGoals, level.MeanShots());
        text += line;
    }
    return text;
}

bool WritePlayPlot(const std::vector<LevelPlays>& plays, const std::string& path, std::string* error)
{
    // A stage takes barWidth + gap = 42 pixels, so the width follows STAGE_COUNT; the extra 70
    // below the plot holds the stage numbers and the legend.
    const int left = 70, top = 50, barWidth = 34, gap = 8, plotHeight = 300;
    const int width = left + STAGE_COUNT * (barWidth + gap) + 30;
    const int height = top + plotHeight + 70;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.Cr();
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
    cairo_paint(cr);
    DrawText(cr, "DejaVuSans-Bold.ttf", 18, "Levels won by the shot search, by stage", left, 30, 0x202020);
    // The grid: 0 to 100 percent, and the first stage's and every level's
    // least as lines.
    for (int pct = 0; pct <= 100; pct += 20) {
        // Picture y grows downwards, so 100% lies at top and 0% at top + plotHeight: 20% is 50 +
        // 300 * 0.8 = 290. The half pixel added when drawing centres the one-pixel line on a pixel
        // row and keeps it sharp.
        const double y = top + plotHeight * (1.0 - pct / 100.0);
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, left, y + 0.5);
        cairo_line_to(cr, width - 20, y + 0.5);
        cairo_stroke(cr);
        DrawText(cr, "DejaVuSans.ttf", 12, std::to_string(pct) + "%", 20, y + 4, 0x404040);
    }
    for (int stage = 0; stage < STAGE_COUNT; ++stage) {
        int wins = 0, games = 0;
        double least = 1.0;
        for (const LevelPlays& level : plays)
            if (level.mEntry.mStage == stage && !level.mGames.empty()) {
                wins += level.Wins();
                games += static_cast<int>(level.mGames.size());
                // The bar pools the stage's games, while this keeps the lowest rate of a single
                // level, so one hard level shows even where the stage does well.
                least = std::min(least, static_cast<double>(level.Wins()) / static_cast<double>(level.mGames.size()));
            }
        const double rate = games ? static_cast<double>(wins) / games : 0.0;
        const double x = left + stage * (barWidth + gap) + gap / 2.0;
        const double h = plotHeight * rate;
        const bool quorls = stage >= FIRST_QUORLS_STAGE;
        cairo_set_source_rgb(cr, quorls ? 0.45 : 0.95, quorls ? 0.35 : 0.55, quorls ? 0.8 : 0.15);
        // The bar stands on the 0% line: a rate of 0.6 is 180 pixels high and starts at y = 50 +
        // 300 - 180 = 170.
        cairo_rectangle(cr, x, top + plotHeight - h, barWidth, h);
        cairo_fill(cr);
        // The stage's weakest level as a dark tick.
        const double ly = top + plotHeight * (1.0 - least);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
        cairo_set_line_width(cr, 3.0);
        cairo_move_to(cr, x, ly);
        cairo_line_to(cr, x + barWidth, ly);
        cairo_stroke(cr);
        DrawTextCentered(cr, "DejaVuSans.ttf", 12, std::to_string(stage + 1), x + barWidth / 2.0, top + plotHeight + 16,
                         barWidth, 0x202020);
    }
    DrawText(cr, "DejaVuSans.ttf", 12,
             "bar: share of games won (orange base pack, violet second pack); tick: the stage's least-won level", left,
             top + plotHeight + 50, 0x404040);
    return canvas.WritePng(path, error);
}

} // namespace ZindleBundle
