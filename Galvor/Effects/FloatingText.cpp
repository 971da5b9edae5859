/*
 * Shows a block of text that can move, scale, spin, blink, fade and follow a level object, and
 * saves and loads it. SetText keeps the raw lines for saving and derives the localised lines that
 * are drawn, measuring both with the current font. Update ages the text by one tick and derives
 * position, scale and angle from that age; Draw turns the result into pixels. Plain text is drawn
 * line by line, while scaled or turned text goes through a cached image that Draw makes by calling
 * itself in pixel units. Loading checks the record, then runs SetText again to rebuild what was
 * not saved.
 */
#include "Galvor/Effects/FloatingText.h"

#include <algorithm>
#include <cmath>

#include "DataLib/DataReaderException.h"
#include "DataLib/DataSync.h"
#include "DataLib/DataSyncTemplates.h"
#include "Galvor/Effects/FloatingTextPatMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "TandoAppFramework/Base/MathConstants.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Base/TandoMath.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Text/Font.h"

namespace Tando {

namespace {

// A loaded font id outside 0 to 25 is replaced by the fallback rather than refused.
constexpr int FONT_ID_COUNT = 26;
constexpr int FALLBACK_FONT_ID = 18; // FONT_PLAIN
// Also keeps the byte count in SyncVector within an int: 100000 elements of 12 bytes make 1200000.
constexpr int MAX_VECTOR_COUNT = 100000;
// Saved ticks far beyond any the game makes would overflow their arithmetic.
constexpr int FLOATING_MAX_SAVED_TICK = 1000000;

// Pixels per board unit, the board being 600 units high: a display 1200 pixels high gives 2.
float FloatingK()
{
    return static_cast<float>(Tando::PhysicalDisplayHeight()) / 600.0f;
}

// Pixels to board units; 0 without a display.
int ToUnits(int pixels)
{
    return Tando::PhysicalDisplayHeight() > 0 ? pixels * 600 / Tando::PhysicalDisplayHeight() : 0;
}

// Gives at least one line, since the piece after the last newline is added even when empty: "a\n"
// gives "a" and "", and an empty text gives one empty line.
template <class Text>
std::vector<Text> SplitLines(const Text& text)
{
    std::vector<Text> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(static_cast<typename Text::value_type>('\n'), start);
        if (end == Text::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// A saved vector: its count is refused when the rest of the stream cannot
// hold that many elements of at least minBytes each.
template <class T, class Func>
void SyncVector(DataSync& sync, std::vector<T>& vec, int minBytes, Func func)
{
    if (!sync.GetReader()) {
        int count = static_cast<int>(vec.size());
        sync.SyncLong(count);
        for (T& element : vec)
            func(sync, element);
        return;
    }
    vec.clear();
    int count = 0;
    sync.SyncLong(count);
    // The range test comes first so that the multiplication cannot overflow, and both tests come
    // before reserve so that a bad count allocates nothing.
    if (count < 0 || count > MAX_VECTOR_COUNT || !sync.GetReader()->CanReadBytes(count * minBytes))
        throw DataReaderException(L"Floating text count out of range.");
    vec.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        vec.emplace_back();
        func(sync, vec.back());
    }
}

// NaN and infinity are refused by name because a NaN would pass the size test, every comparison
// with it being false.
void CheckFloat(float value)
{
    if (!std::isfinite(value) || std::fabs(value) > 1000000.0f)
        throw DataReaderException(L"Floating text out of range.");
}

void FloatingCheckTick(int value)
{
    if (value < -FLOATING_MAX_SAVED_TICK || value > FLOATING_MAX_SAVED_TICK)
        throw DataReaderException(L"Floating text out of range.");
}

// The localised texts sit in the same table under their numeric ids: a
// number shown (a peg's value, a shot's score) is never one of its keys.
const std::wstring* TableText(const std::string& key)
{
    if (key.empty() || std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return nullptr;
    return GetGameServices().NamedText(key);
}

// The rules' English phrase in its localised form, when the services ask for
// that.
bool FloatingRewritePhrase(std::wstring& text)
{
    if (!GetGameServices().mRewritePhrases)
        return false;
    FloatingTextPatMgr phrases;
    return phrases.HandlePattern(text);
}

// A blinking text shows and hides every this many updates.
constexpr int FLOATING_BLINK_PHASE = 30;

} // namespace

// SyncState passes 12 bytes to SyncVector as the least size of this record and 8 for a scale key.
// Those figures must not exceed what is read here, or good records would be refused.
void FloatingText::PosInfo::SyncState(DataSync& sync)
{
    sync.SyncFloat(mPos.x);
    sync.SyncFloat(mPos.y);
    sync.SyncLong(mTick);
}

void FloatingText::ScaleInfo::SyncState(DataSync& sync)
{
    sync.SyncFloat(mScale);
    sync.SyncLong(mTick);
}

// The image pointer must be null before Reset runs, because Reset deletes it.
FloatingText::FloatingText()
    : mTextImage(nullptr)
{
    Reset();
}

// The image is owned and deleted by the destructor, so a copy starts without one and makes its own
// when Draw needs it. A new field has to be added to this list as well as to Reset.
FloatingText::FloatingText(const FloatingText& other)
    : mTextImage(nullptr),
      mRawLines(other.mRawLines),
      mLines(other.mLines),
      mRawLineWidths(other.mRawLineWidths),
      mLineWidths(other.mLineWidths),
      mScaleKeys(other.mScaleKeys),
      mPosKeys(other.mPosKeys),
      mRawHeight(other.mRawHeight),
      mHeight(other.mHeight),
      mRawWidth(other.mRawWidth),
      mWidth(other.mWidth),
      mHAlign(other.mHAlign),
      mVAlign(other.mVAlign),
      mId(other.mId),
      mFontId(other.mFontId),
      mColor(other.mColor),
      mShadowColor(other.mShadowColor),
      mDuration(other.mDuration),
      mAge(other.mAge),
      mBlinkTicks(other.mBlinkTicks),
      mFadeInTicks(other.mFadeInTicks),
      mFadeOutTicks(other.mFadeOutTicks),
      mLayer(other.mLayer),
      mX(other.mX),
      mY(other.mY),
      mVelX(other.mVelX),
      mVelY(other.mVelY),
      mScale(other.mScale),
      mAngle(other.mAngle),
      mSpinSpeed(other.mSpinSpeed),
      mBackShade(other.mBackShade),
      mColorCodes(other.mColorCodes),
      mSpinEndTick(other.mSpinEndTick),
      mTipKind(other.mTipKind),
      mTipSpanStart(other.mTipSpanStart),
      mTipSpanEnd(other.mTipSpanEnd),
      mTipSpanHeight(other.mTipSpanHeight),
      mRefObj(other.mRefObj.get()),
      mRefLastX(other.mRefLastX),
      mRefLastY(other.mRefLastY),
      mPixelUnits(other.mPixelUnits),
      mDesignFontOffset(other.mDesignFontOffset)
{
}

FloatingText::~FloatingText()
{
    delete mTextImage;
}

void FloatingText::Reset()
{
    delete mTextImage;
    mTextImage = nullptr;
    mRawLines.clear();
    mLines.clear();
    mRawLineWidths.clear();
    mLineWidths.clear();
    mScaleKeys.clear();
    mPosKeys.clear();
    mRawHeight = 0;
    mHeight = 0;
    mRawWidth = 0;
    mWidth = 0;
    mHAlign = 0;
    mVAlign = 0;
    mId = 0;
    mFontId = 0;
    mColor = 0;
    mShadowColor = 0;
    mDuration = 0;
    mAge = 0;
    mBlinkTicks = 0;
    mFadeInTicks = 0;
    mFadeOutTicks = 0;
    mLayer = 0;
    mX = 0.0f;
    mY = 0.0f;
    mVelX = 0.0f;
    mVelY = 0.0f;
    mScale = 1.0f;
    mAngle = 0.0f;
    mSpinSpeed = 0.0f;
    mBackShade = false;
    mColorCodes = false;
    mSpinEndTick = 0;
    mTipKind = 0;
    mTipSpanStart = 0;
    mTipSpanEnd = 0;
    mTipSpanHeight = 0;
    mRefObj = nullptr;
    mRefLastX = 0.0f;
    mRefLastY = 0.0f;
    mPixelUnits = false;
    mDesignFontOffset = false;
}

// Width in pixels, or 0 without a font. The result depends on mColorCodes, so that flag has to be
// settled before any line is measured.
int FloatingText::MeasureLine(Font* font, const std::wstring& line) const
{
    if (!font)
        return 0;
    if (!mColorCodes)
        return font->StringWidth(line);
    // The colour-code writer's own measure: codes take no width.
    Graphics g;
    g.SetFont(font);
    return g.WriteString(line, 0, 0, -1, -1, false, 0, -1, -1);
}

// A table text wins over a phrase rewrite. The flag is only ever raised, never cleared, so SetText
// can share one flag over all its lines; a table hit does not raise it, and it may be null.
std::wstring FloatingText::LocalizeString(const std::string& line, bool* patternHit)
{
    if (const std::wstring* text = TableText(line))
        return *text;
    std::wstring wide = StringToWString(line);
    if (FloatingRewritePhrase(wide) && patternHit)
        *patternHit = true;
    return wide;
}

// Set mFontId first, as the widths and heights are measured here and a later font change does not
// update them. The cached image is dropped because it shows the old words.
void FloatingText::SetText(const std::string& text)
{
    delete mTextImage;
    mTextImage = nullptr;
    mLines.clear();
    mLineWidths.clear();
    mRawLines.clear();
    mRawLineWidths.clear();
    Font* font = GetFontById(mFontId);
    // Colour codes are only switched on here, so a flag that was set earlier or loaded stays on
    // for a text without a caret.
    if (text.find('^') != std::string::npos)
        mColorCodes = true;
    bool patternHit = false;
    mRawWidth = 0;
    mWidth = 0;
    for (const std::string& line : SplitLines(text)) {
        mRawLines.push_back(line);
        mLines.push_back(LocalizeString(line, &patternHit));
        mRawLineWidths.push_back(MeasureLine(font, StringToWString(line)));
        mLineWidths.push_back(MeasureLine(font, mLines.back()));
        mRawWidth = std::max(mRawWidth, mRawLineWidths.back());
        mWidth = std::max(mWidth, mLineWidths.back());
    }
    const int h = font ? font->GetHeight() : 0;
    mRawHeight = h * static_cast<int>(mRawLines.size());
    mHeight = h * static_cast<int>(mLines.size());
    // Once a line has been rewritten as a phrase, the whole text is not tried, which would replace
    // the lines just built.
    if (patternHit)
        return;
    // Phrases and table texts that span lines match only as a whole.
    std::wstring whole = StringToWString(text);
    if (FloatingRewritePhrase(whole)) {
        SetTandoText(whole);
    } else if (const std::wstring* table = TableText(text)) {
        SetTandoText(*table);
    }
}

void FloatingText::MeasureShown(Font* font)
{
    mLineWidths.clear();
    mWidth = 0;
    for (const std::wstring& line : mLines) {
        mLineWidths.push_back(MeasureLine(font, line));
        mWidth = std::max(mWidth, mLineWidths.back());
    }
    mHeight = (font ? font->GetHeight() : 0) * static_cast<int>(mLines.size());
}

// Replaces only the lines shown. The raw lines stay, and they are what SyncState saves, so after a
// load the shown lines are derived from the raw text again.
void FloatingText::SetTandoText(const std::wstring& text)
{
    mLines.clear();
    mLineWidths.clear();
    if (text.find(L'^') != std::wstring::npos)
        mColorCodes = true;
    mLines = SplitLines(text);
    MeasureShown(GetFontById(mFontId));
}

std::string FloatingText::GetRawText() const
{
    std::string text;
    for (size_t i = 0; i < mRawLines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += mRawLines[i];
    }
    return text;
}

// Appends a leg to the path. The first call also stores the current position as a starting key,
// since UpdatePos needs two keys to blend. Legs queue up: at age 0, MoveTo with 50 ticks and then
// with 30 gives keys at ticks 0, 50 and 80.
void FloatingText::MoveTo(float x, float y, int ticks)
{
    if (mPosKeys.empty())
        mPosKeys.emplace_back(TandoVector2(mX, mY), std::max(mAge, 0));
    mPosKeys.emplace_back(TandoVector2(x, y), std::max(mPosKeys.back().mTick, mAge) + ticks);
}

// Waits by adding a key equal to the last one; UpdatePos then takes that position directly instead
// of blending.
void FloatingText::HoldPos(int ticks)
{
    if (mPosKeys.empty())
        mPosKeys.emplace_back(TandoVector2(mX, mY), std::max(mAge, 0));
    const TandoVector2 last = mPosKeys.back().mPos;
    MoveTo(last.x, last.y, ticks);
}

// Keys must be added in rising tick order, because UpdateScale stops at the first one later than
// the age. A key at tick 0 also takes effect at once, so a draw before the first update already
// uses it.
void FloatingText::AddScale(float scale, int tick)
{
    mScaleKeys.emplace_back(scale, tick);
    if (tick == 0)
        mScale = scale;
}

// Records where the object is now, so the first update adds only its movement since. Without this,
// an object at x 300 would push the text 300 units to the right.
void FloatingText::SetRefObj(PhysObj* obj)
{
    mRefObj = obj;
    if (obj) {
        mRefLastX = obj->GetXPos();
        mRefLastY = obj->GetYPos();
    }
}

// Returns false once the text has run out. A negative age is a delay during which nothing moves
// and Draw shows nothing. A duration of 0 sets no limit; a duration of 100 still returns true at
// age 100 and false at 101.
bool FloatingText::Update()
{
    ++mAge;
    if (mAge < 0)
        return true;
    if (mDuration != 0 && mAge > mDuration)
        return false;
    // Adds the object's movement rather than its position, so the text keeps its offset. While
    // UpdatePos is blending between keys it sets the position outright afterwards, and the path
    // overrides this shift.
    if (mRefObj.get()) {
        const float x = mRefObj->GetXPos();
        const float y = mRefObj->GetYPos();
        mX += x - mRefLastX;
        mY += y - mRefLastY;
        mRefLastX = x;
        mRefLastY = y;
    }
    if (mBlinkTicks != 0)
        --mBlinkTicks;
    if (!mScaleKeys.empty())
        UpdateScale();
    // Rotation goes on after the end tick while the angle is not 0, so that the text finishes its
    // turn and comes to rest upright.
    if (mAge < mSpinEndTick || mAngle != 0.0f)
        UpdateRotation();
    if (mPosKeys.size() < 2) {
        mX += mVelX;
        mY += mVelY;
    } else {
        UpdatePos();
    }
    return true;
}

// Finds the first key the age has not passed and blends towards it from the key before. With keys
// at ticks 0, 50 and 80, age 65 lies in the last leg: t = 15 / 30 = 0.5, halfway between the
// second and third positions.
void FloatingText::UpdatePos()
{
    const PosInfo* previous = &mPosKeys[0];
    int previousTick = 0;
    for (size_t i = 1; i < mPosKeys.size(); ++i) {
        const PosInfo& key = mPosKeys[i];
        if (mAge > key.mTick) {
            previous = &key;
            previousTick = key.mTick;
            continue;
        }
        const int span = key.mTick - previousTick;
        // Avoids a division by zero when a key sits at tick 0, as after a move of 0 ticks; the
        // position is then left until the age passes that key.
        if (span > 0) {
            if (key.mPos == previous->mPos) {
                mX = key.mPos.x;
                mY = key.mPos.y;
            } else {
                const float t = static_cast<float>(mAge - previousTick) / static_cast<float>(span);
                mX = key.mPos.x * t + previous->mPos.x * (1.0f - t);
                mY = key.mPos.y * t + previous->mPos.y * (1.0f - t);
            }
        }
        return;
    }
    // Past the last key: drift.
    mX += mVelX;
    mY += mVelY;
}

// Blends from a scale of 1 at tick 0 up to the first key, then from key to key, and holds the last
// scale afterwards. With 0.5 at tick 0 and 1.5 at tick 20, age 10 gives 1.5 * 0.5 + 0.5 * 0.5 = 1.
void FloatingText::UpdateScale()
{
    float previousScale = 1.0f;
    int previousTick = 0;
    for (const ScaleInfo& key : mScaleKeys) {
        if (key.mTick > mAge) {
            const int span = key.mTick - previousTick;
            if (span > 0) {
                const float t = static_cast<float>(mAge - previousTick) / static_cast<float>(span);
                mScale = key.mScale * t + (1.0f - t) * previousScale;
            }
            return;
        }
        previousScale = key.mScale;
        previousTick = key.mTick;
    }
    mScale = mScaleKeys.back().mScale;
}

// Keeps the angle within one turn while spinning. After the end tick, crossing the end of the turn
// sets it to exactly 0 instead: 6.2 plus 0.1 passes two pi and becomes about 0.017 before that
// tick, and 0 after it.
void FloatingText::UpdateRotation()
{
    mAngle += mSpinSpeed;
    if (mSpinSpeed > 0.0f) {
        if (mAngle > TWO_PI_F)
            mAngle = mAge < mSpinEndTick ? mAngle - TWO_PI_F : 0.0f;
    } else if (mAngle < 0.0f) {
        mAngle = mAge < mSpinEndTick ? mAngle + TWO_PI_F : 0.0f;
    }
}

// Renders the text unscaled and unturned into mTextImage, by way of Draw in pixel units. The image
// pointer must be null, the scale 1 and the angle 0 during that call, or Draw would take its image
// branch again instead of writing the lines.
void FloatingText::CreateTextImage()
{
    mPixelUnits = true;
    delete mTextImage;
    mTextImage = nullptr;
    Font* font = GetFontById(mFontId);
    if (!font) {
        mPixelUnits = false;
        return;
    }
    std::vector<TandoMatrix3>& stack = Graphics::GetTransformStack();
    const bool hadMatrix = !stack.empty();
    TandoMatrix3 matrix;
    // The transform stack is static, so the caller's current transform is taken off while the
    // image is drawn and put back at the end. The matrix is copied first because popping removes
    // it from the stack.
    if (hadMatrix) {
        matrix = stack.back();
        Graphics::PopTransform();
    }
    const int h = font->GetHeight();
    const int padW = 2 * font->StringWidth(L"W");
    const int padH = h + 10;
    int height = mHeight + padH;
    if (height % 2 != 0)
        ++height;
    const int width = mWidth + padW;
    MemoryImage* image = new MemoryImage();
    image->Create(width, height, PIXEL_FORMAT_RGBA4444);

    // Everything changed for the inner Draw is saved here and restored below. Blinking is cleared
    // so that the image is not left blank, and the fade-in so that it is not baked in half
    // transparent.
    const int blink = mBlinkTicks;
    const float x = mX;
    const float y = mY;
    const int vAlign = mVAlign;
    const float scale = mScale;
    const float angle = mAngle;
    const int fadeIn = mFadeInTicks;
    mBlinkTicks = 0;
    mVAlign = 0;
    mScale = 1.0f;
    mAngle = 0.0f;
    mFadeInTicks = 0;
    // Puts the anchor at the centre, right or left edge of the padded image to suit mHAlign.
    // Vertically, with a line height of 20 and two lines, the image is 40 + 30 = 70 high and mY is
    // 70 - 45 = 25; without mDesignFontOffset, Draw then writes the lines at 25 and 45.
    mX = static_cast<float>(mHAlign == 0 ? width / 2 : (mHAlign == 1 ? width - padW / 2 : padW / 2));
    mY = static_cast<float>(height - (mHeight + 5));
    {
        Graphics g(image);
        Draw(&g);
    }
    mBlinkTicks = blink;
    mX = x;
    mY = y;
    mVAlign = vAlign;
    mScale = scale;
    mAngle = angle;
    mFadeInTicks = fadeIn;
    mTextImage = image;
    mPixelUnits = false;
    if (hadMatrix)
        Graphics::PushTransform(matrix, true);
}

void FloatingText::Draw(Graphics* g)
{
    if (mAge < 0)
        return;
    // With 60 ticks left the text is hidden, from 59 to 30 it is shown, from 29 to 1 it is hidden,
    // and at 0 it stays visible.
    if (mBlinkTicks != 0 && (mBlinkTicks / FLOATING_BLINK_PHASE) % 2 == 0)
        return;
    // Wide arithmetic: ages and fades come from saved games too.
    long long wideAlpha = 255;
    const long long age = mAge;
    // A fade-in of 20 ticks gives 63 at age 5. The fade-out is counted back from mDuration and so
    // needs one: with a duration of 100 and a fade-out of 20, age 90 gives 255 - 127 = 128.
    if (mFadeInTicks > 0 && age < mFadeInTicks) {
        wideAlpha = age * 255 / mFadeInTicks;
    } else if (mFadeOutTicks > 0 && age > static_cast<long long>(mDuration) - mFadeOutTicks) {
        wideAlpha = 255 - (age - (static_cast<long long>(mDuration) - mFadeOutTicks)) * 255 / mFadeOutTicks;
        if (wideAlpha <= 0)
            return;
    }
    const int alpha = static_cast<int>(std::clamp(wideAlpha, 0LL, 255LL));
    const float k = mPixelUnits ? 1.0f : FloatingK();

    // Once made, the image stays in use even when scale and angle return to 1 and 0, until SetText
    // or Reset drops it.
    if (mScale != 1.0f || mAngle != 0.0f || mTextImage) {
        if (!mTextImage)
            CreateTextImage();
        if (!mTextImage)
            return;
        Transform t;
        if (mScale != 1.0f)
            t.Scale(mScale, mScale);
        if (mAngle != 0.0f)
            t.RotateRad(mAngle);
        int px = TruncClamped(mX * k);
        int py = TruncClamped(mY * k);
        // The image is placed by its centre, so left alignment moves it right by half its width
        // and right alignment moves it left; mVAlign does the same with the height.
        if (mHAlign == -1)
            px += mTextImage->GetWidth() / 2;
        else if (mHAlign == 1)
            px -= mTextImage->GetWidth() / 2;
        if (mVAlign == -1)
            py += mTextImage->GetHeight() / 2;
        else if (mVAlign == 1)
            py -= mTextImage->GetHeight() / 2;
        if (alpha < 255) {
            g->SetColorizeImages(true);
            g->SetColor(Color(0xFFFFFF, alpha));
        }
        g->DrawImageTransform(mTextImage, t, static_cast<float>(px), static_cast<float>(py));
        g->SetColorizeImages(false);
        return;
    }

    Font* font = GetFontById(mFontId);
    if (!font)
        return;
    g->SetFont(font);
    const int h = font->GetHeight();
    const float bx = mX;
    // The line height is in pixels while mY is in board units. With k = 2 and a height of 40,
    // mDesignFontOffset adds 20 units, which become 40 pixels again; without the flag 40 units are
    // added, which become 80 pixels.
    float by = mY + static_cast<float>(mDesignFontOffset ? ToUnits(h) : h);
    if (mVAlign == 0)
        by -= static_cast<float>(mHeight / 2);
    const int top = TruncClamped(by);
    const int boxLeft =
        TruncClamped(mX * k - static_cast<float>(mHAlign == 0 ? mWidth / 2 : (mHAlign == 1 ? mWidth : 0)));

    if (mBackShade && Res().IMAGE_DLG_TEXTRECT) {
        g->SetColor(Color(0, alpha * 125 / 255));
        g->SetColorizeImages(true);
        TRect<int> box(boxLeft - Tando::Layout().FLOAT_TEXT_MGR_BACK_SHADE_PAD,
                       TruncClamped(by * k - static_cast<float>(h)),
                       mWidth + 2 * Tando::Layout().FLOAT_TEXT_MGR_BACK_SHADE_PAD,
                       mHeight + Tando::Layout().FLOAT_TEXT_MGR_BACK_SHADE_PAD);
        box.Inflate(2, 2);
        g->DrawImageBox(box, Res().IMAGE_DLG_TEXTRECT);
        g->SetColorizeImages(false);
    }
    // From here on by is in pixels, so each line can advance by the font height. The values worked
    // out above rely on it still being in board units.
    if (!mPixelUnits)
        by *= k;
    int running = mColor & 0xFFFFFF;
    for (size_t i = 0; i < mLines.size(); ++i) {
        const std::wstring& line = mLines[i];
        int w = i < mLineWidths.size() ? mLineWidths[i] : 0;
        if (mHAlign == 0)
            w /= 2;
        else if (mHAlign == -1)
            w = 0;
        const float lx = bx - static_cast<float>(mPixelUnits ? w : ToUnits(w));
        const int px = mPixelUnits ? TruncClamped(lx) : TruncClamped(lx * k);
        const int py = TruncClamped(by);
        // A value of 0 means no shadow. A black one needs a bit set above the low 24, which are
        // all that the colour keeps.
        if (mShadowColor != 0) {
            g->SetColor(Color(mShadowColor & 0xFFFFFF, alpha));
            if (mColorCodes)
                g->DrawStringColor(line, px + 2, py + 2, Color(mShadowColor & 0xFFFFFF, alpha).ToInt());
            else
                g->DrawString(line, px + 2, py + 2);
        }
        g->SetColor(Color(running, alpha));
        if (mColorCodes) {
            g->DrawStringColor(line, px, py, Color(mColor & 0xFFFFFF, alpha).ToInt());
            // A colour code carries over to the next line.
            const Color& left = g->GetColor();
            running = (left.mRed << 16) | (left.mGreen << 8) | left.mBlue;
        } else {
            g->DrawString(line, px, py);
        }
        by += static_cast<float>(h);
    }

    // Only kinds 1 and 2 draw an arrow here, at the top or the bottom of the text block; kind 3
    // just carries its span through the save.
    if ((mTipKind == 1 || mTipKind == 2) && Res().IMAGE_TIPARROW) {
        if (alpha < 255) {
            g->SetColorizeImages(true);
            g->SetColor(Color(0xFFFFFF, alpha));
        }
        const int arrowTop = TruncClamped(static_cast<float>(top) * k - static_cast<float>(h));
        const int c = Res().IMAGE_TIPARROW->GetWidth() / 2;
        if (mTipKind == 1)
            g->DrawImageCel(Res().IMAGE_TIPARROW, boxLeft - c / 2 - 6 + Tando::Layout().FLOATINGTEXTMGR_IPAD_OFFSET,
                            arrowTop - 7, Tando::Layout().FLOATING_TEXT_MGR_ARROW_UP);
        else
            g->DrawImageCel(Res().IMAGE_TIPARROW, boxLeft - c / 2 - 6, arrowTop + mHeight - 7,
                            Tando::Layout().FLOATING_TEXT_MGR_ARROW_DOWN);
        g->SetColorizeImages(false);
    }
}

// One routine both reads and writes, so the order of the calls is the record's layout, and a new
// field needs its own version test to keep older records readable. The shown lines and the image
// are not stored.
void FloatingText::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
        Reset();
    const int version = sync.GetVersion();

    SyncVector(sync, mRawLines, 2, [](DataSync& s, std::string& line) { s.SyncString(line); });
    SyncVector(sync, mRawLineWidths, 4, [](DataSync& s, int& value) { s.SyncLong(value); });
    sync.SyncLong(mRawHeight);
    sync.SyncLong(mRawWidth);
    sync.SyncSByte(mHAlign);
    sync.SyncSByte(mVAlign);
    sync.SyncLong(mId);
    sync.SyncLong(mFontId);
    sync.SyncLong(mColor);
    sync.SyncLong(mShadowColor);
    sync.SyncLong(mDuration);
    sync.SyncLong(mAge);
    sync.SyncLong(mBlinkTicks);
    sync.SyncFloat(mX);
    sync.SyncFloat(mY);
    sync.SyncFloat(mVelX);
    sync.SyncFloat(mVelY);
    // These versions hold a value that is no longer used; it must still be passed over so that the
    // fields after it line up.
    if (version >= 16 && version <= 25) {
        int retired = 0;
        sync.SyncLong(retired);
    }
    if (version >= 20) {
        SyncVector(sync, mScaleKeys, 8, [](DataSync& s, ScaleInfo& key) { key.SyncState(s); });
        SyncVector(sync, mPosKeys, 12, [](DataSync& s, PosInfo& key) { key.SyncState(s); });
        sync.SyncFloat(mScale);
    }
    bool spins = mSpinSpeed != 0.0f;
    if (version >= 26) {
        // When writing, these flags come from the current state; when reading, the stream replaces
        // them. Either way they decide which optional fields follow, so both directions take the
        // same path.
        bool hasFadeIn = mFadeInTicks != 0;
        bool hasFadeOut = mFadeOutTicks != 0;
        bool hasTip = mTipKind != 0;
        bool follows = mRefObj.get() != nullptr;
        bool spanTip = mTipKind == 3;
        sync.SyncBoolBit(hasFadeIn);
        sync.SyncBoolBit(hasFadeOut);
        sync.SyncBoolBit(spins);
        sync.SyncBoolBit(mBackShade);
        sync.SyncBoolBit(mColorCodes);
        sync.SyncBoolBit(hasTip);
        sync.SyncBoolBit(follows);
        sync.SyncBoolBit(spanTip);
        sync.EndBit();
        if (hasFadeIn)
            sync.SyncLong(mFadeInTicks);
        if (hasFadeOut)
            sync.SyncLong(mFadeOutTicks);
        if (hasTip)
            sync.SyncByte(mTipKind);
        if (follows) {
            DataSync_SyncSmartPtr<PhysObj>(sync, mRefObj);
            sync.SyncFloat(mRefLastX);
            sync.SyncFloat(mRefLastY);
        }
        if (spanTip) {
            sync.SyncLong(mTipSpanStart);
            sync.SyncLong(mTipSpanEnd);
            sync.SyncLong(mTipSpanHeight);
        }
    } else {
        spins = false;
    }
    if (version >= 32)
        sync.SyncLong(mLayer);
    if (version >= 35 && spins) {
        sync.SyncFloat(mAngle);
        sync.SyncFloat(mSpinSpeed);
        sync.SyncLong(mSpinEndTick);
    }
    if (version >= 86)
        sync.SyncBoolBit(mDesignFontOffset);

    if (!reading)
        return;
    for (float value : {mX, mY, mVelX, mVelY, mScale, mAngle, mSpinSpeed, mRefLastX, mRefLastY})
        CheckFloat(value);
    for (const ScaleInfo& key : mScaleKeys)
        CheckFloat(key.mScale);
    for (const PosInfo& key : mPosKeys) {
        CheckFloat(key.mPos.x);
        CheckFloat(key.mPos.y);
    }
    for (int tick : {mDuration, mAge, mBlinkTicks, mFadeInTicks, mFadeOutTicks, mSpinEndTick})
        FloatingCheckTick(tick);
    for (const ScaleInfo& key : mScaleKeys)
        FloatingCheckTick(key.mTick);
    for (const PosInfo& key : mPosKeys)
        FloatingCheckTick(key.mTick);
    if (mFontId < 0 || mFontId >= FONT_ID_COUNT)
        mFontId = FALLBACK_FONT_ID;
    // Runs last because it measures with mFontId, which may just have been replaced. It recomputes
    // the saved widths and heights too, so those read above do not outlive this call.
    SetText(GetRawText());
}

} // namespace Tando
