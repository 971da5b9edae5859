/*
 * Builds texture files in memory and works out by plain arithmetic the pixel a test should read
 * back from one texel. Both file makers write the same header and differ only in whether the body
 * goes through Deflate. Neither compares the pixel bytes with the stated size and format, so the
 * caller must keep them in step.
 */
#include "TextureFixtures.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace TextureFixtures {

namespace {

// Low byte first; bits above the sixteenth are dropped, so 0x12345 is stored as 45 23.
void Put16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// A field widened to 8 bits by repeating its top bits, as the GL
// implementation does.
uint8_t Expand(unsigned value, unsigned bits)
{
    // The value must fit in its bits. For 5 bits, 22 becomes 176, then 176 >> 5 adds 5 and gives
    // 181; zero stays 0 and 31 reaches 255.
    unsigned out = value << (8 - bits);
    for (unsigned shift = bits; shift < 8; shift += bits)
        out |= value << (8 - bits) >> shift;
    return static_cast<uint8_t>(out);
}

} // namespace

Bytes Header(unsigned magic, unsigned width, unsigned height, unsigned format)
{
    Bytes out;
    Put16(out, magic);
    Put16(out, width);
    Put16(out, height);
    Put16(out, format);
    return out;
}

Bytes Deflate(const Bytes& data, int level)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (deflateInit(&stream, level) != Z_OK)
        throw std::runtime_error("deflateInit");
    // The bound covers the worst case, so one deflate call with Z_FINISH can take the whole input.
    Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked after deflateEnd, so the throw leaves no zlib state behind.
    if (rc != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return out;
}

Bytes MakeTex(unsigned width, unsigned height, PixelFormat format, const Bytes& pixels)
{
    Bytes out = Header(0x0A75, width, height, static_cast<unsigned>(format));
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

Bytes MakeTxz(unsigned width, unsigned height, PixelFormat format, const Bytes& pixels)
{
    Bytes out = Header(0x0A75, width, height, static_cast<unsigned>(format));
    Bytes body = Deflate(pixels);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes SamplePixels(int width, int height, PixelFormat format, unsigned seed)
{
    size_t bytesPerPixel = format == PIXEL_FORMAT_RGBA8888 ? 4 : 2;
    Bytes out(static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel);
    uint32_t state = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < out.size(); ++i) {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the lowest bits of such a generator repeat after few steps.
        // The same seed gives the same bytes.
        out[i] = static_cast<uint8_t>((state >> 16) ^ i);
    }
    return out;
}

TandoTest::Pixel DrawnTexel(PixelFormat format, const uint8_t* bytes)
{
    TandoTest::Pixel p;
    // Read for every format, so even here bytes needs two entries; RGBA8888 needs four.
    unsigned v = static_cast<unsigned>(bytes[0] | bytes[1] << 8);
    switch (format) {
    case PIXEL_FORMAT_RGBA8888: p = TandoTest::Pixel{bytes[0], bytes[1], bytes[2], bytes[3]}; break;
    case PIXEL_FORMAT_RGBA4444:
        p = TandoTest::Pixel{Expand(v >> 12, 4), Expand((v >> 8) & 15, 4), Expand((v >> 4) & 15, 4), Expand(v & 15, 4)};
        break;
    case PIXEL_FORMAT_RGBA5551:
        // Alpha is the lowest bit: 0xF801 gives red 255, green and blue 0, alpha 255.
        p = TandoTest::Pixel{Expand(v >> 11, 5), Expand((v >> 6) & 31, 5), Expand((v >> 1) & 31, 5),
                             static_cast<uint8_t>((v & 1) ? 255 : 0)};
        break;
    case PIXEL_FORMAT_RGB565:
        p = TandoTest::Pixel{Expand(v >> 11, 5), Expand((v >> 5) & 63, 6), Expand(v & 31, 5), 255};
        break;
    default: break;
    }
    return p;
}

} // namespace TextureFixtures
