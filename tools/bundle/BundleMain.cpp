// zindle-bundle BUNDLE_FOLDER [CONTACT_SHEET.png]
//
// Makes the game's content bundle in BUNDLE_FOLDER and, when asked, a contact
// sheet of every picture in it. A build tool: its messages go to the console.

#include "tools/bundle/BundleBuilder.h"
#include "tools/bundle/CataloguePlan.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: zindle-bundle BUNDLE_FOLDER [CONTACT_SHEET.png]\n");
        return 2;
    }
    std::string outDir = argv[1];
    ZindleBundle::BuildResult result;
    std::string error;
    if (!ZindleBundle::BuildBundle(ZindleBundle::CataloguePlan(), outDir, &result, &error)) {
        std::fprintf(stderr, "zindle-bundle: %s\n", error.c_str());
        return 1;
    }
    if (argc == 3) {
        std::vector<ZindleBundle::SheetItem> items = result.mPictures;
        for (ZindleBundle::SheetItem& item : items)
            item.mFile = (std::filesystem::path(outDir) / item.mFile).string();
        if (!ZindleBundle::WriteContactSheet(items, argv[2], &error)) {
            std::fprintf(stderr, "zindle-bundle: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
