/*
 * Paints the inside of the level card in layers: the base card, the thumbnail with its frame, the
 * ace score, the ribbons, and last either an explanation or the score table. The game mode, read
 * afresh at each paint, picks between those last two. The other content comes from fields that the
 * level picker fills before it shows the card, so nothing is looked up in the level records here.
 */
#include "Galvor/Menus/LevelDetailsDialog.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameDrawing.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Menus/MenuApp.h"
#include "TandoAppFramework/Base/Color.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

const Color DETAIL_GREEN(0x88FF88, 255);

std::wstring DetailsText(int id, const wchar_t* fallback)
{
    return GetGameServices().Text(id, fallback);
}

} // namespace

LevelDetailsDialog::LevelDetailsDialog(MenuApp* app, ThumbnailDialogListener* listener)
    : ThumbnailDialog(DIALOG_ID, listener),
      mApp(app)
{
}

LevelDetailsDialog::~LevelDetailsDialog() = default;

void LevelDetailsDialog::DrawContent(Graphics* g)
{
    const GameMode mode = mApp != nullptr ? mApp->GameMode() : GameMode::None;
    const bool explain = mode == GameMode::Duel || mode == GameMode::Challenge;
    // An empty text switches off the ace score block below. The clearing lasts until the picker
    // fills the field again for the next card.
    if (explain)
        mAceScoreText.clear();

    ThumbnailDialog::DrawContent(g);
    DrawLevelThumbnail(g, mStage, mLevel, mThumbRect);
    DrawThumbFrame(g);

    const int thumbBottom = mThumbRect.mY + mThumbRect.mHeight;
    const int thumbRight = mThumbRect.mX + mThumbRect.mWidth;
    Font* label = Res().FONT_OVERLOAD12OUTLINE;
    // Label and score are two lines below the picture, each centred on its own width. For a
    // thumbnail at x 40 that is 100 wide, a label of 60 starts at 40 + (100 - 60) / 2 = 60.
    if (!mAceScoreText.empty() && label != nullptr) {
        g->SetFont(label);
        g->SetColor(DETAIL_GREEN);
        g->DrawString(mAceScoreLabel, mThumbRect.mX + (mThumbRect.mWidth - label->StringWidth(mAceScoreLabel)) / 2,
                      thumbBottom + label->GetLineSpacing());
        g->DrawString(mAceScoreText, mThumbRect.mX + (mThumbRect.mWidth - label->StringWidth(mAceScoreText)) / 2,
                      thumbBottom + label->GetLineSpacing() + label->GetMaxCharHeight());
    }

    g->SetColor(Color::White);
    if (mCleared && Res().IMAGE_TINYBLUERIBBON != nullptr)
        g->DrawImage(Res().IMAGE_TINYBLUERIBBON, thumbRight - Res().IMAGE_TINYBLUERIBBON->GetWidth(),
                     thumbBottom - Res().IMAGE_TINYBLUERIBBON->GetHeight());
    if (mAced && Res().IMAGE_TINYACEDRIBBON != nullptr) {
        // Ribbons stack leftwards from the thumbnail's lower right corner. If both are 16 wide and
        // the right edge is 200, the cleared ribbon starts at 184 and the ace ribbon at 200 - 2 *
        // 16 = 168; without the cleared one the ace ribbon moves to 184.
        const int k = mCleared ? 2 : 1;
        g->DrawImage(Res().IMAGE_TINYACEDRIBBON, thumbRight - k * Res().IMAGE_TINYACEDRIBBON->GetWidth(),
                     thumbBottom - Res().IMAGE_TINYACEDRIBBON->GetHeight());
    }

    if (explain) {
        if (label == nullptr)
            return;
        g->SetColor(DETAIL_GREEN);
        g->SetFont(label);
        const std::wstring text =
            mode == GameMode::Duel
                ? DetailsText(256, L"Face off against a friend or the computer in this two player game mode!")
                : DetailsText(257, L"Pick a level for the challenge!");
        // The text area keeps the content's size but is shifted 10 left and 30 down.
        const TRect<int> area(mContentRect.mX - 10, mContentRect.mY + 30, mContentRect.mWidth, mContentRect.mHeight);
        WriteWordWrapped(g, area, text, label->GetLineSpacing(), 0);
        return;
    }

    g->SetFont(Res().FONT_OVERLOAD10);
    if (mHighScores == nullptr || label == nullptr || Res().FONT_OVERLOAD10OUTLINE == nullptr ||
        Res().FONT_OVERLOAD10 == nullptr)
        return;
    // Each column offset counts from the column before. With x0 at 20 and offsets of 30 and 150,
    // names start at 50 and x2 is 200, which is the right edge of the scores and not their start.
    const int x0 = mContentRect.mX;
    const int x1 = x0 + Tando::Layout().LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_NAME_OFFSET_X;
    const int x2 = x1 + Tando::Layout().LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_SCORE_OFFSET_X;
    int y = mContentRect.mY + Tando::Layout().LEVEL_DETAILS_DLG_HIGHSCORE_CAPTION_OFFSET_Y;

    const std::wstring heading = DetailsText(258, L"Top Five Scores");
    g->SetFont(label);
    g->SetColor(DETAIL_GREEN);
    g->DrawString(heading, mContentRect.mX + mContentRect.mWidth / 2 - label->StringWidth(heading) / 2, y);

    y += Tando::Layout().LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_GAP_Y;
    Font* rowFont = Res().FONT_OVERLOAD10OUTLINE;
    const int step = rowFont->GetHeight();
    // Long names are cut before the score column.
    Graphics names(*g);
    // The clip is set on the copied context, so ranks and scores drawn through g are not cut by
    // it.
    names.ClipRect(0, 0, x2 - Tando::Layout().LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_RIGHT_CLIP_X, mHeight);
    names.SetFont(rowFont);
    int rank = 1;
    for (const HighScoreEntry& entry : *mHighScores) {
        if (rank > TOP_SCORES)
            break;
        // The hue rises by 10 per rank, from 10 for the first row to 50 for the fifth. The mask
        // keeps the three colour bytes, as alpha is passed separately.
        const uint32_t hue = Tando::HSLToRGB(rank * 10, 255, 128);
        const Color color(static_cast<int>(hue & 0xFFFFFF), 255);
        g->SetColor(color);
        g->SetFont(rowFont);
        g->DrawString(StrFormat(L"%d.", rank), x0, y);
        names.SetColor(color);
        names.DrawString(GetLocalizedPlayerName(entry.mName), x1, y);
        const std::wstring score = CommaSeperate(entry.mScore);
        // The score is measured with the same font that draws it, which keeps the right edges
        // lined up at x2 whatever the number of digits.
        g->SetFont(Res().FONT_OVERLOAD10);
        g->DrawString(score, x2 - Res().FONT_OVERLOAD10->StringWidth(score), y);
        y += step;
        ++rank;
    }
}

} // namespace Tando
