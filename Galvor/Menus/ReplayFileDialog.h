#pragma once

// The replay browser: the replays saved on the device, newest first, in a
// scrolling list; the player plays, renames or deletes the selected one, or
// goes back to the main menu.

#include <string>

#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Records/DialogIds.h"
#include "Galvor/UIKit/GalvorDialog.h"
#include "TandoAppFramework/Widgets/DialogListener.h"
#include "TandoAppFramework/Widgets/EditListener.h"

namespace Tando {

class Board;
class MenuApp;
class GalvorButton;
class GalvorScrollWidget;
class ReplayThumbnailsWidget;

class ReplayFileDialog : public GalvorDialog, public EditListener, public DialogListener {
public:
    static constexpr int DIALOG_ID = DIALOG_REPLAY_FILES;
    static constexpr int DELETE_DIALOG_ID = DIALOG_REPLAY_DELETE;
    static constexpr int RENAME_DIALOG_ID = DIALOG_REPLAY_RENAME;
    static constexpr int FILE_ERROR_DIALOG_ID = DIALOG_REPLAY_FILE_ERROR;
    enum { BUTTON_EDIT = 0, BUTTON_DELETE = 1 };

    explicit ReplayFileDialog(MenuApp* app);
    ~ReplayFileDialog() override;

    void Draw(Graphics* g) override;
    using GalvorDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;
    bool AllowChar(int id, wchar_t ch) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;
    void EditWidgetText(int id, const std::wstring& text) override;

    // Plays the selected replay; true when playback started. A replay that
    // cannot be played is said with its reason, and no board is shown.
    bool HandleYes(bool unused);
    // The board's load of the file; false, with the reason in fault when one
    // is asked for, when there is no board or the file cannot be played.
    bool LoadFile(const std::string& path, ReplayFile::Fault* fault = nullptr);
    void KillDialog();
    void RepositionDialog(Dialog* dialog);
    // False only when the file could not be rewritten; a damaged one is
    // refused, said, and left as it is.
    bool FinishRenameFile();
    void FinishDeleteFile();

    MenuApp* mApp;
    Board* mBoard;
    GalvorButton* mEditButton = nullptr;   // owned child
    GalvorButton* mDeleteButton = nullptr; // owned child
    ReplayThumbnailsWidget* mThumbnails = nullptr;
    GalvorScrollWidget* mScrollWidget = nullptr; // owned child; owns the list

private:
    bool HasSelection() const;
    // The file error notice over the browser: why a replay does not play
    // or keeps its name. Renaming says only what it knows the reason of.
    void ShowFileError(ReplayFile::Fault fault, bool renaming);
};

} // namespace Tando
