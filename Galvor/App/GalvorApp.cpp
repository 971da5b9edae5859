#include "Galvor/App/GalvorApp.h"

#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"

namespace Tando {

int GalvorApp::mGameLevelPack = 0;

GalvorApp::GalvorApp()
{
    // The display class and the scaled layout come before any manager.
    ChooseDisplayClass(*this);
    mImageMgr = new ImageMgr();
}

GalvorApp::~GalvorApp()
{
    delete mImageMgr;
}

DDImage* GalvorApp::GetImage(const std::string& name, bool unused)
{
    return TandoAppBase::GetImage(name, unused);
}

} // namespace Tando
