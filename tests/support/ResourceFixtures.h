#pragma once

// Resource bundles made by the resource manager's tests: binary map files
// written field by field, small TGA pictures, a bitmap font and a sound file,
// below a fresh resource folder.
//
// ResourceTest gives each test a GL context, an application (with the
// minimal sound manager) and a manager of its own over that folder; the
// manager goes before the application.

#include "TandoAppFramework/Audio/CoreAudioSoundManager.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/PixelFormat.h"
#include "TandoAppFramework/Resources/ResourceManager.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ResourceFixtures {

typedef std::vector<uint8_t> Bytes;

// Little-endian fields of a map file.
class MapWriter {
public:
    Bytes mBytes;

    MapWriter& U8(uint8_t value);
    MapWriter& U16(uint16_t value);
    MapWriter& U32(uint32_t value);
    MapWriter& I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }
    MapWriter& F64(double value);
    // A u16 byte count and the bytes.
    MapWriter& String(const std::string& text);
    MapWriter& List(const std::vector<int32_t>& values);
    MapWriter& Append(const Bytes& bytes);
};

// The common part of a record: kind, id, group, path, from-program flag.
Bytes Common(int32_t kind, const std::string& id, const std::string& group, const std::string& path,
             bool fromProgram = false);

struct ImageDesc {
    int32_t kind = 0; // 0 image, 3 atlas
    std::string id, group, path;
    bool fromProgram = false;
    std::string alphaImage, alphaGrid, variant;
    // noAlpha, noPalette, 4444, 8888, 565, 5551, ddSurface, noBits, minSubdivide
    uint8_t flags[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t rows = 1, cols = 1;
    uint32_t alphaColor = 0x00FFFFFF;
    int32_t animType = 0, frameDelay = 1, celCount = 1, totalTime = 0;
    uint32_t marker = Tando::ResourceManager::RECORD_END_MARKER;
};
Bytes ImageRecord(const ImageDesc& desc);

struct SoundDesc {
    std::string id, group, path;
    bool fromProgram = false;
    int32_t soundId = -1;
    double volume = -1.0;
    int32_t pan = 0;
    uint32_t marker = Tando::ResourceManager::RECORD_END_MARKER;
};
Bytes SoundRecord(const SoundDesc& desc);

struct FontDesc {
    std::string id, group, path;
    bool fromProgram = false;
    std::string imagePath, tags;
    bool sysFont = false, bold = false, italic = false, underline = false, shadow = false;
    int32_t size = 0;
    uint32_t marker = Tando::ResourceManager::RECORD_END_MARKER;
};
Bytes FontRecord(const FontDesc& desc);

struct EntryDesc {
    std::string id, group, parent;
    int32_t x = 0, y = 0, width = 0, height = 0, rows = 1, cols = 1;
    int32_t animType = 0, frameDelay = 1, beginDelay = 0, endDelay = 0;
    std::vector<int32_t> perFrameDelay, frameMap;
    uint32_t marker = Tando::ResourceManager::RECORD_END_MARKER;
};
Bytes EntryRecord(const EntryDesc& desc);

// A record count and the records.
Bytes MapFile(const std::vector<Bytes>& records);
Bytes MapFile(int32_t count, const std::vector<Bytes>& records);

void WriteFile(const std::string& path, const Bytes& bytes);
// An uncompressed 32-bit TGA, top row first, of one opaque colour (0xRRGGBB).
Bytes SolidTGA(int width, int height, uint32_t rgb);

// The sample bundle below the folder, in the "1024x768/" display class:
//   group "Common": IMAGE_RED (images/red.tga, 4 x 2, 1 row, 2 columns),
//     IMAGE_BLUE (group written "COMMON"; images/blue.tga 2 x 2, loop
//     animation), SOUND_POP (sounds/pop.caf, volume 0.5, pan 20),
//     FONT_MAIN (fonts/Sample.txt, tags "SHADOW, FLAT"), FONT_COPY
//     ("!ref:FONT_MAIN"), ATLAS_MAIN (images/atlas.tga, 8 x 8), entries
//     ENTRY_A (2, 4, 4 x 2, 1 row, 2 columns, loop, delay 3) and ENTRY_B
//     (0, 0, 8 x 4);
//   group "Menu": IMAGE_MENU (images/menu.tga).
// Common holds 8 records, 6 of which load (entries never do).
struct Bundle {
    std::string mapDir; // <res>data_res/1024x768/
};
Bundle WriteBundle(const std::string& resourceDir);

// Loads pictures without GL (an image of the picture's size, no texture) and
// counts the loads, so loads may run on any thread.
class ResourceApp : public TandoTest::TestApplication {
public:
    Tando::DDImage* GetImage(const std::string& name, PixelFormat format, bool unused) override;
    using TandoTest::TestApplication::GetImage;

    bool mWithoutTextures = false;
    std::atomic<int> mImageLoads{0};
};

class ResourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // What the manager printed and logged while it runs fn.
    template <typename Fn>
    std::string Console(Fn fn)
    {
        ::testing::internal::CaptureStdout();
        std::string logged;
        {
            TandoTest::LogCapture log;
            fn();
            logged = log.Take();
        }
        return ::testing::internal::GetCapturedStdout() + logged;
    }
    Tando::CoreAudioSoundManager* Sounds();

    std::unique_ptr<ResourceApp> mApp;
    std::unique_ptr<Tando::ResourceManager> mManager;
    std::string mResourceDir; // ends in '/'
    static TandoTest::GLTestContext* sGL;
};

} // namespace ResourceFixtures
