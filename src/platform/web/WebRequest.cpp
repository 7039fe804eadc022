/*
 * Runs HTTP requests on a few background threads and hands the outcome to the thread that holds
 * the request. Send wraps the spec in a shared State and queues it; a worker takes it, Run carries
 * out the transfer, and Loop then sets done. Until done is set the accessors return neutral
 * values, so the worker can fill the State without a lock. Handle and worker both own the State,
 * so either may let go first. Under Emscripten a second Workers class fails each request inside
 * Send instead.
 */
#include "platform/web/WebRequest.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "platform/web/Url.h"

namespace th {

const char* WebResultName(WebResult r) {
    switch (r) {
        case WebResult::InProgress:
            return "InProgress";
        case WebResult::Success:
            return "Success";
        case WebResult::ConnectionError:
            return "ConnectionError";
        case WebResult::ProtocolError:
            return "ProtocolError";
        case WebResult::DataProcessingError:
            return "DataProcessingError";
    }
    // Reached only by a value outside the enumerators above.
    return "?";
}

// Shared between a request's handle and its worker. The two atomics are the signals that cross
// threads: aborted towards the worker, done back from it.
struct WebRequest::State {
    WebRequestSpec spec;
    std::atomic<bool> aborted{false};
    std::atomic<bool> done{false};
    // Written by the worker before `done` turns true, read by the main loop after.
    WebResult result = WebResult::InProgress;
    std::string error;
    long code = 0;
    std::string body;
    std::any payload;
    // Transfer bookkeeping (worker only).
    std::size_t received = 0;
    // Tells a transfer stopped by the size limit from other write failures, which curl reports
    // with the same code.
    bool tooBig = false;
    // Set while a download goes to disk; body then stays empty.
    FILE* file = nullptr;
};

namespace {

#ifndef __EMSCRIPTEN__
constexpr int kWorkers = 4;

// The worker threads and their queue. They live until the program ends; at the end every
// transfer still out is aborted and the threads are joined.
class Workers {
public:
    // Runs before any worker thread exists, and its cleanup comes after the last one is joined,
    // since curl's global setup must enclose all use of it.
    Workers() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~Workers() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
            // Queued requests are marked as well because Loop empties the queue before it returns;
            // the mark makes it finish them without connecting.
            for (auto& s : queue_)
                s->aborted = true;
            for (auto* s : running_)
                s->aborted = true;
        }
        cv_.notify_all();
        for (auto& t : threads_)
            t.join();
        curl_global_cleanup();
    }

    void Add(std::shared_ptr<WebRequest::State> s) {
        {
            std::lock_guard lock(m_);
            // Starts a thread only when no existing one is free. With one idle thread, 0 >= 1
            // fails and it is reused; with that thread busy, 1 >= 1 starts a second, up to
            // kWorkers.
            if (threads_.size() < static_cast<size_t>(kWorkers) &&
                queue_.size() + running_.size() >= threads_.size())
                threads_.emplace_back([this] { Loop(); });
            queue_.push_back(std::move(s));
            ++inFlight_;
        }
        cv_.notify_one();
    }

    // Counts only completions after the call begins. A request that finished earlier does not end
    // the wait, so test isDone before waiting.
    bool WaitForCompletion(std::chrono::milliseconds timeout) {
        std::unique_lock lock(m_);
        long seen = completed_;
        return doneCv_.wait_for(lock, timeout, [&] { return completed_ != seen; });
    }
    int inFlight() {
        std::lock_guard lock(m_);
        return inFlight_;
    }

private:
    void Loop();

    std::mutex m_;
    std::condition_variable cv_, doneCv_;
    std::deque<std::shared_ptr<WebRequest::State>> queue_;
    // Raw pointers are enough: Loop holds a shared_ptr to the State until it has erased the entry.
    std::set<WebRequest::State*> running_;
    std::vector<std::thread> threads_;
    bool stop_ = false;
    long completed_ = 0;
    // Requests queued or running; it drops when a worker marks one done.
    int inFlight_ = 0;
};

Workers& W() {
    static Workers w;
    return w;
}

// Checks the running total because a server need not announce a size. With a limit of 1000 and 900
// received, a chunk of 100 is taken and one of 200 is refused whole.
size_t OnBody(char* data, size_t size, size_t n, void* user) {
    auto* s = static_cast<WebRequest::State*>(user);
    size_t bytes = size * n;
    if (s->received + bytes > s->spec.limits.maxBytes) {
        s->tooBig = true;
        return 0;  // ends the transfer with a write error
    }
    s->received += bytes;
    if (s->file) return std::fwrite(data, 1, bytes, s->file) == bytes ? bytes : 0;
    s->body.append(data, bytes);
    return bytes;
}

// A nonzero return makes curl end the transfer, so an abort takes effect at curl's next progress
// call, not at once.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<WebRequest::State*>(user)->aborted ? 1 : 0;
}

// Builds a form body with both sides percent-encoded: the field "a b" with value "c&d" becomes
// "a%20b=c%26d". The escaped strings belong to curl and go back through curl_free.
std::string Encode(CURL* curl, const WebFields& form) {
    std::string out;
    for (const auto& [k, v] : form) {
        char* ek = curl_easy_escape(curl, k.c_str(), static_cast<int>(k.size()));
        char* ev = curl_easy_escape(curl, v.c_str(), static_cast<int>(v.size()));
        if (!out.empty()) out += '&';
        out += std::string(ek ? ek : "") + "=" + (ev ? ev : "");
        curl_free(ek);
        curl_free(ev);
    }
    return out;
}

// Picks out the failures of the network or server link. Others, such as a failed certificate check
// or a write error, become DataProcessingError in Run.
bool IsConnectionError(CURLcode c) {
    switch (c) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return true;
        default:
            return false;
    }
}

// One transfer, following allowed redirects by hand. Runs on a worker.
void Run(WebRequest::State& s) {
    const WebRequestSpec& spec = s.spec;
    std::string why;
    // Comes before the file is opened, so a refused address leaves no ".part" file behind.
    if (!RequestAllowed(spec.url, &why)) {
        s.result = WebResult::ProtocolError;
        s.error = "refused address (" + why + ")";
        return;
    }
    std::string part;
    if (!spec.saveTo.empty()) {
        // The download gets its final name only after it has succeeded, so an unfinished one does
        // not replace a file already at saveTo.
        part = spec.saveTo + ".part";
        s.file = std::fopen(part.c_str(), "wb");
        if (!s.file) {
            s.result = WebResult::DataProcessingError;
            s.error = "cannot write " + spec.saveTo;
            return;
        }
    }
    CURL* curl = curl_easy_init();
    std::string url = spec.url;
    bool post = spec.post;
    std::string form;
    curl_slist* headers = nullptr;
    // In curl's header syntax "Name;" sends a header with no value, while "Name:" would remove it.
    for (const auto& [k, v] : spec.headers)
        headers = curl_slist_append(headers, (k + (v.empty() ? ";" : ": " + v)).c_str());
    CURLcode code = CURLE_OK;
    for (int hop = 0;; ++hop) {
        // The reset clears the options, so each hop sets them all again; the handle keeps its open
        // connections.
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Left to curl, redirects would bypass the RequestAllowed test made on every target below.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps curl from using signals for timeouts, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, spec.limits.connectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, spec.limits.timeoutMs);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, spec.limits.stallSeconds);
        // Turns away a response whose announced size is too large; OnBody covers those that
        // announce none.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(spec.limits.maxBytes));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &s);
        // Progress calls are off by default, and without them OnProgress would not see an abort.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &s);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "trailhead");
        if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        if (post) {
            form = Encode(curl, spec.form);
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // curl keeps this pointer without copying the text, so form is declared outside the
            // loop and outlives the transfer.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
        }
        s.received = 0;
        s.body.clear();
        if (s.file) std::rewind(s.file);
        code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &s.code);
        if (code != CURLE_OK || s.code < 300 || s.code >= 400) break;
        char* next = nullptr;
        // curl resolves a relative Location to a full address here. The string belongs to the
        // handle, hence the copy.
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next);
        std::string target = next ? next : "";
        if (target.empty()) break;  // a 3xx without a place to go: taken as it is
        // With maxRedirects at 2, hops 0 and 1 may each follow a redirect, and a third one at hop
        // 2 fails as 3 > 2.
        if (hop + 1 > spec.limits.maxRedirects) {
            s.result = WebResult::ProtocolError;
            s.error = "too many redirects";
            break;
        }
        // The prefix test covers a step from https down to http on a loopback host, which
        // RequestAllowed alone would permit.
        if (!RequestAllowed(target, &why) ||
            (url.rfind("https:", 0) == 0 && target.rfind("https:", 0) != 0)) {
            s.result = WebResult::ProtocolError;
            s.error = "redirect to a refused address";
            break;
        }
        url = target;
        // 307 and 308 ask for the same method and body again; after other redirects the request
        // goes on as a GET.
        if (s.code != 307 && s.code != 308) post = false;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    // A refused redirect has set its result already. Abort and size limit are tested before the
    // curl code because both also surface as curl errors, which would hide the real reason.
    if (s.result == WebResult::InProgress) {
        if (s.aborted) {
            s.result = WebResult::ConnectionError;
            s.error = "aborted";
        } else if (s.tooBig || code == CURLE_FILESIZE_EXCEEDED) {
            s.result = WebResult::DataProcessingError;
            s.error = "response larger than " + std::to_string(spec.limits.maxBytes) + " bytes";
        } else if (code != CURLE_OK) {
            s.result = IsConnectionError(code) ? WebResult::ConnectionError
                                               : WebResult::DataProcessingError;
            s.error = curl_easy_strerror(code);
        } else if (s.code >= 400) {
            s.result = WebResult::ProtocolError;
            s.error = "HTTP/1.1 " + std::to_string(s.code);
        } else if (s.code < 200 || s.code >= 300) {
            // A 3xx without a target ends up here.
            s.result = WebResult::ProtocolError;
            s.error = "unexpected status " + std::to_string(s.code);
        } else {
            s.result = WebResult::Success;
        }
    }
    if (s.result == WebResult::Success && spec.onWorker) {
        // An empty string means accepted; other text becomes the error. This runs before the
        // rename, so refused content does not reach saveTo.
        std::string refused = spec.onWorker(s.body, &s.payload);
        if (!refused.empty()) {
            s.result = WebResult::DataProcessingError;
            s.error = refused;
        }
    }
    std::error_code ec;
    if (!part.empty()) {
        if (s.result == WebResult::Success) std::filesystem::rename(part, spec.saveTo, ec);
        if (s.result != WebResult::Success || ec) {
            std::filesystem::remove(part, ec);
            // Still Success at this point means the rename failed.
            if (s.result == WebResult::Success) {
                s.result = WebResult::DataProcessingError;
                s.error = "cannot write " + spec.saveTo;
            }
        }
    }
}

#else
// The browser version has no libcurl and no worker threads: a request ends at once as a
// connection failure, so the promotion slots show what content authored for them.
class Workers {
public:
    // The request is finished before Send returns, so callers see isDone at once.
    void Add(const std::shared_ptr<WebRequest::State>& s) {
        s->result = WebResult::ConnectionError;
        s->error = "no web requests in the browser version";
        s->done = true;
    }
    bool WaitForCompletion(std::chrono::milliseconds) { return false; }
    int inFlight() { return 0; }
};

Workers& W() {
    static Workers w;
    return w;
}
#endif

}  // namespace

#ifndef __EMSCRIPTEN__
void Workers::Loop() {
    for (;;) {
        std::shared_ptr<WebRequest::State> s;
        {
            std::unique_lock lock(m_);
            cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            // The wait ends with an empty queue only when stopping, so requests still queued at
            // shutdown are finished first.
            if (queue_.empty()) return;
            s = std::move(queue_.front());
            queue_.pop_front();
            // Moved from queue to running under one lock, so the destructor finds every unfinished
            // request in one of the two.
            running_.insert(s.get());
        }
        if (s->aborted) {
            s->result = WebResult::ConnectionError;
            s->error = "aborted";
        } else {
            Run(*s);
        }
        {
            std::lock_guard lock(m_);
            running_.erase(s.get());
            // Set after the results are written, which makes them visible to a thread that sees
            // done. Sharing the lock with the count means a woken waiter finds both updated.
            s->done = true;
            ++completed_;
            --inFlight_;
        }
        doneCv_.notify_all();
    }
}

#endif

// The handle and the queue get the same State, so the request goes on independently of where the
// handle is moved.
WebRequest WebRequest::Send(WebRequestSpec spec) {
    WebRequest r;
    r.s_ = std::make_shared<State>();
    r.s_->spec = std::move(spec);
    W().Add(r.s_);
    return r;
}

WebRequest WebRequest::Get(const std::string& url, WebLimits limits) {
    WebRequestSpec spec;
    spec.url = url;
    spec.limits = limits;
    return Send(std::move(spec));
}

WebRequest WebRequest::Post(const std::string& url, WebFields form, WebFields headers,
                            WebLimits limits) {
    WebRequestSpec spec;
    spec.url = url;
    spec.post = true;
    spec.form = std::move(form);
    spec.headers = std::move(headers);
    spec.limits = limits;
    return Send(std::move(spec));
}

// Dropping the handle cancels an unfinished request, so keep it until isDone. The worker's own
// reference keeps the State alive meanwhile.
WebRequest::~WebRequest() {
    Abort();
}
// The source is left without a State: its destructor aborts nothing and its accessors return their
// defaults.
WebRequest::WebRequest(WebRequest&& o) noexcept : s_(std::move(o.s_)) {}
WebRequest& WebRequest::operator=(WebRequest&& o) noexcept {
    if (this != &o) {
        Abort();
        s_ = std::move(o.s_);
    }
    return *this;
}

bool WebRequest::isDone() const {
    return s_ && s_->done.load(std::memory_order_acquire);
}

namespace {
// Lasting objects for the accessors to refer to, since they return references even when there is
// no result.
const std::string kEmpty;
const std::any kNoPayload;
}  // namespace

WebResult WebRequest::result() const {
    return isDone() ? s_->result : WebResult::InProgress;
}
const std::string& WebRequest::error() const {
    return isDone() ? s_->error : kEmpty;
}
long WebRequest::responseCode() const {
    return isDone() ? s_->code : 0;
}
const std::string& WebRequest::text() const {
    return isDone() ? s_->body : kEmpty;
}
const std::any& WebRequest::payload() const {
    return isDone() ? s_->payload : kNoPayload;
}
const std::string& WebRequest::url() const {
    return s_ ? s_->spec.url : kEmpty;
}

void WebRequest::Abort() {
    // Only asks for a stop; done follows when the worker has wound up. A finished request keeps
    // its result.
    if (s_ && !s_->done) s_->aborted = true;
}

bool WebRequest::WaitForAnyCompletion(std::chrono::milliseconds timeout) {
    return W().WaitForCompletion(timeout);
}
int WebRequest::InFlight() {
    return W().inFlight();
}

}  // namespace th
