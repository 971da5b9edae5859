#pragma once

// What tests and fuzz targets read of the characters' running state and the
// states they put it in; the game itself never needs these.

#include <string>
#include <utility>

#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

struct CharacterMgrStaging {
    // Appends a record after those read (a board whose list is made, not
    // read).
    static void AddCharacter(CharacterMgr& cm, CharacterInfo info) { cm.mCharacters.push_back(std::move(info)); }
    // Where the pictures the configuration names come from (the resource
    // folder by default).
    static void SetPictureLoader(CharacterMgr& cm, ImageMgr::Loader loader)
    {
        cm.mImageMgr->SetLoader(std::move(loader));
    }
    // Makes the figures' textures from pixels instead of through the
    // application and GL (a program without either: the fuzz target).
    static void SetTextureMaker(CharacterMgr& cm, CharacterMgr::TextureMaker maker)
    {
        cm.mTextureMaker = std::move(maker);
    }
    // Case is ignored; -1 when no record has the name.
    static int GetCharacterIdByName(const CharacterMgr& cm, const std::wstring& name)
    {
        for (size_t i = 0; i < cm.mCharacters.size(); ++i) {
            if (wcsicmp(cm.mCharacters[i].mName.c_str(), name.c_str()) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    // The frame's strip texture as drawing it asks for it (made on demand).
    static Image* StripTexture(CharacterMgr& cm, const CharacterImage& frame) { return cm.StripTexture(frame); }
    // The strips whose textures are held now.
    static int StripTexturesHeld(const CharacterMgr& cm)
    {
        int held = 0;
        for (const CharacterMgr::Strip& strip : cm.mStrips)
            held += strip.mTexture ? 1 : 0;
        return held;
    }

    static bool CrossEyeFix(const CharacterMgr& cm) { return cm.mCrossEyeFix; }
    // The pupils' positions the eyes walk toward and where they are drawn.
    static TandoVector2 EyeTargetPos(const CharacterMgr& cm) { return cm.mEyeTargetPos; }
    static TandoVector2 EyeDrawPos(const CharacterMgr& cm) { return cm.mEyeDrawPos; }
    // Steps the figure keeps its frame before it may turn again.
    static int EyeHold(const CharacterMgr& cm) { return cm.mEyeHold; }
    static void HoldFrame(CharacterMgr& cm, int steps) { cm.mEyeHold = steps; }
    static int CharUpdateCount(const CharacterMgr& cm) { return cm.mCharUpdateCount; }
    static int PowerupBlink(const CharacterMgr& cm) { return cm.mPowerupBlink; }
    static int PowerupCountBlink(const CharacterMgr& cm) { return cm.mPowerupCountBlink; }
    // The banner's counter of the player's power as last worked out; -1 none,
    // -2 not yet worked out.
    static int LastPowerupCount(const CharacterMgr& cm, int player) { return cm.mLastPowerupCount[player]; }
    static bool PowerupActive(const CharacterMgr& cm) { return cm.mPowerupActive; }
    static bool YinYangEye(const CharacterMgr& cm) { return cm.mYinYangEye; }
    static float YinYangFade(const CharacterMgr& cm) { return cm.mYinYangFade; }
    static int ShooterImageOrientation(const CharacterMgr& cm) { return cm.mShooterImageOrientation; }
    static void SetShooterImageOrientation(CharacterMgr& cm, int orientation)
    {
        cm.mShooterImageOrientation = orientation;
    }
};

} // namespace Tando
