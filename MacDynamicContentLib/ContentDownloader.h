#pragma once

// Fetches an index file into a download folder, reads it as XML, and fetches
// every resource that its "URI" elements name into the same folder, one
// after another. A resource lands under the last path component of its URL,
// which must be a plain file name from a safe character set and never the
// name of an index file.

#include "MacDynamicContentLib/DownloadLimits.h"

#include <map>
#include <memory>
#include <string>

namespace DynamicContent {

class CachedConnection;

class ContentDownloader {
public:
    // Null when the download folder neither exists nor can be created.
    static std::unique_ptr<ContentDownloader> initWithURL(const std::string& baseUrl, const std::string& fileName,
                                                          const std::string& downloadPath,
                                                          const DownloadLimits& limits);

    ContentDownloader(const ContentDownloader&) = delete;
    ContentDownloader& operator=(const ContentDownloader&) = delete;

    // Fetches the index file and then every listed resource.
    void updateContent();
    // True only when the index file and every resource it lists arrived.
    bool isSucceeded() const { return mSucceeded; }

    // Fetches one queued resource; false when none is left.
    bool fetchNextResource();
    // The local path for the collected URI text; empty when its last
    // component is not an acceptable file name.
    std::string createPathFromURI() const;

    void connectionDidFinish(CachedConnection* connection, const std::string& body);
    void connectionDidFail(CachedConnection* connection);

    // XML events of the index file.
    void didStartElement(const char* name);
    void foundCharacters(const char* text, int length);
    void didEndElement(const char* name);

    const std::string& URI() const { return mURI; }
    const std::map<std::string, std::string>& queue() const { return mQueue; }
    const std::string& fileName() const { return mFileName; }
    const std::string& contentIndexURL() const { return mContentIndexURL; }
    const std::string& cachePath() const { return mCachePath; }
    void setURI(const std::string& uri) { mURI = uri; }
    void setQueue(const std::map<std::string, std::string>& queue) { mQueue = queue; }
    void setFileName(const std::string& name) { mFileName = name; }
    void setContentIndexURL(const std::string& url) { mContentIndexURL = url; }
    void setCachePath(const std::string& path) { mCachePath = path; }

private:
    ContentDownloader(const std::string& indexUrl, const std::string& fileName, const std::string& downloadPath,
                      const DownloadLimits& limits);

    void Parse(const std::string& body);

    std::string mCachePath;
    std::string mContentIndexURL;
    std::string mFileName;
    bool mFoundURI;
    std::map<std::string, std::string> mQueue; // local path -> URL
    bool mSucceeded;
    std::string mURI;
    DownloadLimits mLimits;
    bool mLastFetchOk;
    bool mRejected; // the index named something we will not fetch
};

} // namespace DynamicContent
