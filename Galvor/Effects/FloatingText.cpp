#include "Galvor/Effects/FloatingText.h"

namespace Tando {

void FloatingText::HoldPos(int n)
{
    if (mPosKeys.empty())
        mPosKeys.push_back({mX, mY, n});
    else
        mPosKeys.push_back({mPosKeys.back().mX, mPosKeys.back().mY, n});
}

bool FloatingText::Update()
{
    ++mAge;
    if (mAge > 0) {
        mX += mVelX;
        mY += mVelY;
    }
    return mDuration == 0 || mAge < mDuration;
}

} // namespace Tando
