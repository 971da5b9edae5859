// GIF: the first image of the file, LZW-decoded into 32-bit pixels with red in
// bits 0-7. Indices beyond the colour table, and pixels the data never reaches,
// come out transparent black.

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ImageLib/ImageLib.h"
#include "ImageLib/ImageLibInternal.h"

namespace {

const int kMaxCodes = 4096;
// A larger minimum code size puts the clear code beyond the code tables.
const int kMaxMinimumCodeSize = 11;

bool ReadByte(FILE* file, unsigned& value)
{
    int c = fgetc(file);
    if (c == EOF)
        return false;
    value = static_cast<unsigned>(c);
    return true;
}

bool Read16(FILE* file, unsigned& value)
{
    unsigned low, high;
    if (!ReadByte(file, low) || !ReadByte(file, high))
        return false;
    value = low | (high << 8);
    return true;
}

// Reads a colour table of count entries into palette as 0xFF000000 | b << 16 | g << 8 | r.
bool ReadColourTable(FILE* file, unsigned count, uint32_t* palette)
{
    unsigned char rgb[256 * 3];
    if (fread(rgb, 3, count, file) != count)
        return false;
    for (unsigned i = 0; i < count; ++i)
        palette[i] = 0xFF000000u | (uint32_t(rgb[i * 3 + 2]) << 16) | (uint32_t(rgb[i * 3 + 1]) << 8) | rgb[i * 3];
    return true;
}

void SkipSubBlocks(FILE* file)
{
    char block[256];
    while (ReadBlobBlock(file, block) > 0) {}
}

// Decodes the LZW data into image, rows in interlace order when asked. Stops at
// the first sign of bad or missing data, leaving the rest of the picture as it is.
void DecodeLZW(FILE* file, unsigned minimumCodeSize, const uint32_t* palette, int transparent, bool interlaced,
               ImageLib::Image* image)
{
    std::vector<uint16_t> prefix(kMaxCodes, 0);
    std::vector<unsigned char> suffix(kMaxCodes, 0);
    std::vector<unsigned char> stack(kMaxCodes + 1, 0);
    size_t top = 0;
    char block[256];
    int blockLength = 0;
    int blockPos = 0;
    uint32_t accumulator = 0;
    int bits = 0;

    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    int next = clear + 2;
    int codeSize = minimumCodeSize + 1;
    int mask = (1 << codeSize) - 1;
    int previous = -1;
    int first = 0;
    for (int code = 0; code < clear; ++code)
        suffix[code] = static_cast<unsigned char>(code);

    // Pops the next palette index; false when decoding has ended.
    auto nextIndex = [&](unsigned char& index) -> bool {
        while (top == 0) {
            while (bits < codeSize) {
                if (blockPos >= blockLength) {
                    blockLength = ReadBlobBlock(file, block);
                    blockPos = 0;
                    if (blockLength == 0)
                        return false;
                }
                accumulator |= uint32_t(static_cast<unsigned char>(block[blockPos++])) << bits;
                bits += 8;
            }
            int code = static_cast<int>(accumulator & static_cast<uint32_t>(mask));
            accumulator >>= codeSize;
            bits -= codeSize;

            if (code > next || code == end)
                return false;
            if (code == clear) {
                next = clear + 2;
                codeSize = minimumCodeSize + 1;
                mask = (1 << codeSize) - 1;
                previous = -1;
                continue;
            }
            if (previous == -1) {
                // Right after a clear only a plain index is meaningful.
                if (code >= clear)
                    return false;
                stack[top++] = suffix[code];
                previous = code;
                first = code;
                continue;
            }
            int incoming = code;
            if (code >= next) {
                stack[top++] = static_cast<unsigned char>(first);
                code = previous;
            }
            while (code >= clear) {
                // Chains only run to smaller codes, but never trust that.
                if (top >= stack.size() - 1)
                    return false;
                stack[top++] = suffix[code];
                code = prefix[code];
            }
            first = suffix[code];
            if (next >= kMaxCodes)
                return false;
            stack[top++] = static_cast<unsigned char>(first);
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = static_cast<unsigned char>(first);
            ++next;
            if ((next & mask) == 0 && next < kMaxCodes) {
                ++codeSize;
                mask += next;
            }
            previous = incoming;
        }
        index = stack[--top];
        return true;
    };

    const int width = image->mWidth;
    const int height = image->mHeight;
    static const int kPassStart[4] = {0, 4, 2, 1};
    static const int kPassStep[4] = {8, 8, 4, 2};
    const int passes = interlaced ? 4 : 1;
    bool ended = false;
    for (int pass = 0; pass < passes; ++pass) {
        int start = interlaced ? kPassStart[pass] : 0;
        int step = interlaced ? kPassStep[pass] : 1;
        for (int y = start; y < height; y += step) {
            uint32_t* row = image->mBits + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                // Once the data ends, the pixels left are transparent black.
                unsigned char index = 0;
                if (!ended && !nextIndex(index))
                    ended = true;
                row[x] = ended || static_cast<int>(index) == transparent ? 0u : palette[index];
            }
        }
    }
}

ImageLib::Image* ReadGIF(FILE* file)
{
    char signature[6];
    if (fread(signature, 1, 6, file) != 6)
        return nullptr;
    if (memcmp(signature, "GIF87", 5) != 0 && memcmp(signature, "GIF89", 5) != 0)
        return nullptr;

    unsigned screenWidth, screenHeight, screenFlags, background, aspect;
    if (!Read16(file, screenWidth) || !Read16(file, screenHeight) || !ReadByte(file, screenFlags) ||
        !ReadByte(file, background) || !ReadByte(file, aspect))
        return nullptr;

    uint32_t globalTable[256];
    unsigned globalCount = 0;
    if (screenFlags & 0x80) {
        globalCount = 1u << ((screenFlags & 7) + 1);
        if (!ReadColourTable(file, globalCount, globalTable))
            return nullptr;
    }

    int transparent = -1;
    for (;;) {
        unsigned introducer;
        if (!ReadByte(file, introducer) || introducer == 0x3B)
            return nullptr;
        if (introducer == 0x2C)
            break;
        if (introducer != 0x21)
            continue;
        unsigned label;
        if (!ReadByte(file, label))
            return nullptr;
        if (label != 0xF9) {
            SkipSubBlocks(file);
            continue;
        }
        // Graphic control extension: flags, delay (2 bytes), transparent index.
        char data[256];
        int lastLength = 0;
        for (int length; (length = ReadBlobBlock(file, data)) > 0;)
            lastLength = length;
        if (lastLength >= 4 && (data[0] & 1))
            transparent = static_cast<unsigned char>(data[3]);
    }

    unsigned left, top, width, height, flags;
    if (!Read16(file, left) || !Read16(file, top) || !Read16(file, width) || !Read16(file, height) ||
        !ReadByte(file, flags))
        return nullptr;
    if (width == 0 || height == 0 || !ImageLib::IsAcceptableSize(width, height))
        return nullptr;

    // Entries past the table's end stay transparent black.
    uint32_t palette[256] = {};
    if (flags & 0x80) {
        if (!ReadColourTable(file, 1u << ((flags & 7) + 1), palette))
            return nullptr;
    } else if (globalCount > 0) {
        memcpy(palette, globalTable, globalCount * sizeof(uint32_t));
    } else {
        // Neither a local nor a global colour table: nothing to show.
        return nullptr;
    }

    unsigned minimumCodeSize;
    if (!ReadByte(file, minimumCodeSize) || minimumCodeSize > kMaxMinimumCodeSize)
        return nullptr;

    // Each code of at least minimumCodeSize + 1 bits stands for at most
    // kMaxCodes pixels, so the data left bounds the pixels it can fill; a
    // larger header is damaged and must not cost that much memory.
    long start = ftell(file);
    if (start < 0 || fseek(file, 0, SEEK_END) != 0)
        return nullptr;
    long end = ftell(file);
    if (end < start || fseek(file, start, SEEK_SET) != 0)
        return nullptr;
    uint64_t codes = static_cast<uint64_t>(end - start) * 8 / (minimumCodeSize + 1);
    if (static_cast<uint64_t>(width) * height > codes * kMaxCodes)
        return nullptr;

    ImageLib::Image* image = ImageLib::NewImage(width, height);
    if (image == nullptr)
        return nullptr;
    DecodeLZW(file, minimumCodeSize, palette, transparent, (flags & 0x40) != 0, image);
    return image;
}

} // namespace

int ReadBlobBlock(FILE* file, char* buf)
{
    int length = fgetc(file);
    if (length == EOF || length == 0)
        return 0;
    // A block cut short by the end of the file counts only the bytes it holds.
    return static_cast<int>(fread(buf, 1, static_cast<size_t>(length), file));
}

ImageLib::Image* GetGIFImage(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    ImageLib::Image* image = ReadGIF(file);
    fclose(file);
    return image;
}
