#include "MacDynamicContentLib/ContentUpdateDriver.h"

#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include <sys/stat.h>

namespace DynamicContent {

namespace {

// Joins a plain name onto a path with one '/' between them.
std::string Join(const std::string& path, const std::string& name)
{
    if (path.empty())
        return name;
    if (path.back() == '/')
        return path + name;
    return path + "/" + name;
}

} // namespace

ContentUpdateDriver::ContentUpdateDriver()
    : mCurrentVersion("1.0.0.0"),
      mUpdateInterval(24),
      mUpdateCheckNeeded(true)
{
    const std::string documents = Tando::GetDocumentsDir();

    const std::string versionFolder = Join(documents, "liveversion");
    // Mostly fails because the folder exists, which is fine.
    mkdir(versionFolder.c_str(), 0700);
    mCurrentVersionFile = Join(versionFolder, "current.txt");

    mStagingDirectory = Join(documents, "tmpcontent");
    mStagingNetContent = Join(mStagingDirectory, "net_content");
    mLiveNetContent = documents + "net_content";
}

ContentUpdateDriver::~ContentUpdateDriver()
{
}

} // namespace DynamicContent
