#pragma once

// Writes the text files the text-reading tests need: UTF-16 little-endian
// with or without a byte-order mark, or raw bytes, under the test program's
// scratch folder (ZINDLE_TEST_TMP).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace Utf16FileFixture {

// Creates every folder of the path.
inline void MakeDirs(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
}

// A fresh, empty folder for one test, ending in '/'. Tests of one program may
// run in parallel, so each passes its own name.
inline std::string ScratchDir(const std::string& name)
{
    const char* base = std::getenv("ZINDLE_TEST_TMP");
    std::string dir = std::string(base != nullptr && *base != 0 ? base : "/tmp/zindle-test") + "/" + name;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    MakeDirs(dir);
    return dir + "/";
}

inline bool WriteBytes(const std::string& path, const std::string& bytes)
{
    size_t slash = path.rfind('/');
    if (slash != std::string::npos)
        MakeDirs(path.substr(0, slash));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Each character becomes one little-endian 16-bit unit (characters above
// U+FFFF become a surrogate pair), after a byte-order mark when bom is set.
inline std::string Utf16Bytes(const std::wstring& text, bool bom = true)
{
    std::string bytes;
    auto unit = [&bytes](unsigned int u) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>((u >> 8) & 0xFF));
    };
    if (bom)
        unit(0xFEFF);
    for (wchar_t wc : text) {
        unsigned int c = static_cast<unsigned int>(wc);
        if (c > 0xFFFF) {
            c -= 0x10000;
            unit(0xD800 + (c >> 10));
            unit(0xDC00 + (c & 0x3FF));
        } else {
            unit(c);
        }
    }
    return bytes;
}

inline bool WriteUtf16(const std::string& path, const std::wstring& text, bool bom = true)
{
    return WriteBytes(path, Utf16Bytes(text, bom));
}

} // namespace Utf16FileFixture
