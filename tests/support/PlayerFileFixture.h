#pragma once

// What the tests of the player files share: a byte builder for the expected
// layouts (little-endian longs, shorts, bytes, counted narrow and wide
// texts), whole-file reads and writes, and a fixture that starts each test
// with an empty "userdata" folder in the program's own documents folder.

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Galvor/Records/PlayerFile.h"

namespace PlayerFileTest {

using Bytes = std::vector<uint8_t>;

class Out {
public:
    Out& L(int64_t v)
    {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            mBytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    Out& S(uint32_t v)
    {
        mBytes.push_back(static_cast<uint8_t>(v));
        mBytes.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    Out& U8(uint32_t v)
    {
        mBytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Out& Str(const std::string& s)
    {
        S(static_cast<uint32_t>(s.size()));
        mBytes.insert(mBytes.end(), s.begin(), s.end());
        return *this;
    }
    Out& WStr(const std::wstring& s)
    {
        S(static_cast<uint32_t>(s.size() * 4));
        for (wchar_t c : s)
            L(static_cast<uint32_t>(c));
        return *this;
    }
    Out& Raw(const Bytes& b)
    {
        mBytes.insert(mBytes.end(), b.begin(), b.end());
        return *this;
    }
    // A game's tallies: version byte, shots, best shot, fever points, four
    // free-ball counts, 24 and the style-shot counts.
    Out& Stats(int shots, int styleShot0 = 0)
    {
        U8(1).L(shots).L(0).L(0).L(0).L(0).L(0).L(0).L(24);
        L(styleShot0);
        for (int i = 1; i < 24; ++i)
            L(0);
        return *this;
    }
    const Bytes& Get() const { return mBytes; }
    operator const Bytes&() const { return mBytes; }

private:
    Bytes mBytes;
};

inline Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file damaged the ways a read stops short of its end or runs past it: a
// count (the byte at `at`) made one smaller, bytes appended.
inline Bytes OneLess(Bytes bytes, size_t at)
{
    --bytes.at(at);
    return bytes;
}

inline Bytes Appended(Bytes bytes, size_t count = 4)
{
    bytes.insert(bytes.end(), count, 0);
    return bytes;
}

inline std::string Hex(const Bytes& bytes)
{
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        if (i)
            out += ' ';
        out += buf;
    }
    return out;
}

// The names in the user-data folder, sorted.
inline std::vector<std::string> UserDataNames()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Tando::PlayerFile::UserDataDir(), ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes fail as on a full disk (a folder made read-only would not stop a
// root user); the process's limit comes back at the end of the scope.
class FullDisk {
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = mSaved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mOldHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit mSaved{};
    void (*mOldHandler)(int) = nullptr;
};

// Each test starts with an empty user-data folder.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDir = Tando::PlayerFile::UserDataDir();
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
        std::filesystem::create_directories(mDir, ec);
    }

    std::string mDir;
};

} // namespace PlayerFileTest
