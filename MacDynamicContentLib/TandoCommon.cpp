/*
 * Converts text between wide strings and UTF-8 and empties folders recursively. The functions
 * share no state; ClearDir calls itself for subfolders and leaves the removal of each emptied
 * folder to its caller.
 */
#include "MacDynamicContentLib/TandoCommon.h"

#include "Win32Fakery/Utf8.h"
#include "Win32Fakery/Win32Emulation.h"

#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

namespace TandoCommon {

// Treats each wchar_t as one whole code point and picks the byte count by its size: 0x20AC falls
// in the three-byte range and becomes E2 82 AC. Values of 0x110000 and above are left out without
// an error.
std::string WStringToUTF8String(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        uint32_t c = static_cast<uint32_t>(wc);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring UTF8StringToWString(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    const char* next = text.data();
    const char* end = next + text.size();
    while (next < end) {
        wchar_t c;
        // No character is longer than five bytes.
        const int readable = end - next < 5 ? static_cast<int>(end - next) : 5;
        // The call moves next past the character it read. A result of 0 ends the conversion: the
        // characters decoded so far are returned and the rest of the text is dropped.
        if (GetUTF8Char(&next, readable, &c) == 0)
            break;
        out += c;
    }
    return out;
}

// Deletes what the folder holds but not the folder itself. One entry that cannot be removed makes
// the result false, yet the loop goes on and removes the others.
bool ClearDir(const std::string& path)
{
    // Refuses an empty path and one-character paths such as "/" or ".", which would clear the root
    // or the current folder.
    if (path.size() < 2)
        return false;

    std::string dir = path;
    if (dir.back() != '/' && dir.back() != '\\')
        dir += '/';

    Win32Emulation::WIN32_FIND_DATAA data;
    Win32Emulation::HANDLE search = Win32Emulation::FindFirstFileA((dir + "*").c_str(), &data);
    if (search == Win32Emulation::INVALID_HANDLE_VALUE)
        return false;

    bool result = true;
    do {
        const std::string name = data.cFileName;
        // In a do-while loop, continue jumps to the condition, so the search still advances.
        // Following ".." would clear the parent folder.
        if (name == "." || name == "..")
            continue;
        const std::string entry = dir + name;

        // The search reports what a link points at; clearing through a link
        // to a folder would delete files outside this tree, so a link is
        // removed as itself.
        struct stat linkStatus;
        const bool isLink = lstat(entry.c_str(), &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode);

        if (!isLink && (data.dwFileAttributes & Win32Emulation::FILE_ATTRIBUTE_DIRECTORY) != 0) {
            if (ClearDir(entry)) {
                // rmdir works only on an empty folder, so it is tried only once the recursive call
                // has cleared everything inside.
                if (rmdir(entry.c_str()) != 0)
                    result = false;
            } else {
                result = false;
            }
        } else {
            // Attributes are not kept here; the call fails and that is fine.
            Win32Emulation::SetFileAttributesA(entry.c_str(), Win32Emulation::FILE_ATTRIBUTE_ARCHIVE);
            if (!Win32Emulation::DeleteFileA(entry.c_str()))
                result = false;
        }
    } while (Win32Emulation::FindNextFileA(search, &data));

    Win32Emulation::FindClose(search);
    return result;
}

} // namespace TandoCommon
