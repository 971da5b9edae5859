/*
 * Performs one HTTP GET through a libcurl opened at run time and puts the body at the cache path.
 * makeSynchronousRequest calls Fetch, which blocks in curl while OnData streams each chunk to a
 * temporary file and OnProgress polls the cancel flag; both work on one Transfer on Fetch's stack.
 * Only after the transfer, status, sync and close have all succeeded is the temporary file renamed
 * over the target. The delegate then hears the outcome on the same thread, before the call
 * returns.
 */
#include "MacDynamicContentLib/CachedConnection.h"

#include "MacDynamicContentLib/ContentDownloader.h"
#include "TandoAppFramework/Base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace DynamicContent {

namespace {

const char* const TAG = "ContentUpdate";

// State shared by Fetch and its two curl callbacks. received never exceeds cap, which the size
// test in OnData relies on.
struct Transfer {
    int fd;
    size_t received;
    size_t cap;
    bool tooLarge;
    bool writeFailed;
    std::string* body; // also kept in memory when set
    const std::atomic<bool>* cancel;
};

// Curl's write callback. It returns n only when the whole chunk is on file, since any other value
// makes curl end the transfer with an error.
size_t OnData(char* data, size_t size, size_t count, void* user)
{
    Transfer* transfer = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Comparing with the room left avoids overflow in a sum. With cap 1000 and received 900, a
    // chunk of 100 still fits, while 101 is refused before any of it is written.
    if (n > transfer->cap - transfer->received) {
        transfer->tooLarge = true;
        return 0; // any short count aborts the transfer
    }
    size_t done = 0;
    // write may take only part of the chunk, so the loop continues from done; an interrupted call
    // is simply repeated.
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

// A non-zero return makes curl abort, which is how a stop request from another thread ends a
// transfer that is waiting for data.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const Transfer* transfer = static_cast<const Transfer*>(user);
    return transfer->cancel != nullptr && transfer->cancel->load() ? 1 : 0;
}

// libcurl and the libraries it needs are opened at the first request, not
// when the program starts: loading them cost every launch tens of
// milliseconds before the first frame, for a check that runs after loading.
struct CurlLibrary {
    CURLcode (*globalInit)(long flags) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL* curl, CURLoption option, ...) = nullptr;
    CURLcode (*easyPerform)(CURL* curl) = nullptr;
    CURLcode (*easyGetinfo)(CURL* curl, CURLINFO info, ...) = nullptr;
    void (*easyCleanup)(CURL* curl) = nullptr;
    const char* (*easyStrerror)(CURLcode code) = nullptr;
    bool ready = false;
};

// Function is deduced from the member passed as out, so each pointer gets its exact type from the
// CurlLibrary declaration.
template <typename Function>
bool Resolve(void* handle, const char* name, Function*& out)
{
    out = reinterpret_cast<Function*>(dlsym(handle, name));
    return out != nullptr;
}

// Opened once, and kept open: the transfers of every later request use it.
const CurlLibrary& Curl()
{
    // The static initialiser runs once, even with several threads calling. A failure is kept as
    // well: ready stays false and later requests do not try again.
    static const CurlLibrary library = [] {
        CurlLibrary curl;
        void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            Tando::Log(Tando::LogLevel::Warning, TAG, "cannot open libcurl: %s", dlerror());
            return curl;
        }
        const bool all = Resolve(handle, "curl_global_init", curl.globalInit) &&
                         Resolve(handle, "curl_easy_init", curl.easyInit) &&
                         Resolve(handle, "curl_easy_setopt", curl.easySetopt) &&
                         Resolve(handle, "curl_easy_perform", curl.easyPerform) &&
                         Resolve(handle, "curl_easy_getinfo", curl.easyGetinfo) &&
                         Resolve(handle, "curl_easy_cleanup", curl.easyCleanup) &&
                         Resolve(handle, "curl_easy_strerror", curl.easyStrerror);
        // The chain above stops at the first missing name, so dlerror still describes that one.
        if (!all) {
            Tando::Log(Tando::LogLevel::Warning, TAG, "libcurl lacks a function: %s", dlerror());
            return curl;
        }
        // Global initialisation happens here, before any caller can get a library marked ready and
        // call easyInit.
        curl.ready = curl.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return curl;
    }();
    return library;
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

// mFresh is set before the delegate is told, because connectionDidFinish checks isFresh before it
// parses. Only an index is also collected in memory; for a resource the delegate gets an empty
// string.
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
    const CurlLibrary& lib = Curl();
    // The temporary name extends the target path, so both are in one folder and the final rename
    // replaces the target in a single step.
    std::string partial = mCachePath + ".partXXXXXX";
    // mkstemp writes the chosen name over the X characters in partial, which is the name that
    // rename and unlink use later.
    const int fd = mkstemp(partial.data());
    if (fd < 0) {
        Tando::Log(Tando::LogLevel::Debug, TAG, "cannot create %s: %s", partial.c_str(), std::strerror(errno));
        return false;
    }

    Transfer transfer{
        fd, 0, mContents ? mLimits.maxIndexBytes : mLimits.maxResourceBytes, false, false, body, mLimits.cancel};
    CURL* curl = lib.ready ? lib.easyInit() : nullptr;
    // Starting from a failure code lets a missing library or handle take the same failure path as
    // a broken transfer.
    CURLcode result = CURLE_FAILED_INIT;
    if (curl != nullptr) {
        auto set = lib.easySetopt;
        set(curl, CURLOPT_URL, mRequest.c_str());
        set(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        set(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(curl, CURLOPT_FOLLOWLOCATION, 1L);
        set(curl, CURLOPT_MAXREDIRS, mLimits.maxRedirects);
        set(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        set(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        set(curl, CURLOPT_NOSIGNAL, 1L);
        set(curl, CURLOPT_CONNECTTIMEOUT, mLimits.timeoutSeconds);
        // Too slow for the whole time-out ends the request, however long a
        // large body takes while it keeps arriving.
        set(curl, CURLOPT_LOW_SPEED_LIMIT, mLimits.minBytesPerSecond > 0 ? mLimits.minBytesPerSecond : 1L);
        set(curl, CURLOPT_LOW_SPEED_TIME, mLimits.timeoutSeconds);
        set(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.cap));
        set(curl, CURLOPT_WRITEFUNCTION, OnData);
        set(curl, CURLOPT_WRITEDATA, &transfer);
        set(curl, CURLOPT_NOPROGRESS, 0L);
        set(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        set(curl, CURLOPT_XFERINFODATA, &transfer);
        set(curl, CURLOPT_USERAGENT, "Zindle");
        result = lib.easyPerform(curl);
        // The status must be read before easyCleanup frees the handle. It stays 0 when no answer
        // came.
        lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &mStatus);
        lib.easyCleanup(curl);
    }

    // Curl reports CURLE_OK for a 404 too, since the body did arrive, so the status is tested
    // separately; that error page goes no further than the temporary file.
    bool ok = result == CURLE_OK && mStatus > 0 && mStatus < 400 && !transfer.tooLarge && !transfer.writeFailed;
    if (!ok) {
        Tando::Log(Tando::LogLevel::Debug, TAG, "GET %s failed: %s, status %ld%s", mRequest.c_str(),
                   lib.ready ? lib.easyStrerror(result) : "no libcurl", mStatus,
                   transfer.tooLarge ? ", body too large" : "");
    }
    // The file replaces the old one only when it is complete on disk.
    if (ok && fsync(fd) != 0)
        ok = false;
    // The descriptor is closed on success and failure alike, and a close error still prevents the
    // rename.
    if (close(fd) != 0)
        ok = false;
    if (ok && rename(partial.c_str(), mCachePath.c_str()) != 0)
        ok = false;
    // Any failure removes the temporary file and leaves an earlier file at mCachePath as it was.
    if (!ok)
        unlink(partial.c_str());
    return ok;
}

} // namespace DynamicContent
