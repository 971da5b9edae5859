#pragma once

#include <string>
#include <vector>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Records/CharacterImage.h"

namespace Tando {

class Image;

// One character of the character configuration: its texts, its power, where
// its figure stands and the figure's frames. Copies share the pictures.
class CharacterInfo {
public:
    // The name is the localised default name.
    CharacterInfo();

    // The frame shown now; null when mCurFrame is outside the frames.
    CharacterImage* GetCurImage();

    std::vector<CharacterImage> mFrames; // frame 0 faces left, the last one right
    std::vector<std::wstring> mTips;
    int mCurFrame = 0;
    Image* mEyeImage = nullptr; // pupil pictures, owned by the manager's cache
    Image* mEyeImage2 = nullptr;
    std::wstring mName;
    std::wstring mDesc;
    std::wstring mTrophyWin;
    std::wstring mTrophyWinAdventure;
    std::wstring mTrophyWinAce;
    std::wstring mTrophyWinAllClear;
    std::wstring mTrophyWinChallenge;
    std::vector<std::wstring> mTrophyIdle;
    float mCharPosX = 0.0f; // the figure's centre in design units
    float mCharPosY = 0.0f;
    PowerupType mPowerupType = POWERUP_GUIDE;
    int mTweenSpeed = 6; // updates an intermediate turning frame is held
    int mTurnLine = 50;  // hysteresis of turning, in design units
    bool mFacingLeft = true;
};

} // namespace Tando
