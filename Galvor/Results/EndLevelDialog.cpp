#include "Galvor/Results/EndLevelDialog.h"

#include "Galvor/App/GalvorApp.h"
#include "Galvor/App/HighScoreMgr.h"
#include "Galvor/Board/Board.h"
#include "TandoAppFramework/Widgets/WidgetManager.h"

namespace Tando {

EndLevelDialog::EndLevelDialog(Board* board)
    : GalvorDialog(DIALOG_ID, false, L"", L"", L"", ButtonsYesNo),
      mApp(board->mApp),
      mBoard(board)
{
    mVisible = false;
}

void EndLevelDialog::Init(EndLevelMode mode, std::list<HighScoreEntry>* scores)
{
    mMode = mode;
    mHighScores = scores;
    static const wchar_t* const titles[] = {L"Level Complete!",     L"Level Complete!", L"Try Again!",
                                            L"Continue Challenge?", L"Level Done",      L"Level Passed!",
                                            L"Way to Go!"};
    const int m = static_cast<int>(mode);
    mHeader = m >= 0 && m <= 6 ? titles[m] : L"";
}

void EndLevelDialog::FinishHighScoreEntryDialog(const std::string& name)
{
    GalvorApp* app = mBoard->mApp;
    if (!mHighScores || !app)
        return;
    for (HighScoreEntry& entry : *mHighScores) {
        if (entry.mIsNew)
            entry.mName = name;
    }
    app->mHighScoreMgr->Save();
}

void EndLevelDialog::ButtonDepress(int id)
{
    const int m = static_cast<int>(mMode);
    if (mManager)
        mManager->RemoveWidget(this);
    SetVisible(false);
    if (id == ButtonIdYes && m != 5) {
        if (mBoard->mApp)
            mBoard->mApp->ShowMainMenu();
        return;
    }
    if (mBoard->mGameMode == 4) {
        if (m == 2) {
            mBoard->mRetries = 0;
            mBoard->mChallengeLevel = 0;
        } else if (m == 4 || m == 5) {
            ++mBoard->mChallengeLevel;
        }
    }
    mBoard->Reset();
}

} // namespace Tando
