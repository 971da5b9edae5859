// Each picture loader against the plain library call doing the same work on
// the same 2048 x 2048 file, timed in turn inside one loop so that both see
// the same machine load: PNG (our decode, premultiply and convert) against
// libpng's row API, ".txz" against one zlib inflate of the body, ".tex"
// against a plain read. The "ratio" counter is loader time over library time.

#include "BenchPictures.h"
#include "ImageLib/ImageLib.h"
#include "LinuxShell/HeapSettings.h"
#include "TandoAppFramework/Graphics/PixelConversion.h"
#include "TandoAppFramework/Graphics/TextureFile.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times each picture loader and its library counterpart in pairs. The first call of GetFiles
// generates one picture, writes it to a temporary folder as a PNG, a raw texture and a deflated
// texture, and keeps the body sizes that the texture baselines need for their reads and buffers.
// Each benchmark hands Compare two Loader functions and one path; Compare runs both in each
// iteration through Seconds, reports the first as the iteration time and adds the averages as
// counters. A single failed load turns the run into an error.
const bool gHeapConfigured = [] {
    Tando::ConfigureHeap();
    return true;
}();

constexpr int kSide = 2048;
constexpr size_t kHeaderSize = 8;

bool WriteBytes(const std::string& path, const uint8_t* header, const std::vector<uint8_t>& body)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(header, 1, kHeaderSize, file) == kHeaderSize &&
              std::fwrite(body.data(), 1, body.size(), file) == body.size();
    // fclose comes first in the test so that the file is closed after a failed write too; its own
    // result counts because buffered bytes may only fail on the last flush.
    return std::fclose(file) == 0 && ok;
}

struct Files {
    std::string dir;
    // Lengths of the two bodies without the 8-byte header: 2048 * 2048 * 4 = 16777216 raw bytes,
    // and what deflate made of them.
    size_t pixelBytes = 0;
    size_t deflatedBytes = 0;
    bool ready = false;

    Files()
    {
        char folder[] = "/tmp/zindle-loadervslib-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return;
        dir = folder;
        std::vector<uint32_t> picture = BenchPictures::MakeArtLikePicture(kSide);
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = kSide;
        png.height = kSide;
        png.format = PNG_FORMAT_RGBA;
        if (!png_image_write_to_file(&png, Png().c_str(), 0, picture.data(), 0, nullptr))
            return;

        // Works in place, so it has to follow the PNG, which holds the picture before
        // premultiplying; both texture files take the pixels after it.
        Tando::PremultiplyPixels(picture.data(), picture.size());
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(picture.data());
        std::vector<uint8_t> body(bytes, bytes + picture.size() * 4);
        pixelBytes = body.size();
        // Capacity going into compress2, true length coming out; the buffer is cut to that length
        // so the file ends with the stream.
        uLongf size = compressBound(static_cast<uLong>(body.size()));
        std::vector<uint8_t> deflated(size);
        if (compress2(deflated.data(), &size, body.data(), static_cast<uLong>(body.size()), 9) != Z_OK)
            return;
        deflated.resize(size);
        deflatedBytes = size;
        // Each side is stored low byte first: 2048 = 0x0800 becomes 00 08. Both files carry the
        // same header, although only one body is deflated.
        const uint8_t header[kHeaderSize] = {
            0x75, 0x0A, kSide & 0xFF, kSide >> 8, kSide & 0xFF, kSide >> 8, static_cast<uint8_t>(PIXEL_FORMAT_RGBA8888),
            0};
        ready = WriteBytes(Tex(), header, body) && WriteBytes(Txz(), header, deflated);
    }

    ~Files()
    {
        // rmdir only removes an empty folder, so the files go first.
        std::remove(Png().c_str());
        std::remove(Tex().c_str());
        std::remove(Txz().c_str());
        rmdir(dir.c_str());
    }

    std::string Png() const { return dir + "/art.png"; }
    std::string Tex() const { return dir + "/art.tex"; }
    std::string Txz() const { return dir + "/art.txz"; }
};

Files& GetFiles()
{
    // Built on the first call, which happens before any timed loop starts, so writing the files is
    // not measured.
    static Files files;
    return files;
}

// The game's PNG path short of the upload.
bool LoadPngOurs(const std::string& path)
{
    std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(path, true, true));
    if (!picture)
        return false;
    size_t count = static_cast<size_t>(picture->mWidth) * static_cast<size_t>(picture->mHeight);
    Tando::ConvertPixels(picture->GetBits(), count, PIXEL_FORMAT_RGBA8888);
    benchmark::DoNotOptimize(picture->GetBits());
    return true;
}

// libpng's row API into one buffer, expanded to 8-bit RGBA as ours is.
bool LoadPngLibrary(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Changed after setjmp and read after a longjmp, which a plain local need not survive; while
    // it is still null, delete[] does nothing.
    uint8_t* volatile pixels = nullptr;
    // libpng reports errors by jumping back here with a nonzero value, so a failure in the calls
    // below is cleaned up in this branch.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        delete[] pixels;
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Applies the requested conversions to info, so the row size read below is that of the output:
    // 2048 * 4 = 8192 bytes.
    png_read_update_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    pixels = new uint8_t[rowBytes * height];
    for (png_uint_32 y = 0; y < height; ++y)
        png_read_row(png, pixels + rowBytes * y, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    benchmark::DoNotOptimize(pixels);
    delete[] pixels;
    return width == kSide;
}

bool LoadTxzOurs(const std::string& path)
{
    Tando::TextureFileData data;
    if (!Tando::ReadCompressedTexFile(path.c_str(), &data))
        return false;
    benchmark::DoNotOptimize(data.mPixels.get());
    return true;
}

// Read the whole file, then one inflate of the body into the pixels.
bool LoadTxzLibrary(const std::string& path)
{
    // The sizes are known from writing the files, so the baseline needs one read and one exact
    // buffer, with no header parsing.
    Files& files = GetFiles();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    size_t size = kHeaderSize + files.deflatedBytes;
    std::unique_ptr<uint8_t[]> input(new uint8_t[size]);
    bool ok = std::fread(input.get(), 1, size, file) == size;
    std::fclose(file);
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[files.pixelBytes]);
    // Room on entry, bytes written on return; a stream that inflates to less than the full picture
    // is caught by the comparison at the end.
    uLongf produced = static_cast<uLongf>(files.pixelBytes);
    ok = ok && uncompress(pixels.get(), &produced, input.get() + kHeaderSize,
                          static_cast<uLong>(files.deflatedBytes)) == Z_OK;
    benchmark::DoNotOptimize(pixels.get());
    return ok && produced == files.pixelBytes;
}

bool LoadTexOurs(const std::string& path)
{
    Tando::TextureFileData data;
    if (!Tando::ReadTexFile(path.c_str(), &data))
        return false;
    benchmark::DoNotOptimize(data.mPixels.get());
    return true;
}

// The header, then the pixels in one read.
bool LoadTexLibrary(const std::string& path)
{
    Files& files = GetFiles();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    uint8_t header[kHeaderSize];
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[files.pixelBytes]);
    // The && keeps the order: the first read moves the file past the header, so the second starts
    // at the pixels.
    bool ok = std::fread(header, 1, kHeaderSize, file) == kHeaderSize &&
              std::fread(pixels.get(), 1, files.pixelBytes, file) == files.pixelBytes;
    std::fclose(file);
    benchmark::DoNotOptimize(pixels.get());
    return ok;
}

using Loader = bool (*)(const std::string&);

// The load is the left operand, so it runs even after an earlier failure, and one false keeps ok
// false from then on.
double Seconds(Loader load, const std::string& path, bool* ok)
{
    auto start = std::chrono::steady_clock::now();
    *ok = load(path) && *ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the loader as the benchmark's own time; the library call runs in the
// same iteration, the order alternating so neither always runs warm.
void Compare(benchmark::State& state, Loader ours, Loader library, const std::string& path)
{
    if (!GetFiles().ready) {
        state.SkipWithError("no files");
        return;
    }
    double oursTotal = 0, libraryTotal = 0;
    bool ok = true;
    bool oursFirst = true;
    for (auto _ : state) {
        double o = 0, l = 0;
        if (oursFirst) {
            o = Seconds(ours, path, &ok);
            l = Seconds(library, path, &ok);
        } else {
            l = Seconds(library, path, &ok);
            o = Seconds(ours, path, &ok);
        }
        oursFirst = !oursFirst;
        // Only our loader's time drives the benchmark, which UseManualTime below makes the
        // reported one.
        state.SetIterationTime(o);
        oursTotal += o;
        libraryTotal += l;
    }
    if (!ok) {
        state.SkipWithError("load failed");
        return;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursTotal / n * 1e3;
    state.counters["library_ms"] = libraryTotal / n * 1e3;
    // Above 1 means our loader is slower: 60 ms against 50 ms gives 1.2. The test avoids dividing
    // by zero.
    state.counters["ratio"] = libraryTotal > 0 ? oursTotal / libraryTotal : 0;
}

void BM_PngVsLibpng(benchmark::State& state)
{
    Compare(state, LoadPngOurs, LoadPngLibrary, GetFiles().Png());
}

void BM_TxzVsZlib(benchmark::State& state)
{
    Compare(state, LoadTxzOurs, LoadTxzLibrary, GetFiles().Txz());
}

void BM_TexVsRead(benchmark::State& state)
{
    Compare(state, LoadTexOurs, LoadTexLibrary, GetFiles().Tex());
}

BENCHMARK(BM_PngVsLibpng)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TxzVsZlib)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TexVsRead)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
