#include "Galvor/Foundation/ImageMgr.h"

#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

namespace Tando {

ImageMgr::ImageMgr() {}

ImageMgr::~ImageMgr()
{
    Clear();
}

bool ImageMgr::IsAllowedPath(const std::string& path)
{
    const std::string root = GetResourceDir();
    if (root.empty() || path.size() <= root.size() || path.compare(0, root.size(), root) != 0)
        return false;
    const std::string rest = path.substr(root.size());
    if (rest[0] == '/' || rest[0] == '\\')
        return false;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = rest.size();
        if (rest.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

MemoryImage* ImageMgr::GetImage(const std::string& path, bool* cached, bool load)
{
    if (!IsAllowedPath(path)) {
        Log(LogLevel::Warning, "ImageMgr", "Refused picture path outside the resources: %s", path.c_str());
        if (cached)
            *cached = false;
        return nullptr;
    }
    MemoryImage*& entry = mPathMap.emplace(path, nullptr).first->second;
    const bool wasCached = entry != nullptr;
    if (!wasCached && load) {
        if (mLoader)
            entry = mLoader(path);
        else if (gTandoAppBase)
            entry = gTandoAppBase->GetImage(path, true);
    }
    if (cached)
        *cached = wasCached;
    return entry;
}

void ImageMgr::AddDeleteImage(Image* image)
{
    if (image)
        mDeleteSet.insert(image);
}

void ImageMgr::Clear()
{
    for (auto& entry : mPathMap)
        delete entry.second;
    for (Image* image : mDeleteSet)
        delete image;
    mPathMap.clear();
    mDeleteSet.clear();
}

ImageMgr* GetImageMgr()
{
    static ImageMgr sImageMgr;
    return &sImageMgr;
}

} // namespace Tando
