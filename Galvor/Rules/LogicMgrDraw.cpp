// What the rules draw themselves: the corner captions, the "Tap to Flip"
// hint, the lightning orb, and the glow targets of the pegs the Electrobolt
// aiming hint picks out.

#include <string>
#include <vector>

#include "Galvor/Effects/LightningOrb.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Rules/LogicMgr.h"
#include "Galvor/Rules/LogicMgrText.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

const int CAPTION_COLOR = 0xffff00;

// A design value in display pixels, cut toward zero.
int DesignToPixels(int v)
{
    // The product is formed before the division, so little is lost: 24 units at a display height
    // of 768 give 18432 / 600 = 30.72, hence 30 pixels.
    return static_cast<int>(static_cast<double>(Tando::PhysicalDisplayHeight() * v) / 600.0);
}

} // namespace

// Only one caption fits, so the order of the tests is the priority: a triple score hides any
// power, and ZenBall hides Electrobolt. The power turns are those of the current player. DrawBack
// shows the text, and an empty one draws nothing.
void LogicMgr::CalcCornerDisplay()
{
    if (mTripleScore)
        mCornerText = RulesText(297, L"Triple Score");
    else if (mPowerTurns[POWERUP_ZENBALL][mCurPlayer] >= 1)
        mCornerText = RulesText(298, L"ZenBall");
    else if (mPowerTurns[POWERUP_CHAINLIGHTNING][mCurPlayer] >= 1)
        mCornerText = RulesText(299, L"Electrobolt");
    else if (mPowerTurns[POWERUP_FIREBALL][mCurPlayer] >= 1)
        mCornerText = RulesText(300, L"Fireball");
    else if (mMagicHat)
        mCornerText = RulesText(301, L"Magic Hat");
    else
        mCornerText.clear();
}

void LogicMgr::DrawBack(Graphics* g)
{
    Font* font = Res().FONT_OVERLOAD10OUTLINE;
    if (!font)
        return;
    const int H = Tando::PhysicalDisplayHeight();
    const TRect<int>& area = mBoard->BoardRect();
    // The top and side margins are kept in design units and scaled at each draw call, while text
    // widths are already in pixels and are subtracted after scaling.
    int top = area.mY + 45;
    const int left = area.mX + 24;
    const int right = area.mX + area.mWidth - 24;
    const int cornerWidth = mCornerText.empty() ? 0 : font->StringWidth(mCornerText);

    if (mReplaying) {
        g->SetColor(Color(CAPTION_COLOR));
        g->SetFont(font);
        const std::wstring replay = RulesText(308, L"Replay");
        int w = font->StringWidth(replay);
        // Using the wider of the two widths lines up the right-hand captions: with "Replay" at 60
        // pixels and the corner text at 100, both start 100 pixels left of the margin.
        if (cornerWidth > w)
            w = cornerWidth;
        g->DrawString(replay, DesignToPixels(left), DesignToPixels(top));
        g->DrawString(replay, static_cast<int>(static_cast<double>(H * right) / 600.0 - w), DesignToPixels(top));
        // The font height is in pixels and is turned back into design units, so the corner text
        // lands one line below.
        top = static_cast<int>(top + font->GetHeight() * 600.0 / H);
    }
    if (!mCornerText.empty()) {
        g->SetColor(Color(CAPTION_COLOR));
        g->SetFont(font);
        g->DrawString(mCornerText, DesignToPixels(left), DesignToPixels(top));
        g->DrawString(mCornerText, static_cast<int>(static_cast<double>(H * right) / 600.0 - cornerWidth),
                      DesignToPixels(top));
    }
}

void LogicMgr::DrawFore(Graphics* g)
{
    if (mBoard && mLightningOrb->mState != 0)
        mLightningOrb->Draw(g);
}

// Besides drawing the flip hint, this sets the pegs' glow targets anew on each call, whether or
// not the hint is shown.
void LogicMgr::Draw(Graphics* g)
{
    Font* font = Res().FONT_OVERLOAD12OUTLINE;
    if (mShowFlipHint && mState == LOGICSTATE_SHOT && !mReplaying && font) {
        const int H = Tando::PhysicalDisplayHeight();
        const TRect<int>& area = mBoard->BoardRect();
        g->SetColor(Color(CAPTION_COLOR));
        g->SetFont(font);
        const std::wstring hint = RulesText(309, L"Tap to Flip");
        const int y = Tando::Layout().LOGICMGR_TAP_TO_FLIP_Y;
        const int pad = Tando::Layout().LOGICMGR_TAP_TO_FLIP_PAD_X;
        // Only the board's edges are scaled; the padding is added afterwards, as pixels.
        const int leftX = static_cast<int>(static_cast<double>(H * area.mX) / 600.0 + pad);
        const int rightX = static_cast<int>(static_cast<double>(H * (area.mX + area.mWidth)) / 600.0 - 2 * pad);
        g->DrawString(hint, leftX, y);
        g->DrawString(hint, rightX - font->StringWidth(hint), y);
    }

    // All targets go to zero first, so pegs that the hint no longer picks lose their glow.
    for (SmartPtr<PhysObj>& peg : mPegs) {
        if (peg->mZidInfo)
            peg->mZidInfo->mGlowTarget = 0.0f;
    }
    if (mGuideTarget && mBoard->GetBucket()) {
        std::vector<PhysObj*> pegs;
        std::vector<float> strengths;
        getLightningHintPegs(*mGuideTarget, pegs, strengths);
        // The two lists run in parallel, strengths[i] belonging to pegs[i], and every peg listed
        // must have zid info.
        for (size_t i = 0; i < pegs.size(); ++i)
            pegs[i]->mZidInfo->mGlowTarget = strengths[i];
        // Written after the loop so that the aimed peg ends at 2.0 even if the list gave it
        // another strength.
        if (mGuideTarget->mZidInfo)
            mGuideTarget->mZidInfo->mGlowTarget = 2.0f;
    }
}

} // namespace Tando
