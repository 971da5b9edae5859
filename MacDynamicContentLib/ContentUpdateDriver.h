#pragma once

// Keeps the game's downloadable content: the live folder the game reads, the
// staging folder a background check fills, and the version file of what is
// installed. For now it only lays out its folders and files.

#include "TandoAppFramework/App/ContentUpdater.h"

#include <cstdint>
#include <string>

namespace DynamicContent {

class ContentUpdateDriver : public Tando::ContentUpdater {
public:
    // Builds the paths under the documents folder and creates its folder
    // "liveversion" (an existing one is fine). No network, no other disk use.
    ContentUpdateDriver();
    ~ContentUpdateDriver() override;

private:
    ContentUpdateDriver(const ContentUpdateDriver&) = delete;
    ContentUpdateDriver& operator=(const ContentUpdateDriver&) = delete;

    // Installed content: version, hours between update checks, check due.
    std::string mCurrentVersion;
    int32_t mUpdateInterval;
    bool mUpdateCheckNeeded;

    std::string mServerBase;          // empty until a check starts
    std::string mLiveNetContent;      // documents + "net_content"
    std::string mStagingDirectory;    // documents + "tmpcontent"
    std::string mCurrentVersionFile;  // documents + "liveversion/current.txt"
    std::string mLocale;              // empty until a check starts
    std::string mStagingNetContent;   // mStagingDirectory + "/net_content"
};

} // namespace DynamicContent
