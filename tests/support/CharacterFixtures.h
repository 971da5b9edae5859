#pragma once

// Small character figures written by the tests: a picture strip of frames
// with its two masks as 32-bit TGA files (the first mask transparent over the
// eye area, the second over the area a pupil may move in), and pupil
// pictures, under <root>characters/<prefix>.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ImageLib/Image.h"
#include "support/ImageFixtures.h"

namespace TandoTest {

struct FigureSpec {
    int frames = 3;
    int width = 20;
    int frameHeight = 10;
    // Colour (0xAARRGGBB) of the face.
    uint32_t face = 0xFF808080;
    // Colour of the strip inside the eye area (what shows around the pupils).
    uint32_t eyeWhite = 0xFFF0F0F0;
    // Eye area and pupil area inside each frame.
    int eyeX = 5, eyeY = 2, eyeW = 10, eyeH = 4;
    int pupilX = 6, pupilY = 3, pupilW = 8, pupilH = 2;
    bool mask2 = true;
    // Sizes of the masks; 0 takes the strip's.
    int maskWidth = 0;
    int mask2Height = 0;
    // A first mask without any eye area.
    bool opaqueMask = false;
};

// 32-bit TGA with the first row at the top, from 0xAARRGGBB pixels.
inline ImageFixtures::Bytes TgaOf(int width, int height, const std::vector<uint32_t>& pixels)
{
    ImageFixtures::Bytes bytes;
    for (uint32_t p : pixels) {
        bytes.push_back(static_cast<uint8_t>(p));
        bytes.push_back(static_cast<uint8_t>(p >> 8));
        bytes.push_back(static_cast<uint8_t>(p >> 16));
        bytes.push_back(static_cast<uint8_t>(p >> 24));
    }
    return ImageFixtures::MakeTGA(static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0x28, bytes);
}

inline void WriteTga(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ImageFixtures::WriteFile(path, TgaOf(width, height, pixels));
}

// A picture of one colour.
inline void WriteFlatTga(const std::string& path, int width, int height, uint32_t colour)
{
    WriteTga(path, width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), colour));
}

// <folder><name>.tga, <name>mask.tga and (with mask2) <name>mask2.tga.
inline void WriteFigure(const std::string& folder, const std::string& name, const FigureSpec& s)
{
    const int height = s.frameHeight * s.frames;
    std::vector<uint32_t> strip(static_cast<size_t>(s.width * height), s.face);
    const int maskWidth = s.maskWidth > 0 ? s.maskWidth : s.width;
    std::vector<uint32_t> mask(static_cast<size_t>(maskWidth * height), 0xFFFFFFFF);
    const int mask2Height = s.mask2Height > 0 ? s.mask2Height : height;
    std::vector<uint32_t> mask2(static_cast<size_t>(s.width * mask2Height), 0xFFFFFFFF);
    for (int f = 0; f < s.frames; ++f) {
        for (int y = 0; y < s.frameHeight; ++y) {
            for (int x = 0; x < s.width; ++x) {
                const int row = f * s.frameHeight + y;
                const bool eye = x >= s.eyeX && x < s.eyeX + s.eyeW && y >= s.eyeY && y < s.eyeY + s.eyeH;
                const bool pupil = x >= s.pupilX && x < s.pupilX + s.pupilW && y >= s.pupilY && y < s.pupilY + s.pupilH;
                if (eye)
                    strip[static_cast<size_t>(row * s.width + x)] = s.eyeWhite;
                if (eye && !s.opaqueMask && x < maskWidth)
                    mask[static_cast<size_t>(row * maskWidth + x)] = 0x00000000;
                if (pupil && row < mask2Height)
                    mask2[static_cast<size_t>(row * s.width + x)] = 0x00000000;
            }
        }
    }
    WriteTga(folder + name + ".tga", s.width, height, strip);
    WriteTga(folder + name + "mask.tga", maskWidth, height, mask);
    if (s.mask2)
        WriteTga(folder + name + "mask2.tga", s.width, mask2Height, mask2);
}

// Writes the configuration text as the game stores it (UTF-16 with its
// byte-order mark) and returns its path.
inline std::string WriteConfig(const std::string& path, const std::wstring& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ImageFixtures::Bytes bytes = {0xFF, 0xFE};
    for (wchar_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(c) >> 8));
    }
    ImageFixtures::WriteFile(path, bytes);
    return path;
}

} // namespace TandoTest
