#include "MacDynamicContentLib/TandoCommon.h"

#include "Win32Fakery/Utf8Text.h"
#include "Win32Fakery/Win32Emulation.h"

#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

namespace TandoCommon {

std::string WStringToUTF8String(const std::wstring& text)
{
    return Win32Emulation::WideToUtf8(text);
}

std::wstring UTF8StringToWString(const std::string& text)
{
    return Win32Emulation::Utf8ToWide(text);
}

bool ClearDir(const std::string& path)
{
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
