#include "TandoAppFramework/Graphics/TextureFile.h"

#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Graphics/DDImage.h"

#include <zlib.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <sys/types.h>

namespace Tando {

namespace {

// Deflate never compresses better than 1032 to 1; a body too short to
// inflate to the header's size is refused before anything is allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
typedef std::unique_ptr<FILE, FileCloser> FilePtr;

bool SameExtension(const std::string& a, const char* b, bool ignoreCase)
{
    if (!ignoreCase)
        return a == b;
    size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Applies the extension rule: the path to open, or false when the file name
// has another extension.
bool ChoosePath(const char* path, const char* extension, bool ignoreCase, std::string* chosen)
{
    if (path == nullptr)
        return false;
    std::string full(path);
    std::string name = GetFileName(full, false);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        if (!SameExtension(name.substr(dot), extension, ignoreCase))
            return false;
    } else {
        full += extension;
    }
    *chosen = full;
    return true;
}

bool ReadU16(FILE* file, uint16_t* value)
{
    unsigned char bytes[2];
    if (std::fread(bytes, 1, 2, file) != 2)
        return false;
    *value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

struct Header {
    int64_t fileSize = 0;
    int width = 0;
    int height = 0;
    PixelFormat format = 0;
};

// Opens the file and reads its header; the file is left just past it. Any
// failure here is silent.
FilePtr OpenWithHeader(const std::string& path, Header* header)
{
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return nullptr;
    if (fseeko(file.get(), 0, SEEK_END) != 0)
        return nullptr;
    off_t size = ftello(file.get());
    if (size < 0 || fseeko(file.get(), 0, SEEK_SET) != 0)
        return nullptr;
    if (size <= TEXTURE_FILE_HEADER_SIZE)
        return nullptr;

    uint16_t magic = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t format = 0;
    if (!ReadU16(file.get(), &magic) || magic != TEXTURE_FILE_MAGIC)
        return nullptr;
    if (!ReadU16(file.get(), &width) || width == 0)
        return nullptr;
    if (!ReadU16(file.get(), &height) || height == 0)
        return nullptr;
    if (!ReadU16(file.get(), &format))
        return nullptr;

    header->fileSize = static_cast<int64_t>(size);
    header->width = width;
    header->height = height;
    header->format = format;
    return file;
}

bool SidesAllowed(const Header& header)
{
    return header.width <= MAX_TEXTURE_FILE_SIDE && header.height <= MAX_TEXTURE_FILE_SIDE;
}

uint64_t PixelBytes(const Header& header, int bytesPerPixel)
{
    return static_cast<uint64_t>(header.width) * static_cast<uint64_t>(header.height) *
           static_cast<uint64_t>(bytesPerPixel);
}

// The file the extension rule picks for `path`, opened just past its header.
FilePtr OpenTexture(const char* path, const char* extension, bool ignoreCase, Header* header)
{
    std::string chosen;
    if (!ChoosePath(path, extension, ignoreCase, &chosen))
        return nullptr;
    return OpenWithHeader(chosen, header);
}

// Hands the `n` bytes of pixels read for the header to the caller.
bool Deliver(const Header& header, uint64_t n, std::unique_ptr<uint8_t[]> pixels, TextureFileData* out)
{
    out->mWidth = header.width;
    out->mHeight = header.height;
    out->mFormat = header.format;
    out->mByteCount = static_cast<size_t>(n);
    out->mPixels = std::move(pixels);
    return true;
}

} // namespace

bool ReadTexFile(const char* path, TextureFileData* out)
{
    Header header;
    FilePtr file = OpenTexture(path, ".tex", true, &header);
    if (!file)
        return false;

    int bytesPerPixel = GetBytesPerPixel(header.format);
    uint64_t n = bytesPerPixel > 0 ? PixelBytes(header, bytesPerPixel) : 0;
    if (bytesPerPixel <= 0 || !SidesAllowed(header) ||
        static_cast<uint64_t>(header.fileSize - TEXTURE_FILE_HEADER_SIZE) != n) {
        Tando::Log(Tando::LogLevel::Error, "Image", "LoadTexImage - invalid file %s", path);
        return false;
    }

    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[n]);
    if (!pixels || std::fread(pixels.get(), 1, n, file.get()) != n) {
        // Out of memory, or the file shrank since its size was taken.
        Tando::Log(Tando::LogLevel::Error, "Image", "LoadTexImage - invalid file %s", path);
        return false;
    }

    return Deliver(header, n, std::move(pixels), out);
}

bool ReadCompressedTexFile(const char* path, TextureFileData* out)
{
    Header header;
    FilePtr file = OpenTexture(path, ".txz", false, &header);
    if (!file)
        return false;

    int bytesPerPixel = GetBytesPerPixel(header.format);
    if (bytesPerPixel <= 0)
        return false;
    uint64_t n = PixelBytes(header, bytesPerPixel);
    uint64_t body = static_cast<uint64_t>(header.fileSize - TEXTURE_FILE_HEADER_SIZE);
    if (!SidesAllowed(header) || n > body * kMaxDeflateRatio) {
        Tando::Log(Tando::LogLevel::Error, "Image", "LoadCompressedTexImage - invalid file %s", path);
        return false;
    }

    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[n]);
    if (!pixels) {
        Tando::Log(Tando::LogLevel::Error, "Image", "LoadCompressedTexImage - invalid file %s", path);
        return false;
    }
    // A stream that is damaged, short or too long gives no image: a partly
    // filled buffer would show whatever memory held.
    int produced = 0;
    int result =
        UncompressFileToBuffer(file.get(), reinterpret_cast<char*>(pixels.get()), static_cast<int>(n), &produced);
    if (result != 0 || static_cast<uint64_t>(produced) != n) {
        Tando::Log(Tando::LogLevel::Error, "Image", "LoadCompressedTexImage - invalid file %s", path);
        return false;
    }

    return Deliver(header, n, std::move(pixels), out);
}

} // namespace Tando

namespace {

Tando::DDImage* MakeImage(const Tando::TextureFileData& data)
{
    return new Tando::DDImage(data.mFormat, data.mWidth, data.mHeight, data.mPixels.get());
}

} // namespace

Tando::DDImage* LoadTexImage(const char* path)
{
    Tando::TextureFileData data;
    if (!Tando::ReadTexFile(path, &data))
        return nullptr;
    return MakeImage(data);
}

Tando::DDImage* LoadCompressedTexImage(const char* path)
{
    Tando::TextureFileData data;
    if (!Tando::ReadCompressedTexFile(path, &data))
        return nullptr;
    return MakeImage(data);
}

int UncompressFileToBuffer(FILE* file, char* dest, int size, int* produced)
{
    if (produced != nullptr)
        *produced = 0;
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    int rc = inflateInit(&stream);
    if (rc != Z_OK)
        return rc;

    stream.next_out = reinterpret_cast<Bytef*>(dest);
    stream.avail_out = size > 0 ? static_cast<uInt>(size) : 0u;

    // Per call, so two threads can read compressed textures at once; large
    // enough that inflate rarely stops for input, on the heap to spare the
    // loading thread's stack.
    constexpr size_t INPUT_CHUNK = 64 * 1024;
    std::unique_ptr<unsigned char[]> input(new (std::nothrow) unsigned char[INPUT_CHUNK]);
    if (!input) {
        inflateEnd(&stream);
        return Z_MEM_ERROR;
    }
    int result = Z_DATA_ERROR;
    bool done = false;
    while (!done) {
        size_t got = std::fread(input.get(), 1, INPUT_CHUNK, file);
        if (got == 0) {
            if (std::ferror(file))
                result = -1;
            break;
        }
        stream.next_in = input.get();
        stream.avail_in = static_cast<uInt>(got);
        while (stream.avail_in > 0) {
            int r = inflate(&stream, Z_NO_FLUSH);
            if (r == Z_NEED_DICT)
                r = Z_DATA_ERROR;
            if (r == Z_STREAM_END) {
                result = 0;
                done = true;
                break;
            }
            if (r == Z_DATA_ERROR || r == Z_MEM_ERROR) {
                result = r;
                done = true;
                break;
            }
            // Input left over means inflate stopped for want of room: the
            // stream holds more than the destination takes.
            if (stream.avail_in > 0) {
                result = Z_DATA_ERROR;
                done = true;
                break;
            }
        }
    }

    if (produced != nullptr)
        *produced = static_cast<int>(stream.total_out);
    inflateEnd(&stream);
    return result;
}
