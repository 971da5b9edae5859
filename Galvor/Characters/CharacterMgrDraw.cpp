// The character panel: the launcher over its back plate, the loaded ball, the
// figure with its pupils and yin-yang eyes, and the power banner.

#include "Galvor/Characters/CharacterMgr.h"

#include <algorithm>
#include <string>

#include "Galvor/Field/FieldOverlay.h"
#include "Galvor/Field/PlayField.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/Ball.h"
#include "Galvor/Objects/Gun.h"
#include "Galvor/Records/PlayHost.h"
#include "Galvor/Records/PlayerInfo.h"
#include "Galvor/Rules/LogicMgr.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// The banner picture is divided into this many equal rows, one per character index. Characters
// past the last row share it.
constexpr int NUM_BANNER_ROWS = 11;

// Turns layout units for a display 600 high into real pixels: at a height of 720 the factor is
// 1.2.
float DesignScale()
{
    return static_cast<float>(Tando::PhysicalDisplayHeight()) / 600.0f;
}

// Under a transform the software clip would cut in the wrong space, so it is
// switched off.
void TransformClipRect(Graphics& g)
{
    if (g.Is3D() && !Graphics::GetTransformStack().empty())
        g.SetClipRect(-100000, -100000, 200000, 200000);
}

// The power banner blinks every phase, slower while a lasting power is on,
// and its count every count phase (updates).
constexpr int CHARMGR_POWER_BLINK_PHASE = 20;
constexpr int CHARMGR_LASTING_POWER_BLINK_PHASE = 30;
constexpr int CHARMGR_COUNT_BLINK_PHASE = 30;

} // namespace

void CharacterMgr::CreateShooterImage(int /*colour*/)
{
    // Nothing draws an off-screen launcher picture; the orientation it was
    // made for still decides when the panel remakes it.
    mShooterImageOrientation = GetGameServices().Orientation();
}

// Draws from back to front: plate, launcher, then the loaded ball. The plate and launcher go to
// the overlay, but the ball goes to the field graphics. While the end-of-level dialog is up, or
// without a gun, only the plate is drawn.
void CharacterMgr::DrawBack(Graphics* field, Graphics* overlay, PlayField* board)
{
    if (!board || !board->GetLogicMgr())
        return;
    CalcPowerupActive(board);
    LogicMgr& rules = *board->GetLogicMgr();
    // The plate of the skin in play: the overlay loads one character's skin
    // at a time, so the first skin's handle is empty for the others.
    Image* back = board->GetOverlay() ? board->GetOverlay()->GetShooterBack() : nullptr;
    if (back)
        overlay->DrawImage(back, (Tando::Layout().BOARD_W - back->GetWidth()) / 2,
                           Tando::Layout().CHAR_MGR_SHOOTER_BACK_IMG_Y);
    overlay->SetColor(Color::White);
    overlay->SetColorizeImages(true);
    if (board->IsEndLevelDialogShown() || !board->GetGun())
        return;
    Gun& gun = *board->GetGun();
    // Picks one of three launcher pictures: 0 at rest, 1 while a shot is requested or pending, and
    // 2 during frames 0 to 3 of the shot state.
    int cel = 0;
    if (rules.FireRequested() || rules.FirePending())
        cel = 1;
    else if (rules.State() == LOGICSTATE_SHOT && rules.StateFrame() <= 3)
        cel = 2;
    const int orientation = GetGameServices().Orientation();
    // CreateShooterImage stores the current orientation, so this runs once per change. A requested
    // zoom puts it off, and the difference remains until a later draw handles it.
    if (mShooterImageOrientation != orientation && !board->IsZoomRequested())
        CreateShooterImage(GetColorForCharacter(mCurCharacter, 0, false));
    const float scale = DesignScale();
    if (Image* shooter = Res().IMAGE_IP_SHOOTER) {
        // The three pictures are stacked vertically. A sheet 300 high gives cels of 100, so cel 2
        // starts at 200, and the source is 99 high because the last row of each cel is left out.
        const int celHeight = shooter->GetHeight() / 3;
        const TRect<int> src(0, cel * celHeight, shooter->GetWidth(), celHeight - 1);
        Transform transform;
        // Keep the offset before the rotation: the two steps do not commute, so swapping them
        // would generally move the launcher away from the gun.
        transform.Translate(0.0f, static_cast<float>(Tando::Layout().CHAR_MGR_SHOOTER_TRANS_OFFEST_Y + 1));
        transform.RotateRad(gun.mAngle + HALF_PI_F);
        const float x = (static_cast<float>(board->BoardRect().mX) + gun.GetXPos()) * scale;
        const float y = (static_cast<float>(board->BoardRect().mY) + gun.GetYPos()) * scale;
        overlay->DrawImageTransform(shooter, transform, src, x, y);
    }
    // The ball is hidden while the launcher shows the picture for a requested or pending shot.
    if (gun.mBall && cel != 1)
        gun.mBall->Draw(field, board->BallDrawing());
}

// Draws the figure and then its eyes in layers. It must run before DrawFront in the same pass,
// because it decides through mFigureDrawn whether the banner appears. A null board is allowed and
// skips the dialog and level checks.
void CharacterMgr::Draw(Graphics* overlay, PlayField* board)
{
    mFigureDrawn = false;
    if (board) {
        if (board->IsDialogUp())
            return;
        LogicMgr* rules = board->GetLogicMgr();
        if (rules && rules->State() == LOGICSTATE_INITLEVEL) {
            const PlayerInfo* profile = board->GetHost() ? board->GetHost()->Profile() : nullptr;
            const bool adventureRetry = IsAdventureMode(board->GetGameMode()) && profile &&
                                        profile->GetmLastStageStage() != profile->mLastStage &&
                                        rules->LevelReplay() > 1;
            // While a level is being set up, the figure waits until a character has been chosen.
            // Direct launch and a repeated adventure level do not wait.
            if (!board->IsCharacterChosen() && board->GetGameMode() != GameMode::DirectLaunch && !adventureRetry)
                return;
        }
    }
    // Set before the pictures are looked up, so the banner still appears when the strip or eye
    // piece is unavailable.
    mFigureDrawn = true;
    CharacterInfo* info = GetCharacterInfo(mCurCharacter);
    CharacterImage* frame = info ? info->GetCurImage() : nullptr;
    Image* strip = frame ? StripTexture(*frame) : nullptr;
    if (!strip || !frame->mCutImage)
        return;
    const float scale = DesignScale();
    // The position is scaled, but half the frame's size and the offsets are in picture pixels and
    // are not. With position 320 at factor 1.2 and a frame 200 wide, the left edge is 384 - 100 =
    // 284 before offsets.
    const float fx = info->mCharPosX * scale - static_cast<float>(frame->mFrameRect.mWidth / 2) +
                     static_cast<float>(frame->mCharOffX + Tando::Layout().CHAR_MGR_CHAR_IMG_OFFSET_X);
    const float fy = info->mCharPosY * scale - static_cast<float>(frame->mFrameRect.mHeight / 2) +
                     static_cast<float>(frame->mCharOffY + Tando::Layout().CHAR_MGR_CHAR_IMG_OFFSET_Y);
    // Pupils share the figure's horizontal layout offset but have a vertical one of their own, so
    // a change to the figure's vertical offset does not carry them along.
    const TandoVector2 shift(static_cast<float>(Tando::Layout().CHAR_MGR_CHAR_IMG_OFFSET_X),
                             static_cast<float>(Tando::Layout().CHAR_MGR_EYE_OFFSET_Y));
    const TandoVector2 pupils[2] = {mEyeDrawPos + shift, mEyeDrawPos2 + shift};
    // A negative x marks a missing eye, which gets neither a pupil nor a yin-yang eye.
    const bool hasEye[2] = {frame->mEyeCentre.x >= 0.0f, frame->mEyeCentre2.x >= 0.0f};
    Image* const pupilImages[2] = {info->mEyeImage, info->mEyeImage2};

    Graphics clip(*overlay);
    clip.ClipRect(Tando::Layout().CHAR_MGR_CLIP_RECT_X, Tando::Layout().CHAR_MGR_CLIP_RECT_Y,
                  Tando::Layout().CHAR_MGR_CLIP_RECT_W, Tando::Layout().CHAR_MGR_CLIP_RECT_H);
    TransformClipRect(clip);
    clip.DrawImage(strip, TruncSat(fx), TruncSat(fy), frame->mFrameRect);
    const int eyeX = TruncSat(fx + static_cast<float>(frame->mMaskOffset.mX));
    const int eyeY = TruncSat(fy + static_cast<float>(frame->mMaskOffset.mY));
    clip.ClipRect(eyeX, eyeY, frame->mCutRect.mWidth, frame->mCutRect.mHeight);
    TransformClipRect(clip);

    // Plain pupils stay until the yin-yang eyes have faded in completely, so both are visible
    // during the change. They go on the overlay itself, outside the clipped graphics.
    if (!mYinYangEye || mYinYangFade < 1.0f) {
        for (int i = 0; i < 2; ++i) {
            Image* pupil = pupilImages[i];
            if (hasEye[i] && pupil) {
                overlay->DrawImageF(pupil, pupils[i].x - static_cast<float>(pupil->GetWidth()) / 2.0f,
                                    pupils[i].y - static_cast<float>(pupil->GetHeight()) / 2.0f);
            }
        }
    }
    if ((mYinYangEye || mYinYangFade > 0.0f) && Res().IMAGE_CHR_YINYANGEYE) {
        if (mYinYangFade < 1.0f) {
            clip.SetColorizeImages(true);
            // The fade value becomes the alpha, so 0.5 gives 127. At full fade no tint is set.
            clip.SetColor(Color(0xFFFFFF, static_cast<int>(mYinYangFade * 255.0f)));
        }
        const double angle = board ? board->Tick() * 0.05 : 0.0;
        Image* eye = Res().IMAGE_CHR_YINYANGEYE;
        for (int i = 0; i < 2; ++i) {
            if (hasEye[i]) {
                clip.DrawImageRotatedF(eye, pupils[i].x - static_cast<float>(eye->GetWidth()) / 2.0f,
                                       pupils[i].y - static_cast<float>(eye->GetHeight()) / 2.0f, -angle, nullptr);
            }
        }
        // The eye piece below uses the same graphics and must not be drawn with the fading tint.
        clip.SetColorizeImages(false);
    }
    // Drawn last so that the skin around the eyes covers the edges of the pupils, which show only
    // through the holes in the mask. Its place matches the same pixels in the figure beneath.
    clip.DrawImage(frame->mCutImage, eyeX, eyeY, frame->mCutRect);
}

void CharacterMgr::DrawFront(Graphics* /*field*/, Graphics* overlay, PlayField* board)
{
    if (!mFigureDrawn)
        return;
    const LogicMgr* rules = board ? board->GetLogicMgr() : nullptr;
    // Reduced to 0 or 1 because it also indexes the stored counts below.
    const int player = rules && rules->CurPlayer() == 1 ? 1 : 0;
    const int type = rules ? rules->CharacterPower(player) : POWERUP_NONE;
    // A running blink counter is lit in its even phases: 45 / 20 = 2 is lit, 25 / 20 = 1 is not,
    // and 0 means no blinking. The two lasting powers ignore that counter and follow the general
    // update count.
    bool lit = mPowerupBlink != 0 && (mPowerupBlink / CHARMGR_POWER_BLINK_PHASE) % 2 == 0;
    if (type == POWERUP_ZENBALL || type == POWERUP_FIREBALL)
        lit = (mCharUpdateCount / CHARMGR_LASTING_POWER_BLINK_PHASE) % 2 == 0;
    // Despite the name, this is the half of the blink in which the number is hidden: a counter of
    // 10 hides it, 45 shows it, and 0 leaves it steadily visible.
    const bool countLit = mPowerupCountBlink != 0 && (mPowerupCountBlink / CHARMGR_COUNT_BLINK_PHASE) % 2 == 0;
    const int bannerX = Tando::Layout().CHAR_MGR_BANNER_X;
    const int bannerY = Tando::Layout().CHAR_MGR_BANNER_Y;
    if (Image* banners = Res().IMAGE_IP_BANNERS) {
        const int row = std::clamp(mCurCharacter, 0, NUM_BANNER_ROWS - 1);
        const int celW = banners->GetWidth() / 2;
        const int celH = banners->GetHeight() / NUM_BANNER_ROWS;
        // The second column appears only for an active power outside the lit phase, so during a
        // blink the banner alternates with the picture used when no power is active.
        const int column = mPowerupActive && !lit ? 1 : 0;
        overlay->DrawImage(banners, bannerX, bannerY, TRect<int>(column * celW, row * celH, celW, celH - 1));
    }
    int n = mLastPowerupCount[player];
    if (n <= 0 || Res().FONT_OVERLOAD10OUTLINE == nullptr)
        return;
    n = std::min(n, 99);
    if (countLit || n > 98)
        return;
    const std::wstring text = std::to_wstring(n);
    Font* font = Res().FONT_OVERLOAD10OUTLINE;
    overlay->SetFont(font);
    overlay->SetColor(Color(0xFFFFFF));
    // Centred in the banner's window, in the banner's own pixels: the count
    // moves with the picture whatever the display's height.
    const int width = font->StringWidth(text);
    const int cx = bannerX + Tando::Layout().CHAR_MGR_BANNER_COUNT_X;
    const int cy = bannerY + Tando::Layout().CHAR_MGR_BANNER_COUNT_Y;
    // Shrinks around the centre point, so centring at full size still holds: text 20 wide runs
    // from cx - 10 to cx + 10 and ends up from cx - 8 to cx + 8.
    overlay->SetScale(0.8f, 0.8f, static_cast<float>(cx), static_cast<float>(cy));
    overlay->DrawString(text, cx - width / 2, cy + font->GetCenteredHeight());
    // Puts the scale back so that later drawing on the shared overlay is not shrunk.
    overlay->SetScale(1.0f, 1.0f, 0.0f, 0.0f);
}

} // namespace Tando
