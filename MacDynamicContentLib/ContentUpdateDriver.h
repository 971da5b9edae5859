#pragma once

// Keeps the game's downloadable content. The live folder ("net_content" in
// the documents folder) is what the game reads; a background check asks the
// content server for a newer version, downloads its package into
// "tmpcontent", applies it to a copy of the live content there, and leaves
// the result staged. The next start installs it, before anything reads the
// live folder. The check thread never writes the live folder; it is joined
// (and its transfer abandoned) when the driver goes away.

#include "MacDynamicContentLib/CheckThread.h"
#include "MacDynamicContentLib/DownloadLimits.h"
#include "MacDynamicContentLib/PathBuilder.h"
#include "MacDynamicContentLib/VersionFile.h"

#include "TandoAppFramework/App/ContentUpdater.h"

#include <cstdint>
#include <string>

namespace DynamicContent {

class ContentUpdateDriver : public Tando::ContentUpdater {
public:
    // Builds the paths under the documents folder and creates its folder
    // "liveversion" (an existing one is fine). No network, no other disk use.
    ContentUpdateDriver();
    // Stops and joins a running check.
    ~ContentUpdateDriver() override;

    ContentUpdateDriver(const ContentUpdateDriver&) = delete;
    ContentUpdateDriver& operator=(const ContentUpdateDriver&) = delete;

    // Loading thread, at start: installs staged content, or puts the stock
    // content in place when there is no live folder (or a check asked for it).
    void ApplyUpdates();
    void ResetToStock();
    void UpdateCurrentFile();
    bool DeleteStagingNetContent();
    bool InstallUpdate();
    bool UpdateReadyToInstall();
    bool MakeDestinationDirectory();
    bool FileExists(const std::string& path);

    // Main thread, once loading has completed.
    void SetContentVersion(const std::string& version);
    void CheckForUpdates(const std::string& sitePrefix, const std::string& productWord, const std::string& locale);

    // The check thread's procedure and its steps.
    static void ThreadProcStub(void* driver);
    void ManageUpdate();
    bool HaveLatestVersion();
    bool DownloadFile(const std::string& baseUrl, const std::string& fileName, const std::string& folder);
    bool ApplyContentChanges(const std::string& package, const std::string& target);
    bool DoGlobalUpdate();

    // Abandons a running check's transfer and waits for the thread.
    void StopCheck();
    // Waits for a running check to end by itself.
    void WaitForCheck();
    bool CheckStarted() const { return mCheckThread.WasStarted(); }

    // Time-outs and size caps of the downloads (tests shorten them).
    void SetDownloadLimits(const DownloadLimits& limits) { mDownloadLimits = limits; }

private:
    // The check thread cannot reset the live folder under the running game:
    // it leaves a request that the next start's ApplyUpdates carries out.
    void RequestResetToStock();
    std::string ResetRequestPath() const;

    VersionFile mCurrentVersion;
    PathBuilder mServerBase;
    PathBuilder mLiveNetContent;
    PathBuilder mStagingDirectory;
    PathBuilder mCurrentVersionFile;
    std::string mLocale;
    std::string mStagingNetContent;

    DownloadLimits mDownloadLimits;
    CheckThread mCheckThread;
};

} // namespace DynamicContent
