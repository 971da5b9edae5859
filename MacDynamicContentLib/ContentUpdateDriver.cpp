/*
 * Installs staged game content at start-up and falls back to the stock content when that cannot be
 * done. ApplyUpdates is the entry point: it carries out a pending reset first, then moves a staged
 * folder into the live one and records its version. The steps communicate through the disk alone,
 * where the existence of a folder or marker file is the signal, so the order of creating and
 * deleting them matters.
 */
#include "MacDynamicContentLib/ContentUpdateDriver.h"

#include "DiffArcLib/TandoCommon.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "Win32Fakery/Win32Emulation.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace DynamicContent {

namespace {

const char* const DRIVER_TAG = "ContentUpdate";

} // namespace

ContentUpdateDriver::ContentUpdateDriver()
    : mCurrentVersion("1.0.0.0", 24)
{
    const std::string documents = Tando::GetDocumentsDir();

    // The path grows in two joins because the folder has to be created between them: mkdir needs
    // the path before "current.txt" is added.
    mCurrentVersionFile += documents;
    mCurrentVersionFile += "liveversion";
    // Mostly fails because the folder exists, which is fine.
    mkdir(mCurrentVersionFile.ToString().c_str(), 0700);
    mCurrentVersionFile += "current.txt";

    mStagingDirectory += documents;
    mStagingDirectory += "tmpcontent";
    mStagingNetContent = mStagingDirectory + "net_content";
    // This is plain string concatenation, unlike the joins above, so it relies on the documents
    // path ending in '/'.
    mLiveNetContent = PathBuilder(documents + "net_content");
}

ContentUpdateDriver::~ContentUpdateDriver()
{
    StopCheck();
}

// True for anything stat can reach, folders included; a link whose target is gone counts as
// missing.
bool ContentUpdateDriver::FileExists(const std::string& path)
{
    Tando::Log(Tando::LogLevel::Info, DRIVER_TAG, "ContentUpdateDriver::FileExists() - path is %s\n", path.c_str());
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

bool ContentUpdateDriver::UpdateReadyToInstall()
{
    return FileExists(mStagingNetContent);
}

bool ContentUpdateDriver::InstallUpdate()
{
    // The staged tree takes the live folder's place by renames, so the game
    // sees either the old content or the new one, never a mixture; a failure
    // leaves the live folder as it was.
    return TandoCommon::ReplaceDirectory(mStagingNetContent, mLiveNetContent.ToString(), true);
}

// A staging folder that is already absent counts as success, so callers may use this without
// testing first. The added '/' makes stat fail on a plain file of that name.
bool ContentUpdateDriver::DeleteStagingNetContent()
{
    const std::string folder = mStagingNetContent + "/";
    if (!FileExists(folder))
        return true;
    if (!TandoCommon::RemoveTree(mStagingNetContent)) {
        Tando::Log(Tando::LogLevel::Warning, DRIVER_TAG, "Failed to remove directory %s: %s\n", folder.c_str(),
                   std::strerror(errno));
        return false;
    }
    return true;
}

// Creates one level only: "tmpcontent" must exist already, and a leftover staged folder makes
// mkdir fail, so that one has to be deleted beforehand.
bool ContentUpdateDriver::MakeDestinationDirectory()
{
    if (mkdir(mStagingNetContent.c_str(), 0700) != 0) {
        Tando::Log(Tando::LogLevel::Warning, DRIVER_TAG, "mkdir failed with:%s", std::strerror(errno));
        return false;
    }
    return true;
}

void ContentUpdateDriver::UpdateCurrentFile()
{
    const std::string source = mStagingDirectory + "latest.txt";
    Tando::Log(Tando::LogLevel::Info, DRIVER_TAG, "ContentUpdateDriver::UpdateCurrentfile() copying %s to %s\n",
               source.c_str(), mCurrentVersionFile.ToString().c_str());
    // The false argument lets the copy overwrite an existing current.txt. A failure is only
    // logged, and the installed content stays in place.
    if (!Win32Emulation::CopyFileA(source.c_str(), mCurrentVersionFile.ToString().c_str(), false))
        Tando::Log(Tando::LogLevel::Warning, DRIVER_TAG, "Failed to update current.txt\n");
}

std::string ContentUpdateDriver::ResetRequestPath() const
{
    return mStagingDirectory + "reset_to_stock";
}

void ContentUpdateDriver::RequestResetToStock()
{
    Tando::Log(Tando::LogLevel::Info, DRIVER_TAG, "ResetToStock() deferred to the next start");
    DeleteStagingNetContent();
    // The file stays empty; ApplyUpdates tests only that it exists.
    FILE* request = std::fopen(ResetRequestPath().c_str(), "w");
    if (request != nullptr)
        std::fclose(request);
}

void ContentUpdateDriver::ResetToStock()
{
    Tando::Log(Tando::LogLevel::Info, DRIVER_TAG, "ResetToStock()\n");
    const std::string stock = Tando::GetResourceDir("net_content");
    if (stock.empty() || !TandoCommon::ReplaceDirectory(stock, mLiveNetContent.ToString(), false))
        Tando::Log(Tando::LogLevel::Warning, DRIVER_TAG, "Failed to copy stock net_content to live.");
    DeleteStagingNetContent();
    // With current.txt gone, VersionFile::load on this path changes nothing.
    if (std::remove(mCurrentVersionFile.ToString().c_str()) != 0)
        Tando::Log(Tando::LogLevel::Warning, DRIVER_TAG, "Failed to remove file: %s",
                   mCurrentVersionFile.ToString().c_str());
    // The request is removed last, so a requested reset that is cut short runs again at the next
    // start.
    Tando::DeleteFile(ResetRequestPath().c_str());
}

void ContentUpdateDriver::ApplyUpdates()
{
    struct stat status;
    if (stat(ResetRequestPath().c_str(), &status) == 0) {
        ResetToStock();
    } else if (!FileExists(mLiveNetContent.ToString())) {
        Tando::Log(Tando::LogLevel::Info, DRIVER_TAG, "LiveFilesExist() returned false. Calling ResetToStock()\n");
        ResetToStock();
    }

    // Both resets above also delete the staged folder, so when that succeeds nothing is left to
    // install here.
    if (!UpdateReadyToInstall())
        return;

    const bool installed = InstallUpdate();
    // Runs even after a failed install, so the same staged content is not tried again at the next
    // start.
    const bool deleted = DeleteStagingNetContent();
    if (!installed || !deleted) {
        Tando::Log(Tando::LogLevel::Warning, DRIVER_TAG, "InstallResult: %d, DeleteResult: %d. Calling ResetToStock\n",
                   installed ? 1 : 0, deleted ? 1 : 0);
        ResetToStock();
        return;
    }

    // The version is copied out of latest.txt, so this must come before the deletions below.
    UpdateCurrentFile();
    Tando::DeleteFile((mStagingDirectory + "manifest.xml").c_str());
    Tando::DeleteFile((mStagingDirectory + "update.qbx").c_str());
    Tando::DeleteFile((mStagingDirectory + "latest.txt").c_str());
}

} // namespace DynamicContent
