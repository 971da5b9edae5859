// The background half of ContentUpdateDriver: the check, download and
// staging procedure that runs on its own thread once loading has completed.

#include "MacDynamicContentLib/ContentUpdateDriver.h"

#include "DiffArcLib/Archive.h"
#include "DiffArcLib/TandoCommon.h"
#include "MacDynamicContentLib/ContentDownloader.h"
#include "TandoAppFramework/Base/Log.h"
#include "TandoAppFramework/Base/StringUtils.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include <sys/stat.h>

namespace DynamicContent {

namespace {

const char* const CHECK_TAG = "ContentUpdate";

} // namespace

// The check thread reads mCurrentVersion without a lock, so this must not be called while a check
// runs.
void ContentUpdateDriver::SetContentVersion(const std::string& version)
{
    mCurrentVersion.setVersion(version);
}

// Prepares the members the check reads and starts the thread last, so the thread sees them
// complete. WasStarted stays true after the body has ended until someone joins the thread, so a
// finished check also blocks a second one until then.
void ContentUpdateDriver::CheckForUpdates(const std::string& sitePrefix, const std::string& productWord,
                                          const std::string& locale)
{
    // One check per run: the thread reads these members while it runs.
    if (mCheckThread.WasStarted())
        return;
    mLocale = locale;
    mServerBase = PathBuilder();
    mServerBase += sitePrefix;
    mServerBase += productWord;
    mCurrentVersion.load(mCurrentVersionFile.ToString());
    if (!mCurrentVersion.updateCheckNeeded()) {
        Tando::Log(Tando::LogLevel::Info, CHECK_TAG, "Not time for an update. Next update check in %d hour(s).\n",
                   mCurrentVersion.getUpdateInterval());
        return;
    }
    mCheckThread.Start([this] { ThreadProcStub(this); });
}

void ContentUpdateDriver::ThreadProcStub(void* driver)
{
    static_cast<ContentUpdateDriver*>(driver)->ManageUpdate();
}

// Setting the flag also aborts a running transfer, because DownloadFile passes it on as the cancel
// flag; the wait then lasts until ManageUpdate returns.
void ContentUpdateDriver::StopCheck()
{
    mCheckThread.Stop();
}

void ContentUpdateDriver::WaitForCheck()
{
    mCheckThread.Join();
}

// Runs on the check thread. It compares versions, fetches the package for the current version and
// applies it to a copy of the live content; if that package does not unpack, it falls back to the
// global one. Returning before the staging step leaves mStagingNetContent untouched.
void ContentUpdateDriver::ManageUpdate()
{
    const std::string downloads = mStagingDirectory.ToString();
    if (!FileExists(downloads)) {
        Tando::Log(Tando::LogLevel::Info, CHECK_TAG, "mStagingDirectory does not exist, create it");
        mkdir(downloads.c_str(), 0700);
    }

    if (!DownloadFile(mServerBase.ToStringWithTrailingSlash(), "latest.txt", downloads)) {
        Tando::Log(Tando::LogLevel::Warning, CHECK_TAG, "Failed to download latest.txt.");
        return;
    }
    // A server answer that is no version line says nothing about what is
    // latest; it must not replace the stored version file.
    VersionFile offered("", 0);
    // The answer is loaded into a local object, so mCurrentVersion keeps the installed version for
    // the comparison and the URL below.
    offered.load(mStagingDirectory + "latest.txt");
    if (offered.getVersion().empty()) {
        Tando::Log(Tando::LogLevel::Warning, CHECK_TAG,
                   "latest.txt holds no version; the stored version file is kept.");
        Tando::DeleteFile((mStagingDirectory + "latest.txt").c_str());
        return;
    }
    if (HaveLatestVersion()) {
        Tando::Log(Tando::LogLevel::Info, CHECK_TAG, "Current version is the latest.");
        UpdateCurrentFile();
        return;
    }

    // The folder is named after the version being updated from, not the one offered in latest.txt,
    // because the package is applied on top of the content already present.
    PathBuilder versionFolder(mServerBase + mCurrentVersion.getVersion() + "/" + mLocale);
    Tando::Log(Tando::LogLevel::Info, CHECK_TAG, "%smanifest.xml", versionFolder.ToStringWithTrailingSlash().c_str());
    // The manifest is an index file: this succeeds only when all the resources it lists have
    // arrived too. The update.qbx used below is not requested by name, so the manifest has to list
    // it.
    if (!DownloadFile(versionFolder.ToStringWithTrailingSlash(), "manifest.xml", downloads)) {
        Tando::Log(Tando::LogLevel::Warning, CHECK_TAG, "Failed to download content update package.");
        return;
    }
    // Last chance to stop before the staging content is deleted and rebuilt.
    if (mCheckThread.StopRequested())
        return;

    // Staging starts empty every time: leftovers of an earlier run would be
    // installed along with the new content.
    DeleteStagingNetContent();
    MakeDestinationDirectory();
    // The changes are applied to this copy, so a package that fails half way does not touch the
    // live folder.
    if (!TandoCommon::CopyDirectory(mLiveNetContent.ToString(), mStagingNetContent)) {
        Tando::Log(Tando::LogLevel::Warning, CHECK_TAG, "Failed to copy live content to staging folder.");
        RequestResetToStock();
        return;
    }
    if (ApplyContentChanges(mStagingDirectory + "update.qbx", mStagingNetContent))
        return;

    Tando::Log(Tando::LogLevel::Warning, CHECK_TAG, "Failed to unpack update package.");
    if (!DoGlobalUpdate()) {
        // A cancelled download also makes DoGlobalUpdate return false. The flag tells the two
        // cases apart, so that quitting during an update does not request a reset.
        if (mCheckThread.StopRequested()) {
            // Shut down part way: nothing half-made may be installed later.
            DeleteStagingNetContent();
            return;
        }
        RequestResetToStock();
    }
}

// Anything not greater than the current version counts as up to date, so an older version on the
// server starts no download. Needs latest.txt already in the staging directory.
bool ContentUpdateDriver::HaveLatestVersion()
{
    VersionFile latest("", 24);
    latest.load(mStagingDirectory + "latest.txt");
    return !(latest > mCurrentVersion);
}

// Fetches an index file and everything it lists into folder; true only when all of it arrived. It
// blocks, and a stop request makes it return false.
bool ContentUpdateDriver::DownloadFile(const std::string& baseUrl, const std::string& fileName,
                                       const std::string& folder)
{
    Tando::Log(Tando::LogLevel::Info, CHECK_TAG, "DownloadFile: %s%s --> %s\n", baseUrl.c_str(), fileName.c_str(),
               folder.c_str());
    void* pool = Tando::CreateAutoReleasePool();
    // The cancel pointer is set on a copy, leaving mDownloadLimits unchanged. The flag it points
    // to belongs to mCheckThread, a member of this driver, so it outlives the downloader.
    DownloadLimits limits = mDownloadLimits;
    limits.cancel = &mCheckThread.StopFlag();
    bool succeeded = false;
    {
        // The inner scope destroys the downloader before the pool it was created under is
        // released.
        std::unique_ptr<ContentDownloader> downloader =
            ContentDownloader::initWithURL(baseUrl, fileName, folder, limits);
        if (downloader != nullptr) {
            downloader->updateContent();
            succeeded = downloader->isSucceeded();
        }
    }
    Tando::DestroyAutoReleasePool(pool);
    return succeeded;
}

// Runs the package's instructions on target, where zero means success. A failure can come after
// some instructions have run, so callers must not use target after false.
bool ContentUpdateDriver::ApplyContentChanges(const std::string& package, const std::string& target)
{
    DiffArchive::Archive archive;
    // Paths are UTF-8 on this system; widening byte by byte would name
    // another file for any non-ASCII path.
    if (!archive.LoadFromFile(TandoCommon::UTF8StringToWString(package)))
        return false;
    const int result = archive.RunInstructions(TandoCommon::UTF8StringToWString(target));
    Tando::Log(Tando::LogLevel::Info, CHECK_TAG, "DiffArchive.RunInstructions return value: %d\n", result);
    return result == 0;
}

// Unlike the versioned package, this one is applied to a fresh directory without a copy of the
// live content, so it has to bring every file itself.
bool ContentUpdateDriver::DoGlobalUpdate()
{
    PathBuilder globalFolder(mServerBase + "global" + "/" + mLocale);
    if (!DownloadFile(globalFolder.ToStringWithTrailingSlash(), "manifest.xml", mStagingDirectory.ToString())) {
        Tando::Log(Tando::LogLevel::Warning, CHECK_TAG, "Failed to download global content update package.");
        return false;
    }
    // Removes what the failed versioned package left behind. It waits until the download has
    // succeeded, as there is nothing to unpack before that.
    DeleteStagingNetContent();
    if (!MakeDestinationDirectory()) {
        Tando::Log(Tando::LogLevel::Warning, CHECK_TAG, "Failed to make destination directory.");
        return false;
    }
    if (!ApplyContentChanges(mStagingDirectory + "update.qbx", mStagingNetContent)) {
        Tando::Log(Tando::LogLevel::Warning, CHECK_TAG, "Failed to apply global update.qbx");
        return false;
    }
    return true;
}

} // namespace DynamicContent
