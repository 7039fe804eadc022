#pragma once
// The analytics sink the game uses by default: events stay on this machine. Each event is
// appended as one JSON object a line to "analytics.jsonl" in the data folder (when one is set),
// with its time, the user identifier and properties and its session number, and is printed as
// "analytics: <event name>" on the trace channel. Events are dropped while collection is off.
//
// The dependency check runs on a worker thread of its own and reports there (in the browser
// build, which has no threads, it runs and reports within the call); it finds the SDK available
// unless the data folder cannot be written or a test set another result.
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/AnalyticsService.h"

namespace th {

class LocalAnalytics final : public AnalyticsService {
public:
    static LocalAnalytics& Get();
    ~LocalAnalytics() override;

    // Events then also go to <dir>/analytics.jsonl; empty keeps them in memory only.
    void SetDataDir(const std::string& dir);
    std::string filePath() const;
    // What the dependency check reports from now on (Available when never set).
    void SetCheckResult(DependencyStatus status);
    // Waits for a dependency check in progress to complete.
    void WaitForChecks();
    // Waits for checks, then forgets every setting and event (tests).
    void Reset();
    // A clock in seconds for session time-outs (tests); null uses the steady clock.
    void SetClock(std::function<double()> clock);

    struct Record {
        std::string name;
        std::string userId;
        int session = 0;
        EventParameters parameters;
    };
    std::vector<Record> events() const;
    int checksStarted() const;
    bool collectionEnabled() const;
    bool usesDefaultApp() const;
    std::string userId() const;
    std::string userProperty(const std::string& name) const;
    std::chrono::milliseconds sessionTimeout() const;

    // ---- AnalyticsService ----
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void UseDefaultApp() override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetUserId(const std::string& userId) override;
    void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) override;
    void LogEvent(const std::string& name) override;
    void LogEventWithParameters(const std::string& name,
                                const EventParameters& parameters) override;

private:
    LocalAnalytics() = default;
    DependencyStatus RunCheck() const;
    double Now() const;

    mutable std::mutex mutex_;
    std::thread worker_;
    std::string dataDir_;
    DependencyStatus checkResult_ = DependencyStatus::Available;
    int checksStarted_ = 0;
    bool defaultApp_ = false;
    bool collection_ = false;
    std::string userId_;
    std::map<std::string, std::string> properties_;
    std::chrono::milliseconds sessionTimeout_{std::chrono::minutes(30)};
    int session_ = 0;
    double lastEventAt_ = 0;
    std::function<double()> clock_;
    std::vector<Record> events_;
};

}  // namespace th
