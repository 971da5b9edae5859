#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "TandoAppFramework/Base/StringUtils.h"

namespace Tando {

class Image;
class MemoryImage;

// Pictures loaded by path at run time (board object pictures named in level
// files), each loaded once and owned here until Clear. Paths come from level
// files and saves, so only paths inside the resource folder are loaded.
class ImageMgr {
public:
    typedef std::function<MemoryImage*(const std::string& path)> Loader;

    ImageMgr();
    virtual ~ImageMgr();

    ImageMgr(const ImageMgr&) = delete;
    ImageMgr& operator=(const ImageMgr&) = delete;

    // The cached picture of the path (case ignored), loading it first when
    // load is set and it is not cached; *cached (when given) tells whether it
    // was. A failed load leaves an empty entry that a later call retries. A
    // path outside the resource folder, or with a ".." part, is refused: null,
    // nothing loaded.
    MemoryImage* GetImage(const std::string& path, bool* cached = nullptr, bool load = true);
    // Takes ownership of a picture the caller built; null and repeats ignored.
    void AddDeleteImage(Image* image);
    void Clear();

    // Whether the path names a file below the resource folder without any
    // ".." part.
    static bool IsAllowedPath(const std::string& path);

    // Tests only: loads through the function instead of the application.
    void SetLoaderForTests(Loader loader) { mLoader = std::move(loader); }

private:
    std::map<std::string, MemoryImage*, StringLessNoCase> mPathMap;
    std::set<Image*> mDeleteSet;
    Loader mLoader;
};

// The game's cache of pictures loaded by path.
ImageMgr* GetImageMgr();

} // namespace Tando
