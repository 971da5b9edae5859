#include "MacDynamicContentLib/CachedConnection.h"

#include "MacDynamicContentLib/ContentDownloader.h"
#include "TandoAppFramework/Base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace DynamicContent {

namespace {

const char* const TAG = "ContentUpdate";

struct Transfer {
    int fd;
    size_t received;
    size_t cap;
    bool tooLarge;
    bool writeFailed;
    std::string* body; // also kept in memory when set
    const std::atomic<bool>* cancel;
};

size_t OnData(char* data, size_t size, size_t count, void* user)
{
    Transfer* transfer = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n > transfer->cap - transfer->received) {
        transfer->tooLarge = true;
        return 0; // any short count aborts the transfer
    }
    size_t done = 0;
    while (done < n) {
        const ssize_t written = write(transfer->fd, data + done, n - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            transfer->writeFailed = true;
            return 0;
        }
        done += static_cast<size_t>(written);
    }
    if (transfer->body != nullptr)
        transfer->body->append(data, n);
    transfer->received += n;
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const Transfer* transfer = static_cast<const Transfer*>(user);
    return transfer->cancel != nullptr && transfer->cancel->load() ? 1 : 0;
}

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

CachedConnection::CachedConnection(const std::string& url, const std::string& cachePath, bool isContents,
                                   ContentDownloader* delegate, const DownloadLimits& limits)
    : mDelegate(delegate),
      mCachePath(cachePath),
      mRequest(url),
      mContents(isContents),
      mFresh(false),
      mStatus(0),
      mLimits(limits)
{
}

void CachedConnection::makeSynchronousRequest()
{
    std::string body;
    if (Fetch(mContents ? &body : nullptr)) {
        mFresh = true;
        if (mDelegate != nullptr)
            mDelegate->connectionDidFinish(this, body);
    } else if (mDelegate != nullptr) {
        mDelegate->connectionDidFail(this);
    }
}

bool CachedConnection::Fetch(std::string* body)
{
    InitCurlOnce();
    std::string partial = mCachePath + ".partXXXXXX";
    const int fd = mkstemp(partial.data());
    if (fd < 0) {
        Tando::Log(Tando::LogLevel::Debug, TAG, "cannot create %s: %s", partial.c_str(), std::strerror(errno));
        return false;
    }

    Transfer transfer{
        fd, 0, mContents ? mLimits.maxIndexBytes : mLimits.maxResourceBytes, false, false, body, mLimits.cancel};
    CURL* curl = curl_easy_init();
    CURLcode result = CURLE_FAILED_INIT;
    if (curl != nullptr) {
        curl_easy_setopt(curl, CURLOPT_URL, mRequest.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, mLimits.maxRedirects);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, mLimits.timeoutSeconds);
        // Too slow for the whole time-out ends the request, however long a
        // large body takes while it keeps arriving.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, mLimits.minBytesPerSecond > 0 ? mLimits.minBytesPerSecond : 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, mLimits.timeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.cap));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Zindle");
        result = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &mStatus);
        curl_easy_cleanup(curl);
    }

    bool ok = result == CURLE_OK && mStatus > 0 && mStatus < 400 && !transfer.tooLarge && !transfer.writeFailed;
    if (!ok) {
        Tando::Log(Tando::LogLevel::Debug, TAG, "GET %s failed: %s, status %ld%s", mRequest.c_str(),
                   curl_easy_strerror(result), mStatus, transfer.tooLarge ? ", body too large" : "");
    }
    // The file replaces the old one only when it is complete on disk.
    if (ok && fsync(fd) != 0)
        ok = false;
    if (close(fd) != 0)
        ok = false;
    if (ok && rename(partial.c_str(), mCachePath.c_str()) != 0)
        ok = false;
    if (!ok)
        unlink(partial.c_str());
    return ok;
}

} // namespace DynamicContent
