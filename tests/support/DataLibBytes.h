#pragma once

// Byte helpers shared by the data library's tests: literal byte lists, hex
// printing for readable failures, whole-file reads and a scratch folder.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

#include <sys/stat.h>

#include "DataLib/DataWriter.h"

namespace DataLibTest {

using Bytes = std::vector<uint8_t>;

inline Bytes B(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes Long(uint32_t v)
{
    return B({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}

inline std::string Hex(const Bytes& bytes)
{
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof(buf), "%02X", bytes[i]);
        if (i)
            out += ' ';
        out += buf;
    }
    return out;
}

inline Bytes MemoryBytes(const Tando::DataWriter& writer)
{
    const uint8_t* p = writer.GetDataPtr();
    return p ? Bytes(p, p + writer.GetDataLen()) : Bytes();
}

inline Bytes ReadWholeFile(const std::string& path)
{
    Bytes out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

inline void WriteWholeFile(const std::string& path, const Bytes& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The per-program scratch folder that ctest hands each test program.
inline std::string ScratchDir()
{
    const char* env = std::getenv("ZINDLE_TEST_TMP");
    // ctest runs the tests of one program in parallel processes: one folder each.
    std::string dir = std::string(env && *env ? env : "/tmp/zindle-datalib-test") + "/pid-" + std::to_string(getpid());
    std::string partial;
    for (size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            if (!partial.empty())
                mkdir(partial.c_str(), 0777);
        }
        if (i < dir.size())
            partial += dir[i];
    }
    return dir;
}

} // namespace DataLibTest
