#include "Galvor/App/GalvorApp.h"

#include "Galvor/App/PlayerInfo.h"
#include "Galvor/App/StageMgr.h"
#include "Galvor/App/StatsMgr.h"
#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Effects/FloatingText.h"
#include "Galvor/Effects/FloatingTextPatMgr.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/UIKit/WidgetMover.h"

namespace Tando {

int GalvorApp::mGameLevelPack = 0;

GalvorApp::GalvorApp()
{
    // The display class and the scaled layout come before any manager.
    ChooseDisplayClass(*this);
    mImageMgr = new ImageMgr();
    mWidgetMover = new WidgetMover();
    mCharacterMgr = new CharacterMgr();
    mStageMgr = new StageMgr();
    mStatsMgr = new StatsMgr();
    mFloatingTextPatMgr = new FloatingTextPatMgr();
    FloatingText::mPatMgr = mFloatingTextPatMgr;
}

GalvorApp::~GalvorApp()
{
    if (FloatingText::mPatMgr == mFloatingTextPatMgr)
        FloatingText::mPatMgr = nullptr;
    delete mFloatingTextPatMgr;
    delete mStatsMgr;
    delete mStageMgr;
    delete mWidgetMover;
    delete mCharacterMgr;
    delete mImageMgr;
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
    return mCurProfile->mMaxStage * 5 + mCurProfile->mMaxLevel;
}

} // namespace Tando
