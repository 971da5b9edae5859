/*
 * Downloads an index file, collects the URLs in its URI elements and downloads each to the same
 * folder. updateContent runs a CachedConnection for the index, whose success callback feeds the
 * body to expat; the expat handlers pass events back to this object, which fills mQueue. The loop
 * then takes entries from mQueue until it is empty, a fetch fails or the index was rejected.
 * Everything happens on the calling thread, so the flags set by callbacks are current when
 * makeSynchronousRequest returns.
 */
#include "MacDynamicContentLib/ContentDownloader.h"

#include "MacDynamicContentLib/CachedConnection.h"
#include "TandoAppFramework/Base/Log.h"

#include <cstring>
#include <expat.h>
#include <sys/stat.h>

namespace DynamicContent {

namespace {

const char* const DOWNLOADER_TAG = "ContentUpdate";
constexpr size_t MAX_NAME_LENGTH = 128;

// Accepts 1 to 128 letters, digits, dots, underscores and hyphens. Refusing a leading dot rules
// out "." and "..", and with no slash allowed the name cannot leave the download folder.
bool IsSafeFileName(const std::string& name)
{
    if (name.empty() || name.size() > MAX_NAME_LENGTH || name[0] == '.')
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok)
            return false;
    }
    // The index files are the driver's own; a resource must not replace them.
    return strcasecmp(name.c_str(), "latest.txt") != 0 && strcasecmp(name.c_str(), "manifest.xml") != 0;
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char**)
{
    static_cast<ContentDownloader*>(user)->didStartElement(name);
}

void XMLCALL OnEnd(void* user, const XML_Char* name)
{
    static_cast<ContentDownloader*>(user)->didEndElement(name);
}

void XMLCALL OnText(void* user, const XML_Char* text, int length)
{
    static_cast<ContentDownloader*>(user)->foundCharacters(text, length);
}

} // namespace

// mkdir creates only the last path component, so the parent must exist. baseUrl and fileName are
// joined as they are, so baseUrl needs its trailing slash.
std::unique_ptr<ContentDownloader> ContentDownloader::initWithURL(const std::string& baseUrl,
                                                                  const std::string& fileName,
                                                                  const std::string& downloadPath,
                                                                  const DownloadLimits& limits)
{
    struct stat status;
    if (stat(downloadPath.c_str(), &status) != 0 && mkdir(downloadPath.c_str(), 0700) != 0)
        return nullptr;
    return std::unique_ptr<ContentDownloader>(
        new ContentDownloader(baseUrl + fileName, fileName, downloadPath, limits));
}

ContentDownloader::ContentDownloader(const std::string& indexUrl, const std::string& fileName,
                                     const std::string& downloadPath, const DownloadLimits& limits)
    : mCachePath(downloadPath),
      mContentIndexURL(indexUrl),
      mFileName(fileName),
      mFoundURI(false),
      mSucceeded(false),
      mLimits(limits),
      mLastFetchOk(false),
      mRejected(false)
{
}

// mSucceeded becomes true only when the queue runs empty after good fetches. An index without URI
// elements, such as a plain text file, therefore succeeds as soon as it has arrived itself.
void ContentDownloader::updateContent()
{
    if (!mQueue.empty())
        return;
    {
        CachedConnection index(mContentIndexURL, Join(mCachePath, mFileName), true, this, mLimits);
        index.makeSynchronousRequest();
    }
    // One resource after another; the first failure ends the chain.
    while (mLastFetchOk && !mRejected) {
        if (!fetchNextResource()) {
            mSucceeded = true;
            break;
        }
    }
}

// The return value says whether an entry was taken, not whether its download worked; that is in
// mLastFetchOk. Entries come in order of local path, as the map sorts them, not in index order.
bool ContentDownloader::fetchNextResource()
{
    if (mQueue.empty())
        return false;
    const auto first = mQueue.begin();
    // Copies are needed because the erase below destroys the map entry.
    const std::string path = first->first;
    const std::string url = first->second;
    mQueue.erase(first);
    CachedConnection connection(url, path, false, this, mLimits);
    connection.makeSynchronousRequest();
    return true;
}

// For a URI ending in "/a/update.qbx" the name is "update.qbx". One ending in a slash gives an
// empty name, and "update.qbx?v=2" contains a question mark, so both give an empty path.
std::string ContentDownloader::createPathFromURI() const
{
    const size_t slash = mURI.rfind('/');
    const std::string name = slash == std::string::npos ? mURI : mURI.substr(slash + 1);
    if (!IsSafeFileName(name))
        return std::string();
    return Join(mCachePath, name);
}

// Parsing happens inside the index request, so mQueue is filled before updateContent starts its
// loop. mLastFetchOk speaks only of the transfer; a refused index shows in mRejected, which is why
// the loop tests both.
void ContentDownloader::connectionDidFinish(CachedConnection* connection, const std::string& body)
{
    if (connection->isContents() && connection->isFresh())
        Parse(body);
    mLastFetchOk = true;
}

void ContentDownloader::connectionDidFail(CachedConnection*)
{
    mSucceeded = false;
    mLastFetchOk = false;
}

void ContentDownloader::Parse(const std::string& body)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr) {
        mRejected = true;
        return;
    }
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnText);
    // A parse error ends the parse; URI elements completed before it stay.
    XML_Parse(parser, body.data(), static_cast<int>(body.size()), XML_TRUE);
    XML_ParserFree(parser);
}

void ContentDownloader::didStartElement(const char* name)
{
    if (std::strcmp(name, "URI") == 0) {
        mURI.clear();
        mFoundURI = true;
    }
}

// Expat may deliver the text of one element in several pieces, so they are appended until the end
// tag.
void ContentDownloader::foundCharacters(const char* text, int length)
{
    if (mFoundURI && length > 0)
        mURI.append(text, static_cast<size_t>(length));
}

void ContentDownloader::didEndElement(const char* name)
{
    if (std::strcmp(name, "URI") != 0)
        return;
    mFoundURI = false;
    const std::string path = createPathFromURI();
    if (path.empty()) {
        Tando::Log(Tando::LogLevel::Warning, DOWNLOADER_TAG, "Refusing resource %s: not a plain file name",
                   mURI.c_str());
        // One bad name rejects the whole index: parsing goes on, but updateContent then fetches
        // none of the queued resources.
        mRejected = true;
        return;
    }
    // Two URIs with the same last component share one key, so the later URL replaces the earlier
    // and counts once.
    mQueue[path] = mURI;
    // The test follows the insertion, so with a limit of 3 the fourth distinct path rejects the
    // index.
    if (mQueue.size() > mLimits.maxResources) {
        Tando::Log(Tando::LogLevel::Warning, DOWNLOADER_TAG, "Refusing index %s: more than %zu resources",
                   mContentIndexURL.c_str(), mLimits.maxResources);
        mRejected = true;
    }
}

} // namespace DynamicContent
