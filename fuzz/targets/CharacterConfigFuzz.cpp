// The character configuration (UTF-16 as the game stores it) over a fixed
// set of figure pictures: good strips with one and two masks, a mask of
// another size, a mask without an eye area, a strip without a mask, and a
// pupil. Whatever the text, reading must end in records whose figures the
// eyes can then follow a look point over without reading outside a picture.

#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Galvor/Characters/CharacterMgr.h"
#include "Galvor/Foundation/GameCommon.h"
#include "Galvor/Foundation/GameServices.h"
#include "Galvor/Foundation/ImageMgr.h"
#include "Galvor/Foundation/LayoutConstants.h"
#include "TandoAppFramework/App/TandoAppBase.h"
#include "TandoAppFramework/Graphics/Image.h"
#include "TandoAppFramework/Graphics/MemoryImage.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "Win32Fakery/Log.h"
#include "fuzz/FuzzApp.h"
#include "tests/support/CharacterMgrStaging.h"

namespace {

// A 32-bit TGA, first row at the top, from 0xAARRGGBB pixels.
void WriteTga(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = static_cast<uint8_t>(width);
    bytes[13] = static_cast<uint8_t>(width >> 8);
    bytes[14] = static_cast<uint8_t>(height);
    bytes[15] = static_cast<uint8_t>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (uint32_t p : pixels) {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<uint8_t>(p >> (8 * k)));
    }
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

// A strip of `frames` 20 x 10 frames; the mask is clear over an eye area
// (unless blind), the second mask over a pupil area.
void WriteFigure(const std::string& folder, const std::string& name, int frames, bool mask2, bool blind, int maskWidth)
{
    const int width = 20;
    const int height = 10 * frames;
    std::vector<uint32_t> strip(static_cast<size_t>(width * height), 0xFF808080);
    std::vector<uint32_t> mask(static_cast<size_t>(maskWidth * height), 0xFFFFFFFF);
    std::vector<uint32_t> pupil(static_cast<size_t>(width * height), 0xFFFFFFFF);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int fy = y % 10;
            if (!blind && x < maskWidth && x >= 4 && x < 16 && fy >= 2 && fy < 7)
                mask[static_cast<size_t>(y * maskWidth + x)] = static_cast<uint32_t>(x * 20) << 24;
            if (x >= 5 && x < 15 && fy >= 3 && fy < 6)
                pupil[static_cast<size_t>(y * width + x)] = static_cast<uint32_t>(fy * 40) << 24;
        }
    }
    WriteTga(folder + name + ".tga", width, height, strip);
    if (maskWidth > 0)
        WriteTga(folder + name + "mask.tga", maskWidth, height, mask);
    if (mask2)
        WriteTga(folder + name + "mask2.tga", width, height, pupil);
}

const std::string& PictureFolder()
{
    static const std::string folder = [] {
        ZindleFuzz::App(); // the resource folder
        std::string dir = Tando::GetResourceDir() + "characters/" + Tando::ResPathPrefix();
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        WriteFigure(dir, "fig", 3, true, false, 20);
        WriteFigure(dir, "one", 1, false, false, 20);
        WriteFigure(dir, "wide", 2, true, false, 21);
        WriteFigure(dir, "blind", 2, true, true, 20);
        WriteFigure(dir, "nomask", 1, false, false, 0);
        WriteTga(dir + "pupil.tga", 4, 4, std::vector<uint32_t>(16, 0xFF000000));
        return dir;
    }();
    return folder;
}

} // namespace

ZINDLE_FUZZ_TARGET(CharacterConfig)
{
    const std::string& folder = PictureFolder();
    std::vector<uint8_t> text = {0xFF, 0xFE};
    text.insert(text.end(), data, data + size);
    std::string path = ZindleFuzz::ScratchFile("characters.cfg", text.data(), text.size());

    Tando::GameServices services = Tando::GetGameServices();
    services.mPhysicalDisplayHeight = 768;
    const Tando::GameServices* saved = Tando::GameServices::Install(&services);
    Tando::CharacterMgr mgr;
    Tando::CharacterMgrStaging::SetTextureMaker(mgr, [](int w, int h, const uint32_t*) {
        Tando::Image* image = new Tando::Image();
        image->mWidth = w;
        image->mHeight = h;
        return image;
    });
    Tando::CharacterMgrStaging::SetPictureLoader(mgr, [&folder](const std::string& file) -> Tando::MemoryImage* {
        if (file != folder + "pupil")
            return nullptr;
        Tando::MemoryImage* image = new Tando::MemoryImage();
        image->mWidth = 4;
        image->mHeight = 4;
        return image;
    });
    Tando::SetLogSink([](Tando::LogLevel, const char*, const char*) {});
    mgr.ReadConfig(path);
    Tando::SetLogSink({});
    if (mgr.Characters().empty())
        std::abort();

    // Every figure follows look points around it, turning through its frames.
    const float looks[][2] = {{-500.0f, 0.0f}, {400.0f, 70.0f}, {2000.0f, 900.0f}, {0.0f, 0.0f}};
    for (size_t c = 0; c < mgr.Characters().size() && c < 16; ++c) {
        mgr.SetCurCharacter(static_cast<int>(c));
        for (const auto& look : looks) {
            mgr.LookAt(Tando::TandoVector2(look[0], look[1]), false);
            mgr.Resync();
            for (int i = 0; i < 25; ++i)
                mgr.Update();
        }
    }
    Tando::GameServices::Install(saved);
    return 0;
}
