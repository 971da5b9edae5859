#pragma once

#include <string>
#include <vector>

#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/SmartPtr.h"
#include "TandoAppFramework/Base/TandoVector2.h"

namespace Tando {

class DataSync;
class Font;
class Graphics;
class MemoryImage;

// One text floating over the play field: localised line by line, laid out in
// one font, moved, scaled and spun by key frames, faded, blinked, and able to
// follow a board object. Positions are board units, times ticks.
class FloatingText {
public:
    // A position key frame: reached at the age mTick.
    class PosInfo {
    public:
        PosInfo()
            : mTick(0)
        {
        }
        PosInfo(const TandoVector2& pos, int tick)
            : mPos(pos),
              mTick(tick)
        {
        }
        ~PosInfo() {}
        void SyncState(DataSync& sync);

        TandoVector2 mPos;
        int mTick;
    };

    // A scale key frame: reached at the age mTick.
    class ScaleInfo {
    public:
        ScaleInfo()
            : mScale(1.0f),
              mTick(0)
        {
        }
        ScaleInfo(float scale, int tick)
            : mScale(scale),
              mTick(tick)
        {
        }
        ~ScaleInfo() {}
        void SyncState(DataSync& sync);

        float mScale;
        int mTick;
    };

    // Owned; made when a scaled or turned text is first drawn.
    MemoryImage* mTextImage;
    std::vector<std::string> mRawLines;
    std::vector<std::wstring> mLines;
    std::vector<int> mRawLineWidths;
    std::vector<int> mLineWidths;
    std::vector<ScaleInfo> mScaleKeys;
    std::vector<PosInfo> mPosKeys;
    int mRawHeight;
    int mHeight;
    int mRawWidth;
    int mWidth;
    // -1 left edge at mX, 0 centred, 1 right edge.
    int mHAlign;
    // 0 the block centred on mY; -1 and 1 the first line below it.
    int mVAlign;
    int mId;
    // 0 to 25.
    int mFontId;
    int mColor;
    // 0: no shadow.
    int mShadowColor;
    // 0: lives until erased.
    int mDuration;
    // Negative delays the start.
    int mAge;
    int mBlinkTicks;
    int mFadeInTicks;
    int mFadeOutTicks;
    // -1 to 3.
    int mLayer;
    float mX;
    float mY;
    float mVelX;
    float mVelY;
    float mScale;
    float mAngle;
    float mSpinSpeed;
    bool mBackShade;
    bool mColorCodes;
    int mSpinEndTick;
    // 0 none, 1 arrow above, 2 arrow below, 3 a marked span.
    int mTipKind;
    int mTipSpanStart;
    int mTipSpanEnd;
    int mTipSpanHeight;
    SmartPtr<PhysObj> mRefObj;
    float mRefLastX;
    float mRefLastY;
    // Positions are pixels: only while the text renders its own image.
    bool mPixelUnits;
    bool mDesignFontOffset;

    FloatingText();
    // Copies every field but the image, which a copy never shares.
    FloatingText(const FloatingText& other);
    FloatingText& operator=(const FloatingText&) = delete;
    virtual ~FloatingText();

    void Reset();
    // The text, narrow, lines separated by newlines.
    void SetText(const std::string& text);
    // Replaces only the shown lines.
    void SetTandoText(const std::wstring& text);
    // The shown form of one raw line; sets *patternHit when a phrase was
    // rewritten.
    std::wstring LocalizeString(const std::string& line, bool* patternHit);
    // The raw lines joined again.
    std::string GetRawText() const;

    void MoveTo(float x, float y, int ticks);
    void HoldPos(int ticks);
    void AddScale(float scale, int tick);
    void SetRefObj(PhysObj* obj);

    // One tick; false once its life is over.
    bool Update();
    void UpdatePos();
    void UpdateScale();
    void UpdateRotation();

    void CreateTextImage();
    void Draw(Graphics* g);
    void SyncState(DataSync& sync);

private:
    void MeasureShown(Font* font);
    int MeasureLine(Font* font, const std::wstring& line) const;
};

} // namespace Tando
