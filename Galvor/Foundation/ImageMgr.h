#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

class Image;
class MemoryImage;

// Pictures loaded by path at run time, outside the resource groups (level
// pictures, board object and emitter pictures, character pictures), each
// loaded once and owned here until Clear, together with pictures callers hand
// over, so one Clear releases what a level or a character set brought in.
//
// Paths come from level files, saves, replays and configuration, so only
// paths below the resource folder or the downloaded-content folder are
// loaded: the folder, then a relative path without any ".." part.
class ImageMgr {
public:
    typedef std::function<MemoryImage*(const std::string& path)> Loader;

    ImageMgr();
    virtual ~ImageMgr();

    ImageMgr(const ImageMgr&) = delete;
    ImageMgr& operator=(const ImageMgr&) = delete;

    // The cached picture of the path (case ignored; the first spelling is
    // kept), loading it first when load is set and it is not cached. *cached
    // (when given) tells whether it was. A failed load, or a call without
    // load, leaves an empty entry that a later call with load retries. A
    // refused path gives null and leaves no entry.
    MemoryImage* GetImage(const std::string& path, bool* cached = nullptr, bool load = true);
    // Takes ownership of a picture the caller built. Null, a picture already
    // handed over and a picture the cache loaded itself are ignored, so
    // nothing is destroyed twice.
    void AddDeleteImage(Image* image);
    // Destroys every owned picture; earlier results dangle afterwards.
    void Clear();

    // Whether the path is the resource folder or the downloaded-content
    // folder followed by a relative path with no ".." part.
    static bool IsAllowedPath(const std::string& path);
    // The downloaded-content folder, where the content updater installs
    // content ("net_content/" in the documents folder); "" while the documents
    // folder cannot be named.
    static std::string GetDownloadedContentDir();

    // Loads through the function instead of the application's picture
    // loading; null goes back to it.
    void SetLoader(Loader loader) { mLoader = std::move(loader); }

private:
    std::map<std::string, MemoryImage*, StringLessNoCase> mPathMap;
    std::set<Image*> mDeleteSet;
    Loader mLoader;
};

} // namespace Tando
