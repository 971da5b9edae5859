#pragma once

#include <string>
#include <vector>

#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/SmartPtr.h"

namespace Tando {

// One floating text of the board: a message or a score that drifts, scales,
// fades and ends on its own.
class FloatingText {
public:
    struct ScaleKey {
        float mScale;
        int mAge;
    };
    struct PosKey {
        float mX;
        float mY;
        int mUpdates;
    };

    int mId = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    float mVelX = 0.0f;
    float mVelY = 0.0f;
    // 0: no end.
    int mDuration = 0;
    // Counts up one per update; negative keeps the text hidden.
    int mAge = 0;
    int mBlinkCounter = 0;
    int mFadeIn = 0;
    int mFadeOut = 0;
    int mHAlign = 0;
    int mVAlign = 0;
    int mFontId = 6;
    unsigned mColor = 0xFFFFFF;
    unsigned mShadowColor = 0;
    bool mBackdrop = false;
    bool mTipBox = false;
    int mTipArrow = 0;
    // The span of the first line the tip arrow marks, and its height.
    int mTipSpanStart = 0;
    int mTipSpanEnd = 0;
    int mTipSpanHeight = 0;
    int mLayer = 1;
    float mSpinSpeed = 0.0f;
    int mSpinUntil = 0;
    bool mFontOffset = false;
    std::string mText;
    std::vector<ScaleKey> mScaleKeys;
    std::vector<PosKey> mPosKeys;
    SmartPtr<PhysObj> mRefObj;

    void SetText(const std::string& text) { mText = text; }
    void AddScale(float scale, int age) { mScaleKeys.push_back({scale, age}); }
    void MoveTo(float x, float y, int n) { mPosKeys.push_back({x, y, n}); }
    void HoldPos(int n);
    void SetRefObj(PhysObj* obj) { mRefObj = obj; }
    // One update; false once it has run its duration.
    bool Update();
};

} // namespace Tando
