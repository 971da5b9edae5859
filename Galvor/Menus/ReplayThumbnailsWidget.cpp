/*
 * Reads the saved replay files into records and draws them as a scrolling list of rows, one of
 * them selected. LoadReplayInfo scans the folder, has GetReplayDetails fill a record for each file
 * and sorts the records; from then on mFiles and the index mSelected are the state that drawing,
 * taps and removal share. Row positions come from RowPitch throughout, so the list height, the hit
 * test and the drawing agree. Loading does not size the widget, so its height has to be set from
 * GetPreferredHeight afterwards.
 */
#include "Galvor/Menus/ReplayThumbnailsWidget.h"

#include <algorithm>
#include <ctime>
#include <cwchar>

#include "Galvor/Board/ReplayFile.h"
#include "Galvor/Board/SaveGameHeader.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "Galvor/Records/LevelInfo.h"
#include "Galvor/Records/PlayerFile.h"
#include "Galvor/Records/StageMgr.h"
#include "Galvor/Records/TrophyInfo.h"
#include "Galvor/Records/TrophyMgr.h"
#include "Galvor/UIKit/ButtonFontColor.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"
#include "TandoAppFramework/Widgets/ScrollWidget.h"
#include "Win32Fakery/Win32Emulation.h"

namespace Tando {

namespace {

std::wstring ReplayThumbsText(MenuApp* app, int id, const wchar_t* fallback)
{
    return app ? app->mLocTable.GetString(id, fallback) : std::wstring(fallback);
}

// The first stage of the second pack.
const int SECOND_PACK_STAGE = 11;

} // namespace

int ReplayThumbnailsWidget::RowHeight()
{
    return Tando::Layout().REPLAY_FILE_THUMB_H + Tando::Layout().REPLAY_FILE_CAPTION_H +
           2 * Tando::Layout().REPLAY_FILE_THUMB_GAP_W + Tando::Layout().REPLAY_FILE_THUMB_H_IPAD_OFFSET;
}

// The distance from the top of one row to the top of the next: with a row height of 100 and a gap
// of 10, row 2 starts at 220.
int ReplayThumbnailsWidget::RowPitch()
{
    return RowHeight() + Tando::Layout().REPLAY_FILE_ROW_GAP_W;
}

ReplayThumbnailsWidget::ReplayThumbnailsWidget(MenuApp* app)
    : mApp(app)
{
}

// Rebuilds the list from the folder. A selection that is already set keeps its index, so after a
// reload it marks the same position and not necessarily the same file.
void ReplayThumbnailsWidget::LoadReplayInfo()
{
    mFiles.clear();
    const std::string pattern = ReplayFile::Folder() + ReplayFile::NamePattern();
    Win32Emulation::WIN32_FIND_DATAA found;
    Win32Emulation::HANDLE search = Win32Emulation::FindFirstFileA(pattern.c_str(), &found);
    if (search != Win32Emulation::INVALID_HANDLE_VALUE) {
        do {
            // The record is added before it is read and the result is ignored, so a damaged file
            // still gets its row.
            mFiles.emplace_back();
            GetReplayDetails(found.cFileName, mFiles.back());
        } while (Win32Emulation::FindNextFileA(search, &found));
        Win32Emulation::FindClose(search);
    }
    // A record whose time was never read holds 0 and sorts below ordinary dates. Files with equal
    // times come in no fixed order, as std::sort is not stable.
    std::sort(mFiles.begin(), mFiles.end(), [](const FileInfo& a, const FileInfo& b) { return a.mTime > b.mTime; });
    // -1 means no selection; RemoveSelectedItem leaves the same value when it empties the list.
    if (mSelected == -1 && !mFiles.empty())
        mSelected = 0;
}

// Returns at the first thing it cannot read, so the order matters: path, caption and date are set
// before the level is looked up, and a replay of an unknown level still shows them.
bool ReplayThumbnailsWidget::GetReplayDetails(const char* fileName, FileInfo& info)
{
    info.mPath = ReplayFile::Folder() + fileName;
    std::vector<uint8_t> bytes;
    if (!PlayerFile::Read(info.mPath, bytes))
        return false;
    ReplayFile file;
    file.Read(bytes.data(), bytes.size());
    if (!file.mHasHeader)
        return false;
    if (file.mVersion < ReplayFile::FIRST_CAPTION_VERSION) {
        info.mTime = static_cast<int32_t>(ReplayFile::ModificationTime(info.mPath));
        info.mCaption = StringToWString(GetFileName(fileName, true));
    } else {
        info.mTime = static_cast<int32_t>(file.mTime);
        info.mCaption = file.mCaption;
    }
    const std::time_t when = static_cast<std::time_t>(info.mTime);
    std::tm local{};
    localtime_r(&when, &local);
    wchar_t date[80];
    const std::wstring format = ReplayThumbsText(mApp, 349, L"%A %B %d, %Y %I:%M%p");
    // wcsftime returns 0 when the text does not fit in the 80 characters, and the buffer's
    // contents are then undefined, so the date is left empty.
    info.mDateText = std::wcsftime(date, 80, format.c_str(), &local) > 0 ? date : L"";

    // The vector is tested as well as the count, because front() below is undefined on an empty
    // one.
    if (file.mBlockCount != 1 || file.mBlocks.empty())
        return false;
    SaveGameHeader header;
    const ReplayFile::Block& block = file.mBlocks.front();
    if (!header.Read(block.data(), block.size()))
        return false;
    // A level that was found also proves that mApp is not null, which the lines below rely on.
    LevelInfo* level = mApp && mApp->Stages() ? mApp->Stages()->GetLevelInfoByName(header.mLevelName) : nullptr;
    if (!level)
        return false;
    // Set before the challenge lookup, so the thumbnail and the row's colour are right even when
    // the challenge is unknown.
    info.mStage = level->mStageIndex;
    info.mLevel = level->mLevelIndex;
    if (header.mChallengeId != 0) {
        TrophyInfo* challenge = mApp->Trophies() ? mApp->Trophies()->GetTrophyInfoById(header.mChallengeId) : nullptr;
        if (!challenge)
            return false;
        info.mLevelText = ReplayThumbsText(mApp, 350, L"Challenge: ") + challenge->mName;
        return true;
    }
    // Stages are shown counting from 1 within their pack: 0 to 10 become 1 to 11, then 11 starts
    // again at 1, so 13 shows as 3.
    const int stage = info.mStage <= 10 ? info.mStage + 1 : info.mStage - 10;
    const std::wstring format2 = header.mTwoPlayer ? ReplayThumbsText(mApp, 351, L"Duel: Stage %d-%d: %S")
                                                   : ReplayThumbsText(mApp, 352, L"Stage %d-%d: %S");
    info.mLevelText = StrFormat(format2.c_str(), stage, info.mLevel + 1, level->mDisplayName.c_str());
    return true;
}

// The last row has no gap below it: three rows take three heights and two gaps.
int ReplayThumbnailsWidget::GetPreferredHeight() const
{
    if (mFiles.empty())
        return 0;
    return RowPitch() * static_cast<int>(mFiles.size()) - Tando::Layout().REPLAY_FILE_ROW_GAP_W;
}

// Takes the record out of the list only; the file on disk is not touched here. The new height is
// set before the scroller is told that its content changed.
void ReplayThumbnailsWidget::RemoveSelectedItem()
{
    if (mSelected < 0 || mSelected >= static_cast<int>(mFiles.size()))
        return;
    mFiles.erase(mFiles.begin() + mSelected);
    Resize(0, 0, mWidth, GetPreferredHeight());
    if (ScrollWidget* scroll = dynamic_cast<ScrollWidget*>(mParent))
        scroll->ClientSizeChanged();
    // The index stays where it is, so the next older replay becomes the selected one. Removing the
    // last of three rows turns 2 into 1, and removing the only row gives -1.
    mSelected = std::min(mSelected, static_cast<int>(mFiles.size()) - 1);
}

// Selects the tapped row and scrolls it into view. Dividing by the pitch makes a tap in the gap
// count for the row above it.
void ReplayThumbnailsWidget::MouseUp(int x, int y, int)
{
    if (x <= Tando::Layout().REPLAY_FILE_THUMB_INSET_W)
        return;
    const int row = y / RowPitch();
    // As unsigned, a negative row becomes a huge number, so one comparison rejects both ends.
    if (static_cast<unsigned>(row) >= mFiles.size())
        return;
    mSelected = row;
    if (ScrollWidget* scroll = dynamic_cast<ScrollWidget*>(mParent))
        scroll->ScrollRectIntoView(TRect<int>(0, row * RowPitch(), mWidth, RowHeight()), true);
}

std::wstring ReplayThumbnailsWidget::FitCaption(const std::wstring& caption, Font* font, int maxWidth)
{
    if (caption.empty() || !font)
        return caption;
    // Measures ever shorter prefixes until one fits. If seven of ten characters fit, four are kept
    // before the dots; if three or fewer fit, only the dots remain.
    size_t n = caption.size();
    while (n > 0 && font->StringWidth(caption.substr(0, n)) > maxWidth)
        --n;
    if (n == 0)
        return caption.substr(0, 1);
    if (n == caption.size())
        return caption;
    return caption.substr(0, n > 3 ? n - 3 : 0) + L"...";
}

// The outputs are cleared before the line is read, so neither may be the same string as line.
void ReplayThumbnailsWidget::SplitLevelLine(const std::wstring& line, std::wstring& first, std::wstring& second)
{
    first.clear();
    second.clear();
    if (line.empty())
        return;
    size_t cut = 1;
    const size_t colon = line.find(L':');
    if (colon != std::wstring::npos) {
        const size_t colon2 = line.find(L':', colon + 1);
        // The 2 steps over the colon and the space after it. In "Duel: Stage 3-4: Name" the second
        // colon is at 15, so the cut is 17 and the second line is "Name".
        cut = (colon2 != std::wstring::npos ? colon2 : colon) + 2;
    }
    // A colon at the very end puts the cut one past the line, where substr would throw.
    cut = std::min(cut, line.size());
    first = line.substr(0, cut);
    second = line.substr(cut);
}

void ReplayThumbnailsWidget::Draw(Graphics* g)
{
    if (mApp)
        mApp->LoadQuickplayResources();
    // Scrolling moves the widget itself, so the visible part starts at -mY in its own coordinates.
    // At mY -300 in a parent 400 high, only rows that touch 300 to 700 are drawn.
    const int bandHeight = mParent ? mParent->mHeight : mHeight;
    const TRect<int> band(0, -mY, mWidth, bandHeight);
    for (int i = 0; i < static_cast<int>(mFiles.size()); ++i) {
        const TRect<int> row(0, i * RowPitch(), mWidth, RowHeight());
        if (row.Intersects(band))
            DrawRow(g, i, row);
    }
}

void ReplayThumbnailsWidget::DrawRow(Graphics* g, int index, const TRect<int>& row)
{
    const FileInfo& info = mFiles[index];
    const bool selected = index == mSelected;
    const bool secondPack = info.mStage >= SECOND_PACK_STAGE;
    const int pack = secondPack ? 1 : 0;
    // Colours go by the stage's place in its pack, so stage 11 asks for 0 of pack 1.
    const int localStage = secondPack ? info.mStage - SECOND_PACK_STAGE : info.mStage;
    const int rgb = GetColorForStage(localStage, pack, false);
    const TRect<int> inner(row.mX + 3, row.mY + 3, row.mWidth - 6, row.mHeight - 6);

    // The row's box in its stage's colour, as the other lists draw theirs:
    // colourising is switched on for it, not asked of the caller.
    if (Res().IMAGE_DLG_GROUPRECT) {
        g->SetColorizeImages(true);
        g->SetColor(Color(rgb, 127));
        MyDrawImageBox(g, row, Res().IMAGE_DLG_GROUPRECT);
        if (selected) {
            g->SetColor(Color(rgb, 200));
            MyDrawImageBox(g, inner, Res().IMAGE_DLG_GROUPRECT);
        }
    }
    // Switched off before the logo and the thumbnail, which are to keep their own colours.
    g->SetColorizeImages(false);

    Image* logo = secondPack ? Res().IMAGE_DLG_REPLAY_LOGO_QUORLS : Res().IMAGE_DLG_REPLAY_LOGO_ZINDLE;
    if (logo)
        g->DrawImage(logo, inner.mX + inner.mWidth - logo->GetWidth(),
                     inner.mY + (inner.mHeight - logo->GetHeight()) / 2);

    const int tx = row.mX + Tando::Layout().REPLAY_FILE_THUMB_INSET_W;
    const int ty = row.mY + Tando::Layout().REPLAY_THUMB_Y_OFFSET;
    const int tw = Tando::Layout().REPLAY_FILE_THUMB_W;
    const int th = Tando::Layout().REPLAY_FILE_THUMB_H;
    DrawLevelThumbnail(g, info.mStage, info.mLevel, TRect<int>(tx, ty, tw, th));
    if (selected) {
        g->SetColor(Color(255, 255, 0));
        g->DrawRect(tx, ty, tw - 1, th - 1);
        g->DrawRect(tx - 1, ty - 1, tw + 1, th + 1);
    } else {
        g->SetColor(Color(128, 128, 128));
        g->DrawRect(tx, ty, tw - 1, th - 1);
    }

    const int textX =
        tx + tw + Tando::Layout().REPLAY_FILE_THUMB_GAP_W + Tando::Layout().REPLAY_FILE_THUMBNAIL_GAP_EXTRA_W;
    if (Res().FONT_OVERLOAD16OUTLINE) {
        g->SetFont(Res().FONT_OVERLOAD16OUTLINE);
        g->SetColor(Color(255, 255, 255));
        g->DrawString(
            FitCaption(info.mCaption, Res().FONT_OVERLOAD16OUTLINE, Tando::Layout().REPLAY_FILE_THUMBNAIL_MAX_STR_W),
            textX,
            ty + Tando::Layout().DIALOG_REPLAY_FILE_DETAILS_OFFSET_Y +
                Res().FONT_OVERLOAD16OUTLINE->GetLineSpacing() / 2);
    }
    if (Res().FONT_BUTTON) {
        std::wstring first;
        std::wstring second;
        SplitLevelLine(info.mLevelText, first, second);
        g->SetFont(Res().FONT_BUTTON);
        SetButtonFontColor(BUTTON_FONT_COLOR_STANDARD, 1.0f);
        const int ascent = Res().FONT_BUTTON->GetAscent();
        g->DrawString(first, textX, ty + Tando::Layout().DIALOG_REPLAY_FILE_DETAILS_OFFSET_Y + th / 3 + ascent / 2);
        g->DrawString(second, textX,
                      ty + Tando::Layout().DIALOG_REPLAY_FILE_DETAILS_OFFSET_Y + (2 * th) / 3 + ascent / 2 - 5);
    }
    if (Res().FONT_SMALL) {
        // White on every row: the selected row's box is as dark in its
        // middle as the list, so black would not read there.
        g->SetFont(Res().FONT_SMALL);
        g->SetColor(Color(255, 255, 255));
        g->DrawString(info.mDateText, textX, inner.mY + inner.mHeight - Res().FONT_SMALL->GetDescent());
    }
}

} // namespace Tando
