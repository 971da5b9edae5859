#pragma once

// The list of saved replays in the replay browser: one row a file, newest
// first, with the level's thumbnail, the caption, the level and the save
// date. The folder is read once; the browser acts on the selected record.
//
// Replay files come from other players: a file that cannot be read whole
// stays in the list with what was read, and never stops the others.

#include <cstdint>
#include <string>
#include <vector>

#include "TandoAppFramework/Widgets/Widget.h"

namespace Tando {

class Font;
class MenuApp;
class Graphics;

class ReplayThumbnailsWidget : public Widget {
public:
    class FileInfo {
    public:
        std::wstring mCaption;
        std::string mPath;
        std::wstring mLevelText;
        std::wstring mDateText;
        // Defined for a file that could not be read: the first stage's level.
        int mStage = 0;
        int mLevel = 0;
        int32_t mTime = 0;
    };

    // The height of one row, from the layout constants of the display.
    static int RowHeight();
    static int RowPitch();

    explicit ReplayThumbnailsWidget(MenuApp* app);

    void LoadReplayInfo();
    // Fills the record from the replay folder's file; true when every field
    // was filled.
    bool GetReplayDetails(const char* fileName, FileInfo& info);
    int GetPreferredHeight() const;
    void RemoveSelectedItem();

    void Draw(Graphics* g) override;
    using Widget::MouseUp;
    void MouseUp(int x, int y, int clickCount) override;

    // The longest prefix no wider than maxWidth; cut by 3 more and ended
    // with "..." when it is not the whole caption; the first character when
    // nothing fits.
    static std::wstring FitCaption(const std::wstring& caption, Font* font, int maxWidth);
    // The level line in two: after its second colon, else its first, the
    // first line keeping the character after the colon; without any colon
    // after the first character. A line with nothing after that colon stays
    // whole on the first line.
    static void SplitLevelLine(const std::wstring& line, std::wstring& first, std::wstring& second);

    MenuApp* mApp;
    std::vector<FileInfo> mFiles;
    int mSelected = -1;

private:
    void DrawRow(Graphics* g, int index, const TRect<int>& row);
};

} // namespace Tando
