// Writes the fuzz targets' seeds as files: <folder>/<Target>/seed-<n>.
// Used by `make fuzz` before the targets run.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/FuzzSeeds.h"

// Returns 2 for wrong usage, 1 at the first seed that cannot be written, and 0 once all are out.
// Existing files of the same name are overwritten; others in the folder stay.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (const auto& [target, seeds] : FuzzSeeds::MakeSeeds()) {
        std::string folder = std::string(argv[1]) + "/" + target;
        std::error_code ec;
        // The error code is not checked here: if the folder is missing, opening the first seed
        // fails and reports the path.
        std::filesystem::create_directories(folder, ec);
        for (size_t i = 0; i < seeds.size(); ++i) {
            std::string path = folder + "/seed-" + std::to_string(i);
            FILE* file = std::fopen(path.c_str(), "wb");
            if (file == nullptr || std::fwrite(seeds[i].data(), 1, seeds[i].size(), file) != seeds[i].size()) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
            std::fclose(file);
        }
    }
    return 0;
}
