#pragma once

// One blocking HTTP GET whose body goes to a file. Only http and https are
// spoken, also after redirects; certificates are checked; the body is
// streamed to a temporary file beside the target with a size cap, synced
// and renamed into place only when it arrived whole with a status below 400.

#include "MacDynamicContentLib/DownloadLimits.h"

#include <string>

namespace DynamicContent {

class ContentDownloader;

class CachedConnection {
public:
    CachedConnection(const std::string& url, const std::string& cachePath, bool isContents, ContentDownloader* delegate,
                     const DownloadLimits& limits);

    CachedConnection(const CachedConnection&) = delete;
    CachedConnection& operator=(const CachedConnection&) = delete;

    // Performs the fetch and tells the delegate the outcome before returning.
    void makeSynchronousRequest();

    bool isFresh() const { return mFresh; }
    bool isContents() const { return mContents; }
    const std::string& request() const { return mRequest; }
    const std::string& cachePath() const { return mCachePath; }
    ContentDownloader* delegate() const { return mDelegate; }
    void setRequest(const std::string& url) { mRequest = url; }
    void setCachePath(const std::string& path) { mCachePath = path; }
    void setDelegate(ContentDownloader* delegate) { mDelegate = delegate; }

    // The HTTP status of the last answer; 0 when there was none.
    long statusCode() const { return mStatus; }

private:
    // Fetches into the file; true when a body arrived whole with a status
    // below 400 and is in place at mCachePath.
    bool Fetch(std::string* body);

    ContentDownloader* mDelegate;
    std::string mCachePath;
    std::string mRequest;
    bool mContents;
    bool mFresh;
    long mStatus;
    DownloadLimits mLimits;
};

} // namespace DynamicContent
