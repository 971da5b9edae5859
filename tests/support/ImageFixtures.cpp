/*
 * Makes small image files in memory for tests of image readers, and gives each test a folder to
 * put them in. TGA and GIF files and the bare PNG header are written byte by byte, while whole PNG
 * and JPEG files go through libpng and libjpeg. For a GIF, the caller first turns indices into
 * packed data with LzwCompress or LzwLiterals, after InterlaceRows if the picture is interlaced,
 * and passes the result in the layout that MakeGIF writes out unchanged.
 */
#include "support/ImageFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace ImageFixtures {

// Deletes and remakes the folder at each call, so a test should call it once and keep the path: a
// second call loses the files written so far. An empty variable counts as unset.
std::string ScratchDir()
{
    const char* root = getenv("ZINDLE_TEST_TMP");
    std::filesystem::path base = root != nullptr && *root != '\0'
                                     ? std::filesystem::path(root)
                                     : std::filesystem::temp_directory_path() / "zindle-test-tmp";
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    for (char& c : name) {
        // Names of parameterised tests contain slashes, which would otherwise make nested folders.
        if (c == '/')
            c = '_';
    }
    std::filesystem::path dir = base / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened leaves the stream failed, so it is reported here as well.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// A missing file reads as empty, the same as a file with no bytes.
Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint32_t> PixelsOf(ImageLib::Image& image)
{
    size_t count = static_cast<size_t>(image.mWidth) * static_cast<size_t>(image.mHeight);
    return std::vector<uint32_t>(image.GetBits(), image.GetBits() + count);
}

// Low byte first, as TGA and GIF store numbers: 0x1234 becomes 34 12.
void Put16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// High byte first, as PNG stores numbers. The shift is signed because the loop ends by going below
// zero.
void Put32BE(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Writes the 18-byte header, the id and then the pixels exactly as given, so their order and size
// must suit the depth and descriptor passed. The id's length has one byte, which limits it to 255
// bytes.
Bytes MakeTGA(unsigned width, unsigned height, unsigned depth, unsigned descriptor, const Bytes& pixels,
              const Bytes& id)
{
    Bytes out;
    out.push_back(static_cast<uint8_t>(id.size()));
    out.push_back(0); // no colour map
    out.push_back(2); // uncompressed true colour
    Put16(out, 0);
    Put16(out, 0);
    out.push_back(0);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    out.push_back(static_cast<uint8_t>(depth));
    out.push_back(static_cast<uint8_t>(descriptor));
    out.insert(out.end(), id.begin(), id.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// Packs codes from the lowest bit up, then cuts the bytes into GIF sub-blocks. Codes 4, 1 and 5 at
// 3 bits each make 4 + 8 + 320 = 332, stored as 4C 01, and the result is 02 4C 01 00.
Bytes PackCodes(const std::vector<std::pair<unsigned, unsigned>>& codesAndWidths)
{
    Bytes packed;
    uint32_t accumulator = 0;
    unsigned bits = 0;
    for (const auto& [code, width] : codesAndWidths) {
        accumulator |= code << bits;
        bits += width;
        while (bits >= 8) {
            packed.push_back(static_cast<uint8_t>(accumulator & 0xFF));
            accumulator >>= 8;
            bits -= 8;
        }
    }
    // The last code may end inside a byte; the unused high bits stay zero.
    if (bits > 0)
        packed.push_back(static_cast<uint8_t>(accumulator & 0xFF));

    Bytes blocks;
    // A sub-block's length is one byte, so 300 bytes become blocks of 255 and 45. The zero length
    // after the loop ends the data, and stands alone when there is none.
    for (size_t pos = 0; pos < packed.size(); pos += 255) {
        size_t length = std::min<size_t>(255, packed.size() - pos);
        blocks.push_back(static_cast<uint8_t>(length));
        blocks.insert(blocks.end(), packed.begin() + static_cast<long>(pos),
                      packed.begin() + static_cast<long>(pos + length));
    }
    blocks.push_back(0);
    return blocks;
}

// Indices 1, 1, 1 with a minimum code size of 2 give the codes 4 (clear), 1, 6 and 5 (end): the
// pair 1, 1 enters the table as 6 and is found straight away. No indices give just clear and end.
Bytes LzwCompress(const std::vector<uint8_t>& indices, unsigned minimumCodeSize)
{
    std::vector<std::pair<unsigned, unsigned>> codes;
    const unsigned clear = 1u << minimumCodeSize;
    const unsigned end = clear + 1;
    unsigned codeSize = minimumCodeSize + 1;
    unsigned next = clear + 2;
    std::map<uint32_t, unsigned> table;

    // The reader adds each string one code later than the writer, so the width
    // grows after the code that finds the table at the current limit.
    auto emit = [&](unsigned code) {
        codes.push_back({code, codeSize});
        // The code is recorded at the old width before the width grows. Starting at 3 bits, the
        // code emitted when next is 8 still has 3 bits and the following one has 4. Codes stop
        // growing at 12 bits, the format's limit.
        if (next >= (1u << codeSize) && codeSize < 12)
            ++codeSize;
    };

    emit(clear);
    if (!indices.empty()) {
        unsigned current = indices[0];
        for (size_t i = 1; i < indices.size(); ++i) {
            // The prefix code goes above the 8 bits of the index, so no two pairs share a key.
            uint32_t key = (current << 8) | indices[i];
            auto found = table.find(key);
            if (found != table.end()) {
                current = found->second;
                continue;
            }
            emit(current);
            current = indices[i];
            // Starts over before codes run past 12 bits. The clear itself still goes out at the
            // current width, so the width is reset after it. The current index is kept and begins
            // the first string of the new table.
            if (next >= 4095) {
                emit(clear);
                next = clear + 2;
                codeSize = minimumCodeSize + 1;
                table.clear();
            } else {
                table[key] = next++;
            }
        }
        emit(current);
    }
    emit(end);
    return PackCodes(codes);
}

// Writes each index as its own code at one fixed width, clearing often enough that the width never
// has to grow. With a minimum code size of 2, indices 0, 1, 2 become 4, 0, 1, 4, 2, 5. The size
// must be at least 2, since at 1 perClear would be zero and the remainder below undefined.
Bytes LzwLiterals(const std::vector<uint8_t>& indices, unsigned minimumCodeSize)
{
    const unsigned clear = 1u << minimumCodeSize;
    const unsigned width = minimumCodeSize + 1;
    // After a clear the reader adds a string for every code but the first; the
    // width would grow once it has added clear - 2 of them.
    const size_t perClear = clear - 2;
    std::vector<std::pair<unsigned, unsigned>> codes;
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i % perClear == 0)
            codes.push_back({clear, width});
        codes.push_back({indices[i], width});
    }
    codes.push_back({clear + 1, width});
    return PackCodes(codes);
}

namespace {

// The GIF size field n stands for 2 to the power n + 1 colours: 4 colours give 1, and 5 give 2,
// which announces 8. PutTable adds no padding, so a table matches its header when its length is a
// power of two from 2 to 256.
unsigned TableSizeBits(size_t count)
{
    unsigned bits = 1;
    while ((1u << bits) < count)
        ++bits;
    return bits - 1;
}

void PutTable(Bytes& out, const std::vector<uint32_t>& table)
{
    for (uint32_t rgb : table) {
        out.push_back(static_cast<uint8_t>(rgb >> 16));
        out.push_back(static_cast<uint8_t>(rgb >> 8));
        out.push_back(static_cast<uint8_t>(rgb));
    }
}

} // namespace

Bytes MakeGIF(const GifLayout& layout)
{
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, layout.width);
    Put16(out, layout.height);
    // The high bit says that a table follows; 4 colours give 0x81.
    out.push_back(layout.globalTable.empty() ? 0
                                             : static_cast<uint8_t>(0x80 | TableSizeBits(layout.globalTable.size())));
    out.push_back(0);
    out.push_back(0);
    PutTable(out, layout.globalTable);
    if (layout.comment) {
        // The text is split over two sub-blocks, so a reader has to follow the chain to the zero
        // length to get past it.
        Bytes comment = {0x21, 0xFE, 5, 'h', 'e', 'l', 'l', 'o', 3, 'a', 'b', 'c', 0};
        out.insert(out.end(), comment.begin(), comment.end());
    }
    // A negative index leaves the control block out; index 0 is a valid transparent colour.
    if (layout.transparentIndex >= 0) {
        Bytes control = {0x21, 0xF9, 4, 1, 0, 0, static_cast<uint8_t>(layout.transparentIndex), 0};
        out.insert(out.end(), control.begin(), control.end());
    }
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, layout.width);
    Put16(out, layout.height);
    uint8_t flags = layout.interlaced ? 0x40 : 0;
    if (!layout.localTable.empty())
        flags |= static_cast<uint8_t>(0x80 | TableSizeBits(layout.localTable.size()));
    out.push_back(flags);
    PutTable(out, layout.localTable);
    // Must be the minimum code size the data was compressed with, or the reader starts with the
    // wrong code width.
    out.push_back(static_cast<uint8_t>(layout.minimumCodeSize));
    out.insert(out.end(), layout.data.begin(), layout.data.end());
    out.push_back(0x3B);
    return out;
}

// Puts rows in the order an interlaced GIF stores them: for 8 rows, 0, 4, 2, 6, 1, 3, 5, 7. The
// input needs width x height indices, and MakeGIF only sets the flag, so the caller reorders the
// rows before compressing.
std::vector<uint8_t> InterlaceRows(const std::vector<uint8_t>& indices, unsigned width, unsigned height)
{
    static const unsigned start[4] = {0, 4, 2, 1};
    static const unsigned step[4] = {8, 8, 4, 2};
    std::vector<uint8_t> out;
    for (int pass = 0; pass < 4; ++pass) {
        for (unsigned y = start[pass]; y < height; y += step[pass])
            out.insert(out.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
    }
    return out;
}

namespace {

void AppendToBytes(png_structp png, png_bytep data, size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Nothing to flush in memory, but given a null function libpng would use its own, which takes the
// io pointer for a FILE.
void NoFlush(png_structp) {}

// Fixtures are always valid; a failure here is a broken test, so stop at once
// rather than jump back over live C++ objects.
[[noreturn]] void FixtureError(png_structp, png_const_charp message)
{
    fprintf(stderr, "PNG fixture: %s\n", message);
    abort();
}

} // namespace

Bytes MakePNG(const PngLayout& layout)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FixtureError, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendToBytes, NoFlush);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (uint32_t rgb : layout.palette)
        palette.push_back(
            {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)});
    // The palette and its alpha must be set before png_write_info, which writes them out.
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!layout.paletteAlpha.empty())
        png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(layout.height);
    // Rows lie one after another, each rounded up to whole bytes: 10 pixels at 1 bit take 2 bytes.
    // The layout must supply height times that many. The cast is there because libpng's row type
    // is not const.
    for (unsigned y = 0; y < layout.height; ++y)
        rows[y] = const_cast<png_bytep>(layout.rows.data() + y * rowBytes);
    // Makes the Adam7 passes itself, so interlaced layouts also give their rows in plain order.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Stops after the header chunk, so a test can claim any size without supplying pixels for it.
Bytes MakePNGHeaderOnly(uint32_t width, uint32_t height, int bitDepth, int colourType)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Put32BE(out, 13);
    Bytes chunk = {'I', 'H', 'D', 'R'};
    Put32BE(chunk, width);
    Put32BE(chunk, height);
    chunk.push_back(static_cast<uint8_t>(bitDepth));
    chunk.push_back(static_cast<uint8_t>(colourType));
    chunk.push_back(0);
    chunk.push_back(0);
    chunk.push_back(0);
    out.insert(out.end(), chunk.begin(), chunk.end());
    // The checksum covers the chunk's type and its 13 data bytes but not the length, which is why
    // the chunk is built apart from the output.
    Put32BE(out, static_cast<uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
    return out;
}

// Samples are rows of width x components bytes without padding. Even at quality 100 JPEG is lossy,
// so decoded pixels should be compared with a tolerance.
Bytes MakeJPEG(unsigned width, unsigned height, int components, const Bytes& samples)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality then
    // adjusts the tables they made.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + cinfo.next_scanline * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // libjpeg allocated the buffer, so its bytes are copied out before it is freed here;
    // destroying the compressor does not free it.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

} // namespace ImageFixtures
