/*
 * Keeps pictures loaded by path in a map and pictures handed over by callers in a set, and deletes
 * both in Clear, which the destructor also runs. GetImage sends the path through IsAllowedPath
 * first, and a refused path reaches neither the map nor a loader. When a loader has been set it
 * takes the place of the services' picture loading.
 */
#include "Galvor/Foundation/ImageMgr.h"

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

namespace Tando {

namespace {

// The rest of the path after the root, when the path starts with a non-empty
// root ending in '/'.
bool StripRoot(const std::string& path, const std::string& root, std::string* rest)
{
    // Insisting on the final '/' keeps a root "/res" from matching "/resource/x". A path equal to
    // the root is refused too, so rest is not empty on success.
    if (root.empty() || root.back() != '/' || path.size() <= root.size() || path.compare(0, root.size(), root) != 0)
        return false;
    *rest = path.substr(root.size());
    return true;
}

// Relative, with no ".." part (either separator counts) and no NUL, which
// would cut the path short in the C library.
bool IsSafeRelativePath(const std::string& rest)
{
    if (rest.empty() || rest[0] == '/' || rest[0] == '\\' || rest.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // Whole parts are compared, so "a..b" passes, while "a/.." gives "a", then ".." from index 2,
    // and is refused.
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

} // namespace

ImageMgr::ImageMgr() {}

ImageMgr::~ImageMgr()
{
    Clear();
}

std::string ImageMgr::GetDownloadedContentDir()
{
    const std::string documents = GetDocumentsDir();
    return documents.empty() ? std::string() : documents + "net_content/";
}

bool ImageMgr::IsAllowedPath(const std::string& path)
{
    std::string rest;
    // Without a documents folder the second root is empty, and StripRoot turns that down instead
    // of matching every path.
    if (StripRoot(path, GetResourceDir(), &rest) || StripRoot(path, GetDownloadedContentDir(), &rest))
        return IsSafeRelativePath(rest);
    return false;
}

MemoryImage* ImageMgr::GetImage(const std::string& path, bool* cached, bool load)
{
    if (!IsAllowedPath(path)) {
        Log(LogLevel::Warning, "ImageMgr", "Refused picture path outside the resources: %s", path.c_str());
        if (cached)
            *cached = false;
        return nullptr;
    }
    // emplace leaves an existing entry alone, and a std::map reference stays valid if the loader
    // adds other paths meanwhile.
    MemoryImage*& entry = mPathMap.emplace(path, nullptr).first->second;
    const bool wasCached = entry != nullptr;
    if (!wasCached && load) {
        if (mLoader)
            entry = mLoader(path);
        else if (const GameServices& services = GetGameServices(); services.mLoadPicture)
            entry = services.mLoadPicture(path);
    }
    // This is the state before the call, so a picture loaded just now reports false.
    if (cached)
        *cached = wasCached;
    return entry;
}

void ImageMgr::AddDeleteImage(Image* image)
{
    if (!image)
        return;
    // The map is keyed by path, so finding a picture in it takes a scan of the values.
    for (const auto& entry : mPathMap)
        if (entry.second == image)
            return;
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

} // namespace Tando
