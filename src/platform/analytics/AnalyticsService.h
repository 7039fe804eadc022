#pragma once
// The analytics SDK as the game calls it: a dependency check that completes on a worker thread,
// the default app instance, the collection switch, a user property and the user identifier, the
// session time-out and named events. Every call is safe from any thread.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace th {

// An event's parameters, by name, each value as text.
using EventParameters = std::vector<std::pair<std::string, std::string>>;

// What the dependency check found. UnavailableOther is an unavailable SDK whose reason is not
// known (what a check that has not run yet counts as).
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> ParseDependencyStatus(const std::string& name);

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // The service in use: the one installed, else the local sink.
    static AnalyticsService& Get();
    // Null puts the local sink back. Install before anything runs on the worker.
    static void Install(AnalyticsService* service);

    // The predefined user property naming how the user signed up.
    static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

    // Checks (and where it can, fixes) what the SDK needs; `done` runs on a worker thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // Takes the default app instance the SDK works for.
    virtual void UseDefaultApp() = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Inactivity after which the next event starts a new session.
    virtual void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    // A named event with parameters; a service that keeps none sends the name alone.
    virtual void LogEventWithParameters(const std::string& name,
                                        const EventParameters& parameters) {
        (void)parameters;
        LogEvent(name);
    }
};

}  // namespace th
