#pragma once

// Writes a screen read back from the GL view as a PNG in the test's working
// folder, for a person to look at; the path, or empty when it failed.

#include "support/GLTestContext.h"
#include "support/ImageFixtures.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace TandoTest {

// Writes the image as a PNG at the path; false when it could not be written.
inline bool WritePicturePng(const PixelImage& image, const std::string& path)
{
    ImageFixtures::PngLayout layout;
    layout.width = static_cast<unsigned>(image.width);
    layout.height = static_cast<unsigned>(image.height);
    layout.colourType = 6;
    for (const Pixel& p : image.pixels) {
        layout.rows.push_back(static_cast<uint8_t>(p.r));
        layout.rows.push_back(static_cast<uint8_t>(p.g));
        layout.rows.push_back(static_cast<uint8_t>(p.b));
        layout.rows.push_back(255);
    }
    const ImageFixtures::Bytes bytes = ImageFixtures::MakePNG(layout);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

inline std::string WriteScreenPicture(const PixelImage& image, const std::string& name)
{
    const std::string path = (std::filesystem::current_path() / (name + ".png")).string();
    return WritePicturePng(image, path) ? path : std::string();
}

} // namespace TandoTest
