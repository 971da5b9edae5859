#include "Galvor/App/GalvorApp.h"

#include "Galvor/App/HighScoreMgr.h"
#include "Galvor/App/PlayerInfo.h"
#include "Galvor/App/ProfileMgr.h"
#include "Galvor/App/StageMgr.h"
#include "Galvor/App/StatsMgr.h"
#include "Galvor/App/TrophyMgr.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Effects/FloatingTextPatMgr.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/UIKit/WidgetMover.h"
#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

int GalvorApp::mGameLevelPack = 0;

GalvorApp::GalvorApp()
{
    // The display class and the scaled layout come before any manager.
    ChooseDisplayClass(*this);
    mImageMgr = new ImageMgr();
    mWidgetMover = new WidgetMover();
    mCharacterMgr = new CharacterMgr();
    mHighScoreMgr = new HighScoreMgr();
    mProfileMgr = new ProfileMgr();
    mStageMgr = new StageMgr(this);
    mStatsMgr = new StatsMgr();
    mTrophyMgr = new TrophyMgr(this);
    mFloatingTextPatMgr = new FloatingTextPatMgr();
    FloatingText::mPatMgr = mFloatingTextPatMgr;
}

GalvorApp::~GalvorApp()
{
    delete mTrophyMgr;
    if (FloatingText::mPatMgr == mFloatingTextPatMgr)
        FloatingText::mPatMgr = nullptr;
    delete mFloatingTextPatMgr;
    delete mStatsMgr;
    delete mStageMgr;
    delete mProfileMgr;
    delete mHighScoreMgr;
    delete mWidgetMover;
    delete mCharacterMgr;
    delete mImageMgr;
}

void GalvorApp::PlayChallengeTrack()
{
    PlayMusic(3 + Rand() % 10, true);
}

void GalvorApp::UpdateFrames()
{
    TandoApp::UpdateFrames();
    mWidgetMover->Update();
}

void GalvorApp::Shutdown()
{
    mWidgetMover->Clear();
    TandoApp::Shutdown();
}

DDImage* GalvorApp::GetImage(const std::string& name, bool unused)
{
    return TandoAppBase::GetImage(name, unused);
}

int GalvorApp::GetMaxLevel() const
{
    if (!mCurProfile)
        return 0;
    return mCurProfile->GetMaxLevel();
}

} // namespace Tando
