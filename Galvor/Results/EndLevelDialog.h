#pragma once

// The play field's results dialog. The game's flow makes one for each board;
// at each level end it fills it for the result mode and slides it in. Inside
// a scroll view the dialog shows the level's title, the statistics counting
// up, a result or challenge text, a tip, the quick-play high-score table and
// the duel and adventure sections; its buttons hand the player's choice to
// its listener, which leads on: next level, retry, story, trophy room,
// pickers or the main menu.

#include <list>
#include <string>

#include "Galvor/Board/LevelResult.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/Results/ResultsListener.h"
#include "Galvor/UIKit/GalvorDialog.h"

namespace Tando {

class Board;
class EndLevelWidget;
class Font;
class PlayHost;
class GalvorButton;
class Graphics;
class HighScoreEntry;
class ResultsScrollWidget;

// Counter steps of the tally: min(current + step, target) - current.
int GetScoreInc(int current, int target, int step);
// Statistic rows: the label at (x1, y), the value with separators ending at
// x2; y is the text baseline.
void DrawBigStat(Graphics* g, int x1, int x2, int y, const std::wstring& label, int value, bool underline);
void DrawBigStatAced(Graphics* g, int x1, int x2, int y, const std::wstring& label, int value, bool underline);
void DrawSmallStat(Graphics* g, int x1, int x2, int y, const std::wstring& label, int value);

class EndLevelDialog : public GalvorDialog {
public:
    static constexpr int DIALOG_ID = DIALOG_END_LEVEL;
    static constexpr int NEW_LEVEL_BUTTON_ID = 0;

    explicit EndLevelDialog(Board* board);
    ~EndLevelDialog() override;

    EndLevelDialog(const EndLevelDialog&) = delete;
    EndLevelDialog& operator=(const EndLevelDialog&) = delete;

    // Sets everything up for one level end; `scores` is null or the level's
    // list holding a new entry (quick play only), borrowed.
    void Init(EndLevelMode mode, std::list<HighScoreEntry>* scores);

    void Update() override;
    void Draw(Graphics* g) override;
    // Where the title stands, in the dialog's coordinates, and its font: left
    // of the board's character window, which the overlay pass draws over the
    // top middle of the dialog; a title too wide for that room takes a
    // smaller font. Empty, and no font, without a title.
    TRect<int> GetTitleRect(Font** font);
    void SetVisible(bool visible) override;
    // Off the screen once it has left the manager (after its slide-off), so
    // the next level end shows it again.
    void RemovedFromManager(WidgetManager* manager) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int w, int h) override;
    using GalvorDialog::DrawOverlay;
    void DrawOverlay(Graphics* g) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    using GalvorDialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    int GetPreferredHeight(int width) override;
    using GalvorDialog::ButtonDepress;
    void ButtonDepress(int id) override;

    // The content's height, measured by a drawing pass that reaches nothing,
    // with every animation at its end.
    int GetContentHeight();
    void DrawContents(Graphics* g);
    // Names the new high-score entries and saves the tables.
    void FinishHighScoreEntryDialog(const std::string& name);
    // Takes the dialog off the widget manager.
    void RemoveSelf();

    // ---- sections ----
    void ComputeStats();
    void UpdateStats();
    void DrawStats(Graphics* g);
    void DrawChallengeResult(Graphics* g);
    void InitTip();
    void DrawTip(Graphics* g);
    void DrawHighScores(Graphics* g);
    void DrawTwoPlayerResult(Graphics* g);
    void DrawAdventureWin(Graphics* g);
    void DrawAdventureComplete(Graphics* g);

    PlayHost* mApp;                       // the board's host; null without one
    EndLevelWidget* mContentWidget;       // the scroll view's client
    ResultsScrollWidget* mScrollWidget;   // child
    Board* mBoard;                        // the board it shows the result of
    ResultsListener* mListener = nullptr; // acts on the buttons
    EndLevelMode mMode = EndLevelMode::None;
    GalvorButton* mNewLevelButton; // child, id 0
    bool mShowNewLevelButton = false;
    std::list<HighScoreEntry>* mHighScores = nullptr; // borrowed from the high-score manager
    bool mShowNoButton = true;
    bool mShowYesButton = true;
    int mDrawY = 0;
    int mTick = 0;
    int mStage = 0;
    int mLevel = 0;
    bool mFirstPlaythrough = false;
    bool mJustWonAdventure = false;
    int mCompleteTick = 0;
    int mTingCount = 0;
    std::wstring mResultText;
    std::wstring mTipText;
    bool mShowTrophy = false;
    bool mTrophiesWon = false;
    // ---- tally ----
    int mAceScore = 0;
    int mTotalScore = 0;
    int mTotalScoreShown = 0;
    int mLevelScore = 0;
    int mLevelScoreShown = 0;
    int mTryBonus = 0;
    int mTryBonusShown = 0;
    int mFeverPoints = 0;
    int mFeverPointsShown = 0;
    int mStylePoints = 0;
    int mStylePointsShown = 0;
    int mShotPoints = 0;
    int mShotPointsShown = 0;
    int mFreeBalls = 0;
    int mShots = 0;
    int mPercentCleared = 0;
    int mTallyDelay = 0;
    int mEfficiencyBonus = 0;
    int mEfficiencyBonusShown = 0;
    int mRetries = 0;
    // ---- sections shown ----
    bool mDuelResult = false;
    bool mDuelOutsideChallenge = false;
    bool mShowStats = false;
    bool mShowHighScores = false;
    bool mPlayButtonLook = false;
    int mTipCharacter = -1; // counted by the board: 0-9 a character's tip, -1 a stage tip
    float mCounterPitch = 0.0f;
    int mContentHeight = -1;

private:
    void ApplyMode();
    void SetPlayButtonLook();
    std::wstring ChallengeFailureReason() const;
};

} // namespace Tando
