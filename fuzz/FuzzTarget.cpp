/*
 * Keeps the table of targets by name and writes fuzz inputs to files in a scratch folder of this
 * process. The table and the folder are made on first use and shared by later callers. ScratchFile
 * builds its paths on ScratchFolder.
 */
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace ZindleFuzz {

std::map<std::string, Entry>& Targets()
{
    // Registrars in other files fill this during static initialisation, which has no fixed order
    // between files; a local static is ready at the first call.
    static std::map<std::string, Entry> targets;
    return targets;
}

const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        // A relative path here is passed over like an unset one.
        const char* base = std::getenv("ZINDLE_TEST_TMP");
        std::string root = base != nullptr && base[0] == '/' ? std::string(base)
                           : access("/dev/shm", W_OK) == 0   ? std::string("/dev/shm")
                                                             : std::string("/tmp");
        std::string path = root + "/zindle-fuzz-" + std::to_string(getpid()) + "/";
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        // Removed when the program ends normally; a crashed run leaves it for
        // the crash to be looked at.
        static struct Remover {
            std::string mPath;
            ~Remover()
            {
                std::error_code ignored;
                std::filesystem::remove_all(mPath, ignored);
            }
        } remover{path};
        return path;
    }();
    return folder;
}

std::string ScratchFile(const std::string& name, const uint8_t* data, size_t size)
{
    std::string path = ScratchFolder() + name;
    // The name may hold folders: "alpha5/pic.tga" makes alpha5 first.
    std::string folder = path.substr(0, path.rfind('/'));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    return path;
}

} // namespace ZindleFuzz
