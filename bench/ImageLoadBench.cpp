// Loading one 2048 x 2048 picture the three ways the application base can:
// a PNG (decode, premultiply, convert, upload), a deflated ".txz" texture file
// (inflate, upload) and a raw ".tex" one (read, upload), through
// TandoAppBase::GetImage on the real GL view (headless: SDL's offscreen
// driver and Mesa's software rasteriser). The "Decode" benchmarks stop before
// the upload, so the difference is the texture's cost.

#include "BenchPictures.h"
#include "ImageLib/ImageLib.h"
#include "LinuxShell/GameViewController.h"
#include "LinuxShell/HeapSettings.h"
#include "TandoAppFramework/App/TandoApp.h"
#include "TandoAppFramework/Graphics/DDImage.h"
#include "TandoAppFramework/Graphics/PixelConversion.h"
#include "TandoAppFramework/Graphics/TextureFile.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The allocator thresholds the game runs with, so the figures are the game's.
const bool gHeapConfigured = [] {
    Tando::ConfigureHeap();
    return true;
}();

constexpr int kSide = 2048;

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::vector<uint8_t> TextureFile(PixelFormat format, const std::vector<uint8_t>& body)
{
    const uint8_t header[8] = {
        0x75, 0x0A, kSide & 0xFF, kSide >> 8, kSide & 0xFF, kSide >> 8, static_cast<uint8_t>(format), 0};
    // Byte loops: GCC 12 at -O2 warns falsely on every bulk-copy form here.
    std::vector<uint8_t> out(sizeof(header) + body.size());
    for (size_t i = 0; i < sizeof(header); ++i)
        out[i] = header[i];
    for (size_t i = 0; i < body.size(); ++i)
        out[sizeof(header) + i] = body[i];
    return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9);
    out.resize(size);
    return out;
}

// The GL view, an application object and the files, made once.
struct Fixture {
    GameViewController controller;
    std::unique_ptr<Tando::TandoApp> app;
    std::string dir;
    bool ready = false;

    Fixture()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        char folder[] = "/tmp/zindle-imageload-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return;
        dir = folder;

        std::vector<uint32_t> picture = BenchPictures::MakeArtLikePicture(kSide);
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = kSide;
        png.height = kSide;
        png.format = PNG_FORMAT_RGBA;
        if (!png_image_write_to_file(&png, (dir + "/art.png").c_str(), 0, picture.data(), 0, nullptr))
            return;

        // The texture files hold what the PNG path uploads: premultiplied
        // pixels in the format.
        for (PixelFormat format : {PIXEL_FORMAT_RGBA8888, PIXEL_FORMAT_RGBA4444}) {
            std::vector<uint32_t> converted = picture;
            Tando::PremultiplyPixels(converted.data(), converted.size());
            Tando::ConvertPixels(converted.data(), converted.size(), format);
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(converted.data());
            std::vector<uint8_t> body(bytes, bytes + converted.size() * static_cast<size_t>(GetBytesPerPixel(format)));
            std::string name = dir + "/art" + std::to_string(format);
            WriteBytes(name + ".tex", TextureFile(format, body));
            WriteBytes(name + ".txz", TextureFile(format, Deflate(body)));
        }

        if (!controller.LoadView(1024, 768, "Zindle bench"))
            return;
        if (!controller.View()->CreateSurface(Tando::GetPhysicalDisplayWidth(), Tando::GetPhysicalDisplayHeight()))
            return;
        app = std::make_unique<Tando::TandoApp>();
        ready = true;
    }

    ~Fixture()
    {
        app.reset();
        for (const char* name : {"/art.png", "/art1.tex", "/art1.txz", "/art2.tex", "/art2.txz"})
            std::remove((dir + name).c_str());
        rmdir(dir.c_str());
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

enum Source { PNG = 0, TXZ = 1, TEX = 2 };

// The path GetImage is given: the PNG by name, a texture file by its name
// without extension, as the resource manager asks.
std::string PathFor(Fixture& f, Source source, PixelFormat format)
{
    if (source == PNG)
        return f.dir + "/art.png";
    return f.dir + "/art" + std::to_string(format) + (source == TXZ ? ".txz" : ".tex");
}

void SetLabel(benchmark::State& state, Source source, PixelFormat format)
{
    static const char* sources[] = {"png", "txz", "tex"};
    state.SetLabel(std::string(sources[source]) + (format == PIXEL_FORMAT_RGBA8888 ? " rgba8888" : " rgba4444"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * GetBytesPerPixel(format));
}

// The whole load: file to texture.
void BM_GetImage(benchmark::State& state)
{
    Fixture& f = GetFixture();
    if (!f.ready) {
        state.SkipWithError("no GL view");
        return;
    }
    Source source = static_cast<Source>(state.range(0));
    PixelFormat format = static_cast<PixelFormat>(state.range(1));
    std::string path = PathFor(f, source, format);
    for (auto _ : state) {
        std::unique_ptr<Tando::DDImage> image(f.app->GetImage(path, format, false));
        if (!image) {
            state.SkipWithError("load failed");
            return;
        }
        // The software rasteriser may work behind the calls.
        glFinish();
    }
    SetLabel(state, source, format);
}

// The same without the upload.
void BM_Decode(benchmark::State& state)
{
    Fixture& f = GetFixture();
    if (!f.ready) {
        state.SkipWithError("no fixture");
        return;
    }
    Source source = static_cast<Source>(state.range(0));
    PixelFormat format = static_cast<PixelFormat>(state.range(1));
    std::string path = PathFor(f, source, format);
    for (auto _ : state) {
        if (source == PNG) {
            std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(path, true, true));
            if (!picture) {
                state.SkipWithError("decode failed");
                return;
            }
            size_t count = static_cast<size_t>(picture->mWidth) * static_cast<size_t>(picture->mHeight);
            Tando::ConvertPixels(picture->GetBits(), count, format);
            benchmark::DoNotOptimize(picture->GetBits());
        } else {
            Tando::TextureFileData data;
            bool ok = source == TXZ ? Tando::ReadCompressedTexFile(path.c_str(), &data)
                                    : Tando::ReadTexFile(path.c_str(), &data);
            if (!ok) {
                state.SkipWithError("read failed");
                return;
            }
            benchmark::DoNotOptimize(data.mPixels.get());
        }
    }
    SetLabel(state, source, format);
}

void Arguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"source", "format"});
    for (int source : {PNG, TXZ, TEX})
        for (int format : {PIXEL_FORMAT_RGBA8888, PIXEL_FORMAT_RGBA4444})
            b->Args({source, format});
    b->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_GetImage)->Apply(Arguments);
BENCHMARK(BM_Decode)->Apply(Arguments);

} // namespace
