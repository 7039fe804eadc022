/*
 * An accept thread hands each connection, up to a limit, to its own worker thread, which reads one
 * request, records it, looks up its path and then answers or misbehaves. Test threads may add
 * routes and read the record meanwhile, so routes, requests and the worker list share one mutex.
 * Threads wait in polls of 20 ms and check the stop flag and the deadline between them, which is
 * what lets Stop join them. A path has to be set before the client asks for it, or the answer is
 * 404.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for tests: binds port 0 (the kernel picks one), answers each
// path from a table, records every request, and can misbehave on a path: close without an
// answer, stall (hold the connection and send nothing), redirect, or send a body bigger than it
// says it will. It stops with the object, or by itself after `lifetime`; every wait in it is
// bounded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace th::test {

class LoopbackServer {
public:
    enum class Behaviour { Answer, Close, Stall, Endless };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/octet-stream";
        std::vector<std::pair<std::string, std::string>> headers;
        Behaviour behaviour = Behaviour::Answer;
    };
    // One request as it was read. The path keeps its query string, and a header sent twice keeps
    // its last value.
    struct Request {
        std::string method, path, body;
        std::map<std::string, std::string> headers;  // names in lower case
        // The name must be given in lower case, since the stored names are lowered and the lookup
        // is exact.
        bool has(const std::string& name) const { return headers.count(name) > 0; }
    };

    explicit LoopbackServer(std::chrono::seconds lifetime = std::chrono::seconds(60))
        : deadline_(std::chrono::steady_clock::now() + lifetime) {
        // The socket listens before the thread starts, so a client can connect as soon as the
        // constructor returns; the backlog holds it until the loop accepts.
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        // Port 0 was only a request for a free port, so the real one is read back here for Url and
        // port.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Loop(); });
    }
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // The order matters: once the accept thread is joined no worker can be added, so the list
    // taken afterwards is complete. A second call finds nothing to join or close, so a test may
    // stop the server before the destructor does.
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        std::vector<std::thread> workers;
        {
            // The list is swapped out so that the joins run without the lock; a worker still needs
            // it to record its request, and joining under it would deadlock.
            std::lock_guard lock(m_);
            workers.swap(workers_);
        }
        for (auto& t : workers)
            t.join();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Replaces any earlier reply for the path. A request already looked up keeps its own copy.
    void Set(const std::string& path, Reply r) {
        std::lock_guard lock(m_);
        routes_[path] = std::move(r);
    }
    void Set(const std::string& path, int status, std::string body,
             std::string type = "application/octet-stream") {
        Reply r;
        r.status = status;
        r.body = std::move(body);
        r.contentType = std::move(type);
        Set(path, std::move(r));
    }
    void Misbehave(const std::string& path, Behaviour b) {
        Reply r;
        r.behaviour = b;
        Set(path, std::move(r));
    }
    void Redirect(const std::string& path, const std::string& location) {
        Reply r;
        r.status = 302;
        r.headers = {{"Location", location}};
        Set(path, std::move(r));
    }
    // Returns a copy, so callers can walk it without the lock while workers go on adding.
    std::vector<Request> requests() const {
        std::lock_guard lock(m_);
        return requests_;
    }
    // Compares the whole recorded path: a request for "/a?x=1" is not counted under "/a", though
    // it is answered by that route.
    int CountOf(const std::string& path) const {
        int n = 0;
        for (auto& r : requests())
            n += r.path == path;
        return n;
    }

private:
    bool Over() const { return stop_ || std::chrono::steady_clock::now() > deadline_; }

    void Loop() {
        while (!Over()) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::lock_guard lock(m_);
            // Finished workers stay in the list until Stop, so this caps the connections over the
            // server's whole life, not those open at once: after 64, further ones are closed
            // unanswered.
            if (workers_.size() >= 64) {
                ::close(c);
                continue;
            }
            workers_.emplace_back([this, c] { Serve(c); });
        }
    }

    // Reads what arrives within the time left (false when the peer went or time ran out).
    bool ReadSome(int c, std::string* in) {
        pollfd p{c, POLLIN, 0};
        if (Over() || ::poll(&p, 1, 20) < 0) return false;
        // A quiet poll is no failure: it returns true with nothing added, and the caller's loop
        // tries again until the deadline.
        if (!(p.revents & POLLIN)) return true;
        char buf[4096];
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) return false;
        in->append(buf, static_cast<size_t>(n));
        return true;
    }

    void Serve(int c) {
        std::string in;
        size_t end = std::string::npos;
        // The headers may come in several pieces, so reading goes on until the blank line that
        // ends them. A peer that leaves before then is not recorded.
        while ((end = in.find("\r\n\r\n")) == std::string::npos && in.size() < 65536)
            if (!ReadSome(c, &in)) return (void)::close(c);
        Request req;
        std::string head = in.substr(0, end);
        size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the method is "GET" and the path is
        // the 2 characters from 4, "/a".
        size_t sp1 = first.find(' '), sp2 = first.find(' ', sp1 + 1);
        req.method = first.substr(0, sp1);
        req.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (at < head.size()) {
            size_t e = head.find("\r\n", at);
            std::string line = head.substr(at, e == std::string::npos ? std::string::npos : e - at);
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& ch : name)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value[0] == ' ')
                    value.erase(0, 1);
                req.headers[name] = value;
            }
            if (e == std::string::npos) break;
            at = e + 2;
        }
        size_t length =
            req.headers.count("content-length") ? std::stoul(req.headers["content-length"]) : 0;
        // The last read may already hold part of the body; the rest is read up to the announced
        // length. If the peer stops early, or announces 1 MiB or more, the request is recorded
        // with what has arrived.
        req.body = in.substr(end + 4);
        while (req.body.size() < length && length < (1u << 20))
            if (!ReadSome(c, &req.body)) break;
        Reply r;
        bool known = false;
        {
            // Recorded before any answer goes out, so a client that has its reply will find its
            // request in the list. Paths that close or stall are recorded too.
            std::lock_guard lock(m_);
            requests_.push_back(req);
            std::string path = req.path.substr(0, req.path.find('?'));
            if (auto it = routes_.find(path); it != routes_.end()) {
                r = it->second;
                known = true;
            }
        }
        if (!known) {
            r.status = 404;
            r.body = "not here";
        }
        if (r.behaviour == Behaviour::Close) return (void)::close(c);
        if (r.behaviour == Behaviour::Stall) {
            // Reading and dropping input is how a stalled connection notices that the client has
            // hung up, which frees the worker before the deadline.
            std::string ignored;
            while (!Over() && ReadSome(c, &ignored)) {
            }
            return (void)::close(c);
        }
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " +
                          (r.status == 200   ? "OK"
                           : r.status == 302 ? "Found"
                           : r.status == 429 ? "Too Many Requests"
                                             : "Error") +
                          "\r\nContent-Type: " + r.contentType + "\r\nConnection: close\r\n";
        for (auto& [k, v] : r.headers)
            out += k + ": " + v + "\r\n";
        if (r.behaviour == Behaviour::Endless) {
            // Claims nothing about its length and sends until the peer gives up.
            out += "\r\n";
            Send(c, out);
            std::string chunk(65536, 'x');
            while (!Over() && Send(c, chunk)) {
            }
            return (void)::close(c);
        }
        out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n\r\n" + r.body;
        Send(c, out);
        ::close(c);
    }

    // Sends in as many pieces as the socket takes. False means that the peer went or time ran out
    // before the last byte.
    bool Send(int c, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size() && !Over()) {
            pollfd p{c, POLLOUT, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise
            // SIGPIPE and by default end the whole test process.
            ssize_t n = ::send(c, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return sent == data.size();
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    // Set before the thread starts and not changed afterwards, so it is read without the lock.
    std::chrono::steady_clock::time_point deadline_;
    std::thread thread_;
    mutable std::mutex m_;
    std::map<std::string, Reply> routes_;
    std::vector<Request> requests_;
    std::vector<std::thread> workers_;
};

}  // namespace th::test
