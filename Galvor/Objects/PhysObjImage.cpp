/*
 * Finds an object's picture from its name and draws it at a board position. LoadImage tries three
 * sources in turn: the fixed level pictures, then the emitter resources when the name has a
 * folder, then files under the resource folder through the image cache, and leaves the result in
 * mImage. The DrawImage forms take mImage or a picture passed in, scale board units to the
 * display, add the picture offset, and hand unmirrored drawing and turning to DrawImagePart.
 */
#include <algorithm>
#include <cctype>

#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "Galvor/Foundation/Resources.h"
#include "Galvor/Objects/PhysObj.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/Transform.h"
#include "TandoAppFramework/Graphics/Graphics.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

namespace Tando {

namespace {

struct LevelImageName {
    const char* name;
    // Names a member of ResourceHandles, not a picture, so the table can be constant and
    // GetLevelImage reads whatever handle is set at the time of the call.
    Image* ResourceHandles::*image;
};

const LevelImageName LEVEL_IMAGES[] = {
    {"bonusbumper", &ResourceHandles::IMAGE_LEVEL_BONUSBUMPER},
    {"bonushole", &ResourceHandles::IMAGE_LEVEL_BONUSHOLE},
    {"bumpera", &ResourceHandles::IMAGE_LEVEL_BUMPERA},
    {"bumperb", &ResourceHandles::IMAGE_LEVEL_BUMPERB},
    {"bumperc", &ResourceHandles::IMAGE_LEVEL_BUMPERC},
    {"catchera", &ResourceHandles::IMAGE_LEVEL_CATCHERA},
    {"catcherb", &ResourceHandles::IMAGE_LEVEL_CATCHERB},
    {"catcherc", &ResourceHandles::IMAGE_LEVEL_CATCHERC},
    {"catchercover", &ResourceHandles::IMAGE_LEVEL_CATCHERCOVER},
    {"cobratreats", &ResourceHandles::IMAGE_LEVEL_COBRATREATS},
    {"leftbumper", &ResourceHandles::IMAGE_LEVEL_LEFTBUMPER},
    {"lobsterclawl", &ResourceHandles::IMAGE_LEVEL_LOBSTERCLAWL},
    {"lobsterclawr", &ResourceHandles::IMAGE_LEVEL_LOBSTERCLAWR},
    {"rightbumper", &ResourceHandles::IMAGE_LEVEL_RIGHTBUMPER},
};

// The part after the last separator (the whole text when there is none).
std::string AfterLast(const std::string& s, const char* separators)
{
    const size_t pos = s.find_last_of(separators);
    return pos == std::string::npos ? s : s.substr(pos + 1);
}

// Picture names come from level files, saves and replays: with "\" read as
// "/", the name must be relative and have no ".." part. Returns the name with
// "/" separators, or false.
bool NormalisePictureName(const std::string& name, std::string& out)
{
    out = name;
    std::replace(out.begin(), out.end(), '\\', '/');
    if (out.empty() || out[0] == '/' || (out.size() >= 2 && out[1] == ':'))
        return false;
    // Compares whole parts, so "a/../b" is refused at its second part while "a..b" passes. A
    // trailing "/" leaves an empty last part, which is allowed.
    size_t start = 0;
    while (start <= out.size()) {
        size_t end = out.find('/', start);
        if (end == std::string::npos)
            end = out.size();
        if (out.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

Image* GetLevelImage(const std::string& name)
{
    for (const LevelImageName& entry : LEVEL_IMAGES)
        if (name == entry.name)
            return Res().*entry.image;
    return nullptr;
}

bool PhysObj::LoadImage()
{
    // Leaves before DeleteImage, so an object without a name keeps the picture it has.
    if (mImageName.empty())
        return false;
    DeleteImage();
    Image* level = GetLevelImage(AfterLast(mImageName, "/"));
    if (level) {
        mImage = level;
        return true;
    }
    const bool hasFolder = mImageName.find_first_of("/\\") != std::string::npos;
    const std::string tail = AfterLast(mImageName, "/\\");
    if (hasFolder) {
        std::string base = tail;
        for (char& c : base)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (base == "12-3DRAGON")
            base = "12_3DRAGON";
        const std::string resName = "IMAGE_EMITTERS_" + base;
        const int id = GetIdByStringId(resName.c_str());
        // A name with a resource id ends the search here: if its picture is missing, no file is
        // tried.
        if (id != NO_RESOURCE_ID) {
            mImage = GetImageById(id);
            return mImage != nullptr;
        }
    }
    std::string safeName;
    // The lookups above compare names without building a path; from here the name becomes part of
    // one. The check also covers tail, since changing "\" to "/" leaves the last part as it was.
    if (!NormalisePictureName(mImageName, safeName)) {
        Log(LogLevel::Warning, "PhysObj", "Refused picture name outside the resources: %s", mImageName.c_str());
        return false;
    }
    ImageMgr* cache = GetImageMgr();
    if (!cache)
        return false;
    const std::string resDir = GetResourceDir();
    const std::string emitters = resDir + "images/" + ResPathPrefix() + "emitters/";
    if (hasFolder) {
        mImage = cache->GetImage(resDir + safeName, &mImageShared, true);
        if (!mImage)
            mImage = cache->GetImage(emitters + tail, &mImageShared, true);
    } else
        mImage = cache->GetImage(emitters + safeName, &mImageShared, true);
    return mImage != nullptr;
}

void PhysObj::DrawImage(Graphics* g, float x, float y, float angle, bool smooth, bool mirror)
{
    DrawImage(g, mImage, x, y, angle, smooth, mirror);
}

void PhysObj::DrawImage(Graphics* g, Image* image, float x, float y, float angle, bool smooth, bool mirror)
{
    if (!image)
        return;
    const float hw = static_cast<float>(image->GetWidth()) / 2.0f;
    const float hh = static_cast<float>(image->GetHeight()) / 2.0f;
    const double h = static_cast<double>(Tando::PhysicalDisplayHeight());
    // The position is scaled but the picture size is not. At display height 1200, x 100, no offset
    // and a picture 40 pixels wide, sx is 100 * 1200 / 600 - 20 = 180, the left edge of a centred
    // picture.
    const float sx = static_cast<float>(static_cast<double>(x + mImageDX) * h / 600.0) - hw;
    const float sy = static_cast<float>(static_cast<double>(y + mImageDY) * h / 600.0) - hh;
    if (mirror) {
        if (smooth && g->Is3D()) {
            Transform t;
            t.Scale(-1.0f, 1.0f);
            g->DrawImageTransformF(image, t, sx + hw, sy + hh);
        } else
            g->DrawImageMirror(image, static_cast<int>(sx), static_cast<int>(sy), true);
        return;
    }
    DrawImagePart(g, image, sx, sy, angle, smooth, TRect<int>(0, 0, image->GetWidth(), image->GetHeight()), hw, hh);
}

void PhysObj::DrawImagePart(Graphics* g, Image* image, float sx, float sy, float angle, bool smooth,
                            const TRect<int>& src, float hw, float hh)
{
    const float h = static_cast<float>(Tando::PhysicalDisplayHeight());
    angle += mImageRot;
    // The turning point is relative to sx, which already holds the offset and the half width, so
    // cx takes both out again. At height 600 with x 100, offset 10 and hw 20, sx is 90 and cx is
    // 10, which meet at 100.
    if (angle != 0.0f) {
        // Turns about the board point itself, whatever the picture offset.
        const float cx = hw + mImageDX * h / -600.0f;
        const float cy = hh + mImageDY * h / -600.0f;
        g->DrawImageRotatedF(image, sx, sy, angle, cx, cy, &src);
    } else if (smooth)
        g->DrawImageF(image, sx, sy, src);
    else
        g->DrawImage(image, static_cast<int>(sx), static_cast<int>(sy), src);
}

void PhysObj::DrawImage(Graphics* g, float x, float y, float angle, bool smooth, int revealType, float amount)
{
    Image* image = mImage;
    if (!image)
        return;
    const int w = image->GetWidth();
    const int ih = image->GetHeight();
    const float hw = static_cast<float>(w) / 2.0f;
    const float hh = static_cast<float>(ih) / 2.0f;
    const double h = static_cast<double>(Tando::PhysicalDisplayHeight());
    float sx = static_cast<float>(static_cast<double>(x + mImageDX) * h / 600.0) - hw;
    float sy = static_cast<float>(static_cast<double>(y + mImageDY) * h / 600.0) - hh;
    float a = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
    // Without bit 0x100 a falling amount uncovers the picture; with it the same fall covers it.
    // Poly passes its grow counter divided by 20, so at counter 5 the amount is 0.25 and the share
    // shown is 0.75 while growing, 0.25 while shrinking.
    if ((revealType & 0x100) == 0)
        a = 1.0f - a;
    const int vw = static_cast<int>(static_cast<float>(w) * a);
    TRect<int> src(0, 0, vw, ih);
    switch (revealType & 0xFF) {
    case 2:
        // Shows the right strip in its own place: with w 100 and a 0.25, vw is 25, so source and
        // position both start 75 further right.
        src = TRect<int>(w - vw, 0, vw, ih);
        sx += static_cast<float>(w - vw);
        break;
    // The right strip drawn at the left edge makes the picture slide in from the left; case 4 is
    // the opposite.
    case 3: src = TRect<int>(w - vw, 0, vw, ih); break;
    case 4: sx += static_cast<float>(w - vw); break;
    case 5:
        src = TRect<int>((w - vw) / 2, 0, vw, ih);
        sx += static_cast<float>((w - vw) / 2);
        break;
    case 6: {
        const int vh = static_cast<int>(static_cast<float>(ih) * a);
        src = TRect<int>(0, ih - vh, w, vh);
        sy += static_cast<float>(ih - vh);
        break;
    }
    case 7: {
        const int vh = static_cast<int>(static_cast<float>(ih) * a);
        // The top rows drawn at the bottom edge make the picture rise into view, where case 6
        // uncovers it in place from the bottom up.
        src = TRect<int>(0, 0, w, vh);
        sy += static_cast<float>(ih - vh);
        break;
    }
    case 8: src = TRect<int>(0, 0, w, ih); break;
    default: break;
    }
    DrawImagePart(g, image, sx, sy, angle, smooth, src, hw, hh);
}

} // namespace Tando
