#pragma once
// Web requests over libcurl. A request runs on a worker thread; the main loop sees it through
// its handle, whose isDone() turns true once everything is in, so a routine waits for it with
//   co_await WaitUntil{[&] { return request.isDone(); }};
// and reads the outcome on the main loop. Dropping the handle (or Abort) ends the transfer.
//
// Every address, redirects included, passes RequestAllowed (Url.h): HTTPS with certificate
// checks, plain HTTP to a loopback address only. Bodies are bounded (limits.maxBytes), and so
// are the time to connect, the whole request and a stalled transfer.
#include <any>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace th {

// How a request ended. ConnectionError: no answer (refused, reset, timed out, nothing sent
// back): worth trying again. ProtocolError: an answer with an error status, or a redirect to an
// address that is refused. DataProcessingError: the answer could not be taken (too big, not
// writable, not what the caller's check wants).
enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
const char* WebResultName(WebResult r);

struct WebLimits {
    std::size_t maxBytes = 1 << 20;  // of the body
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;  // the whole request
    long stallSeconds = 10;  // under a byte a second for this long ends it
    int maxRedirects = 3;
};

using WebFields = std::vector<std::pair<std::string, std::string>>;

struct WebRequestSpec {
    std::string url;
    bool post = false;
    WebFields form;     // a POST's fields (sent url-encoded)
    WebFields headers;  // extra request headers, "Name" and value
    // When set, the body goes to this file (written beside it as "<file>.part" and renamed
    // once complete; removed on any failure) and text() stays empty.
    std::string saveTo;
    WebLimits limits;
    // Runs on the worker after a complete 2xx body (for example to decode a picture) and may
    // leave a result in *payload; a non-empty return is the reason the body is refused.
    std::function<std::string(const std::string& body, std::any* payload)> onWorker;
};

class WebRequest {
public:
    WebRequest() = default;
    static WebRequest Send(WebRequestSpec spec);
    // Shorthands.
    static WebRequest Get(const std::string& url, WebLimits limits = {});
    static WebRequest Post(const std::string& url, WebFields form, WebFields headers,
                           WebLimits limits = {});

    ~WebRequest();
    WebRequest(WebRequest&&) noexcept;
    WebRequest& operator=(WebRequest&&) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool valid() const { return static_cast<bool>(s_); }
    bool isDone() const;
    // The outcome (InProgress until done).
    WebResult result() const;
    const std::string& error() const;  // "" on success
    long responseCode() const;         // 0 without an answer
    const std::string& text() const;   // the body, unless saved to a file
    const std::any& payload() const;   // what onWorker left
    const std::string& url() const;    // the address asked for
    void Abort();

    // Waits (at most `timeout`) until some request completes; true when one did. For test
    // loops that drive frames while a request is out, instead of sleeping.
    static bool WaitForAnyCompletion(std::chrono::milliseconds timeout);
    // Requests still out (queued or running).
    static int InFlight();

    struct State;

private:
    std::shared_ptr<State> s_;
};

}  // namespace th
