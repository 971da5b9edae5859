/*
 * Plays the far end of a download. One catch-all handler looks each requested path up in a table
 * that a test can change while the server runs. The test thread fills the table and reads hit
 * counts, httplib's threads read it in Answer, and one mutex covers both maps. Answer copies the
 * route and releases the lock before building the response, so a slow answer doesn't hold up the
 * test. Stalled, cut, chunked and paced bodies come from callbacks that run after Answer has
 * returned.
 */
#pragma once

// A small HTTP server for download tests, bound to 127.0.0.1 on a free port
// and stopped with the object. Each path answers one way: a body with a
// status, a redirect, a stall (headers, then no byte), a truncated body, a
// chunked body, or a paced body (a few bytes at a time with pauses). Every
// answer loop is bounded in time.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace TandoTest {

class LocalHttpServer {
public:
    LocalHttpServer()
    {
        // The pattern matches every path, so routes can be added or replaced after the server has
        // started without touching httplib's own handler list.
        mServer.Get(
            ".*", [this](const httplib::Request& request, httplib::Response& response) { Answer(request, response); });
        // Binding happens here rather than in the thread so that the port is known, and Url
        // usable, as soon as the constructor returns.
        mPort = mServer.bind_to_any_port("127.0.0.1");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        // Waits for the accept loop, at most 500 turns of 2 ms or about a second, so that an
        // object destroyed right away has a running server to stop.
        for (int i = 0; i < 500 && !mServer.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~LocalHttpServer()
    {
        // The flag must go up before the join: the listening thread finishes only after its
        // running answers do, and stalled or paced ones leave their loops early when they see it.
        // The join then ensures that no callback uses this object's members after they are
        // destroyed.
        mStopping = true;
        mServer.stop();
        mThread.join();
    }

    // The handler and the thread hold this object's address, so it can't be copied.
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // The path is appended straight after the port, so it needs its leading slash, and it must
    // equal the registered path for the lookup to succeed.
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }

    void Serve(const std::string& path, const std::string& body, int status = 200) { Set(path, {BODY, body, status}); }
    void Redirect(const std::string& path, const std::string& location) { Set(path, {REDIRECT, location, 302}); }
    void Stall(const std::string& path) { Set(path, {STALL, "", 200}); }
    // Declares the body's full length but sends only its first half.
    void Truncate(const std::string& path, const std::string& body) { Set(path, {TRUNCATE, body, 200}); }
    // Sends the body without a declared length.
    void Chunked(const std::string& path, const std::string& body) { Set(path, {CHUNKED, body, 200}); }
    // Sends the body step bytes at a time, one step every interval.
    void Paced(const std::string& path, const std::string& body, size_t step, std::chrono::milliseconds interval)
    {
        Set(path, {PACED, body, 200, step, interval});
    }
    void Forget(const std::string& path)
    {
        // Later requests for the path get 404. An answer under way keeps its own copy of the
        // route, and the hit count stays.
        std::lock_guard<std::mutex> guard(mLock);
        mRoutes.erase(path);
    }

    int Hits(const std::string& path)
    {
        std::lock_guard<std::mutex> guard(mLock);
        // Indexing gives 0 for a path not requested yet, adding an entry for it. Requests that
        // ended in 404 for lack of a route are counted too.
        return mHits[path];
    }

private:
    enum Kind { BODY, REDIRECT, STALL, TRUNCATE, CHUNKED, PACED };
    // The setters fill this by position, so the order of the fields matters. The text is the body
    // or, for a redirect, the target; step and interval are used by paced answers alone.
    struct Route {
        Kind kind;
        std::string text;
        int status;
        size_t step = 0;
        std::chrono::milliseconds interval{0};
    };

    void Set(const std::string& path, const Route& route)
    {
        std::lock_guard<std::mutex> guard(mLock);
        mRoutes[path] = route;
    }

    void Answer(const httplib::Request& request, httplib::Response& response)
    {
        Route route{BODY, "", 404};
        {
            // Held just for the count and the copy. Holding it through the switch would be no help
            // to the callbacks, which run later.
            std::lock_guard<std::mutex> guard(mLock);
            ++mHits[request.path];
            const auto it = mRoutes.find(request.path);
            if (it == mRoutes.end()) {
                response.status = 404;
                return;
            }
            route = it->second;
        }
        switch (route.kind) {
        case BODY:
            response.status = route.status;
            response.set_content(route.text, "application/octet-stream");
            break;
        case REDIRECT: response.set_redirect(route.text, route.status); break;
        case STALL:
            // Returning false without writing ends the connection with no body byte sent. The loop
            // looks every 20 ms for a stop, a client that has left, or the 10 second limit.
            response.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                const auto start = std::chrono::steady_clock::now();
                while (!mStopping && sink.is_writable() &&
                       std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return false;
            });
            break;
        case TRUNCATE: {
            // The callback outlives the local route, so it captures its own copy of the body.
            const std::string body = route.text;
            response.set_content_provider(body.size(), "application/octet-stream",
                                          [body](size_t, size_t, httplib::DataSink& sink) {
                                              // Integer division rounds down: of a 5-byte body 2
                                              // bytes go out while the header promises 5, and
                                              // returning false then drops the connection.
                                              sink.write(body.data(), body.size() / 2);
                                              return false;
                                          });
            break;
        }
        case CHUNKED: {
            const std::string body = route.text;
            response.set_chunked_content_provider("application/octet-stream", [body](size_t, httplib::DataSink& sink) {
                // A body of 10000 bytes goes out as 4096, 4096 and 1808. The call to done
                // afterwards writes the end mark that tells the client the body is complete.
                for (size_t at = 0; at < body.size(); at += 4096)
                    sink.write(body.data() + at, std::min<size_t>(4096, body.size() - at));
                sink.done();
                return true;
            });
            break;
        }
        case PACED: {
            const std::string body = route.text;
            // A step of 0 is raised to 1, since writing nothing would leave the offset where it
            // was and the answer would never finish.
            const size_t step = std::max<size_t>(route.step, 1);
            const auto interval = route.interval;
            // httplib calls this again with the advanced offset until the declared length is sent.
            // With 10 bytes and a step of 4 the offsets are 0, 4 and 8 and the writes 4, 4 and 2
            // bytes, with a pause before each, the first included.
            response.set_content_provider(body.size(), "application/octet-stream",
                                          [this, body, step, interval](size_t offset, size_t, httplib::DataSink& sink) {
                                              const auto start = std::chrono::steady_clock::now();
                                              while (!mStopping && std::chrono::steady_clock::now() - start < interval)
                                                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                              if (mStopping)
                                                  return false;
                                              return sink.write(body.data() + offset,
                                                                std::min(step, body.size() - offset));
                                          });
            break;
        }
        }
    }

    httplib::Server mServer;
    int mPort = 0;
    std::thread mThread;
    // Atomic because the callbacks read it without taking the lock.
    std::atomic<bool> mStopping{false};
    std::mutex mLock;
    std::map<std::string, Route> mRoutes;
    std::map<std::string, int> mHits;
};

} // namespace TandoTest
