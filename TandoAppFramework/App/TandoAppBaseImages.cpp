// The application base's image loading and its shared-image cache.

#include "TandoAppFramework/App/TandoAppBase.h"

#include "ImageLib/ImageLib.h"
#include "TandoAppFramework/Base/FrameCosts.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/PixelConversion.h"
#include "TandoAppFramework/Graphics/TextureFile.h"
#include "TandoAppFramework/Graphics/VertexBatch.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Threads/AutoCrit.h"

#include <cstdio>
#include <memory>

namespace Tando {

DDImage* TandoAppBase::GetImage(const std::string& name, PixelFormat format, bool /*unused*/)
{
    // Texture files hold finished pixels in their own format.
    DDImage* texture = LoadCompressedTexImage(name.c_str());
    if (texture == nullptr)
        texture = LoadTexImage(name.c_str());
    if (texture != nullptr)
        return texture;

    std::unique_ptr<ImageLib::Image> picture;
    {
        FrameCosts::Scope cost(FrameCost::DECODE);
        picture.reset(ImageLib::GetImage(name, true, true));
        if (!picture)
            return nullptr;
        size_t count = static_cast<size_t>(picture->mWidth) * static_cast<size_t>(picture->mHeight);
        if (format == 0)
            format = PIXEL_FORMAT_RGBA8888;
        if (!ConvertPixels(picture->GetBits(), count, format)) {
            Tando::Log(Tando::LogLevel::Error, "Image", "TandoAppBase::GetImage - unsupported pixel format for %s",
                       name.c_str());
            return nullptr;
        }
    }
    return new DDImage(format, picture->mWidth, picture->mHeight, picture->GetBits());
}

DDImage* TandoAppBase::GetImage(const std::string& name, bool /*unused*/)
{
    return GetImage(name, 0, false);
}

SharedImageRef TandoAppBase::SetSharedImage(const std::string& name, const std::string& variant, DDImage* image,
                                            bool* created)
{
    std::pair<std::string, std::string> key(StringToUpper(name), StringToUpper(variant));
    SharedImageRef ref;
    bool inserted = false;
    {
        AutoCrit lock(GraphicsCritSect);
        auto result = mSharedImageCache.try_emplace(key);
        inserted = result.second;
        if (inserted)
            result.first->second.mImage = image;
        ref = &result.first->second;
    }
    if (created != nullptr)
        *created = inserted;
    return ref;
}

SharedImageRef TandoAppBase::GetSharedImage(const std::string& name, const std::string& variant, bool* created)
{
    return GetSharedImage(name, 0, variant, created);
}

SharedImageRef TandoAppBase::GetSharedImage(const std::string& name, PixelFormat format, const std::string& variant,
                                            bool* created)
{
    std::pair<std::string, std::string> key(StringToUpper(name), StringToUpper(variant));
    SharedImageRef ref;
    {
        AutoCrit lock(GraphicsCritSect);
        auto found = mSharedImageCache.find(key);
        if (found != mSharedImageCache.end()) {
            ref = &found->second;
            if (created != nullptr)
                *created = false;
            return ref;
        }
    }

    // Loading runs outside the lock (texture creation takes it itself). The
    // entry is published only once its image is complete, so a caller on
    // another thread never finds a half-loaded entry; when two threads load
    // the same new key at once, the first to publish wins and the other's
    // image is dropped.
    bool placeholder = !name.empty() && name[0] == '!';
    DDImage* image = placeholder ? new DDImage() : GetImage(name, format, false);

    bool inserted = false;
    {
        AutoCrit lock(GraphicsCritSect);
        auto result = mSharedImageCache.try_emplace(key);
        inserted = result.second;
        if (inserted) {
            result.first->second.mImage = image;
            if (image != nullptr && !placeholder)
                image->mName = result.first->first.first.c_str();
            image = nullptr;
        }
        ref = &result.first->second;
        delete image;
    }
    if (inserted && !placeholder && static_cast<DDImage*>(ref) == nullptr)
        Tando::Log(Tando::LogLevel::Error, "Image", "ERROR Image not loaded: %s", name.c_str());
    if (created != nullptr)
        *created = inserted;
    return ref;
}

void TandoAppBase::CleanSharedImages()
{
    bool freed = false;
    {
        AutoCrit lock(GraphicsCritSect);
        // Cleared before the pass: a count that reaches 0 while the pass runs
        // sets it again, so that entry is caught by the next pass.
        if (!mSharedImagePurgePending.exchange(false))
            return;
        auto it = mSharedImageCache.begin();
        while (it != mSharedImageCache.end()) {
            if (it->second.mRefCount.load() > 0) {
                ++it;
                continue;
            }
            DDImage* image = it->second.mImage;
            if (image != nullptr && !image->mIsSubImage) {
                delete image;
                freed = true;
            }
            it = mSharedImageCache.erase(it);
        }
    }
    // The textures of a screen that went are megabytes that the next screen
    // may not need, while the heap keeps freed blocks for reuse.
    if (freed)
        ReleaseFreedMemory();
}

void TandoAppBase::DeleteSharedImages()
{
    AutoCrit lock(GraphicsCritSect);
    for (auto& entry : mSharedImageCache) {
        DDImage* image = entry.second.mImage;
        entry.second.mImage = nullptr;
        if (image != nullptr && !image->mIsSubImage)
            delete image;
    }
    mSharedImageCache.clear();
    mSharedImagePurgePending = false;
}

MemoryImage* TandoAppBase::CopyImage(Image* image, const TRect<int>& rect)
{
    DDImage* copy = new DDImage();
    copy->Create(rect.mWidth, rect.mHeight, image->mFormat);
    Graphics* g = copy->GetGraphics();
    g->DrawImage(image, -rect.mX, -rect.mY);
    delete g;
    return copy;
}

MemoryImage* TandoAppBase::CopyImage(Image* image)
{
    return CopyImage(image, TRect<int>(0, 0, image->mWidth, image->mHeight));
}

} // namespace Tando
