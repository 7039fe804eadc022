/*
 * Records analytics events in memory and, when a data folder is set, as lines of a JSON file, with
 * one mutex guarding the shared state. Public calls take the lock themselves; Now expects it to be
 * held already, while WaitForChecks must be called without it. An event passes the collection
 * switch, gets its session number, is stored, then written and traced. Collection starts off, so
 * it has to be enabled before the first event that should count. The dependency check probes the
 * same file the events go to, so its status tells whether they can be saved.
 */
#include "platform/analytics/LocalAnalytics.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/engine/Files.h"
#include "platform/engine/Trace.h"

namespace th {

namespace {

// "2024-05-01T12:34:56.789Z"
std::string UtcTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    // Seconds and milliseconds come from one clock reading, so they cannot disagree at a second's
    // edge: 1714566896789 ms since the epoch gives 12:34:56 and 789.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    char out[40];
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms));
    return out;
}

}  // namespace

LocalAnalytics& LocalAnalytics::Get() {
    static LocalAnalytics sink;
    return sink;
}

// Destroying a joinable std::thread ends the program, and the worker reads this object's members,
// so it has to finish first.
LocalAnalytics::~LocalAnalytics() {
    WaitForChecks();
}

// Applies to later events only: those already in memory are not written to the new folder.
void LocalAnalytics::SetDataDir(const std::string& dir) {
    std::lock_guard lock(mutex_);
    dataDir_ = dir;
}

std::string LocalAnalytics::filePath() const {
    std::lock_guard lock(mutex_);
    return dataDir_.empty() ? "" : dataDir_ + "/analytics.jsonl";
}

void LocalAnalytics::SetCheckResult(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    checkResult_ = status;
}

void LocalAnalytics::WaitForChecks() {
    std::thread t;
    {
        // The thread is moved out under the lock but joined outside it: RunCheck takes the same
        // mutex, so a join while holding it could wait forever. A check's `done` must not come
        // here either, as a thread cannot join itself.
        std::lock_guard lock(mutex_);
        t = std::move(worker_);
    }
    if (t.joinable()) t.join();
}

void LocalAnalytics::Reset() {
    WaitForChecks();
    std::lock_guard lock(mutex_);
    // Only the path is forgotten; lines already in the file stay there.
    dataDir_.clear();
    checkResult_ = DependencyStatus::Available;
    checksStarted_ = 0;
    defaultApp_ = false;
    collection_ = false;
    userId_.clear();
    properties_.clear();
    sessionTimeout_ = std::chrono::minutes(30);
    session_ = 0;
    lastEventAt_ = 0;
    clock_ = nullptr;
    events_.clear();
}

void LocalAnalytics::SetClock(std::function<double()> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

// Runs with mutex_ held, so an installed clock must not call back into this service: the mutex is
// not recursive. The steady clock keeps a change of the system time from splitting or stretching a
// session.
double LocalAnalytics::Now() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::vector<LocalAnalytics::Record> LocalAnalytics::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

int LocalAnalytics::checksStarted() const {
    std::lock_guard lock(mutex_);
    return checksStarted_;
}

bool LocalAnalytics::collectionEnabled() const {
    std::lock_guard lock(mutex_);
    return collection_;
}

bool LocalAnalytics::usesDefaultApp() const {
    std::lock_guard lock(mutex_);
    return defaultApp_;
}

std::string LocalAnalytics::userId() const {
    std::lock_guard lock(mutex_);
    return userId_;
}

std::string LocalAnalytics::userProperty(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = properties_.find(name);
    // A property never set reads the same as one set to empty text.
    return it == properties_.end() ? "" : it->second;
}

std::chrono::milliseconds LocalAnalytics::sessionTimeout() const {
    std::lock_guard lock(mutex_);
    return sessionTimeout_;
}

// ---- the service ----

DependencyStatus LocalAnalytics::RunCheck() const {
    DependencyStatus status;
    std::string dir;
    {
        // Copied under the lock, so that the file access below does not hold up other callers and
        // `done` can call the service freely.
        std::lock_guard lock(mutex_);
        status = checkResult_;
        dir = dataDir_;
    }
    // A set failure wins without touching the file; with no folder there is nothing to probe.
    if (status != DependencyStatus::Available || dir.empty()) return status;
    std::string why;
    // Appending no text tries the file as an event would, without adding a line.
    return AppendToRegularFile(dir + "/analytics.jsonl", "", &why)
               ? status
               : DependencyStatus::UnavailablePermission;
}

void LocalAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // One check at a time: a new request waits for the one before to complete.
    WaitForChecks();
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the check runs here, once the lock is free again (the
    // report calls back into the service).
    {
        std::lock_guard lock(mutex_);
        ++checksStarted_;
    }
    DependencyStatus status = RunCheck();
    if (done) done(status);
#else
    // RunCheck needs this lock, so the check cannot finish before worker_ is assigned. The wait
    // above empties worker_ first, because assigning over a joinable thread ends the program.
    std::lock_guard lock(mutex_);
    ++checksStarted_;
    worker_ = std::thread([this, done = std::move(done)] {
        DependencyStatus status = RunCheck();
        if (done) done(status);
    });
#endif
}

void LocalAnalytics::UseDefaultApp() {
    std::lock_guard lock(mutex_);
    defaultApp_ = true;
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collection_ = enabled;
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    properties_[name] = value;
}

void LocalAnalytics::SetUserId(const std::string& userId) {
    std::lock_guard lock(mutex_);
    userId_ = userId;
}

void LocalAnalytics::SetSessionTimeoutDuration(std::chrono::milliseconds timeout) {
    std::lock_guard lock(mutex_);
    sessionTimeout_ = timeout;
}

void LocalAnalytics::LogEvent(const std::string& name) {
    LogEventWithParameters(name, {});
}

void LocalAnalytics::LogEventWithParameters(const std::string& name,
                                            const EventParameters& parameters) {
    {
        std::lock_guard lock(mutex_);
        // A dropped event is not traced and leaves lastEventAt_ alone, so it does not keep a
        // session alive.
        if (!collection_) return;
        double now = Now();
        double timeout = std::chrono::duration<double>(sessionTimeout_).count();
        // The first event opens session 1. With the 30-minute time-out, events at 0 s, 1800 s and
        // 3601 s get sessions 1, 1 and 2: a gap of exactly the time-out still belongs to the old
        // session.
        if (session_ == 0 || now - lastEventAt_ > timeout) ++session_;
        lastEventAt_ = now;
        events_.push_back({name, userId_, session_, parameters});
        if (!dataDir_.empty()) {
            nlohmann::ordered_json line = {{"time", UtcTimestamp()},
                                           {"event", name},
                                           {"user_id", userId_},
                                           {"user_properties", properties_},
                                           {"session", session_}};
            if (!parameters.empty()) {
                nlohmann::ordered_json p = nlohmann::ordered_json::object();
                for (const auto& [k, v] : parameters)
                    p[k] = v;
                line["parameters"] = p;
            }
            // A FIFO or folder in the file's place is refused, never waited on; the event
            // stays in memory all the same.
            std::string why;
            AppendToRegularFile(dataDir_ + "/analytics.jsonl", line.dump() + '\n', &why);
        }
    }
    Trace::Emit("analytics", name);
}

}  // namespace th
