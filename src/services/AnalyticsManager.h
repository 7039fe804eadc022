#pragma once
// A thin wrapper over the analytics service: started by the ad controller's set-up (so it runs
// only where adverts run too) when the device has more than 2048 MB and is online, with a fixed
// user identity and a 30-minute session time-out; it forwards named events once started and
// drops them before. Game code logs through the static entry points:
//
//   AnalyticsManager::LogEvent(AnalyticsEvents::LevelStarted(mode));
//
// The service's dependency check completes on a worker thread, which sets up the service and
// then the started flag; the flags are the only state it shares with the main loop. The outcome
// is written to the engine's log on the main loop, at the next Update.
#include <atomic>
#include <memory>
#include <string>

#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Registry.h"

namespace th {

class AnalyticsManager : public Component {
public:
    static Handle<AnalyticsManager> Instance;
    // The wrapper; when none is known yet, the first one in the scene, whose object then
    // survives loads. Null when there is none.
    static AnalyticsManager* instance();

    static constexpr const char* kUserId = "zlsm_szon_895";  // the same for every installation
    static constexpr const char* kSignUpMethod = "Google";
    static constexpr int kSessionTimeoutMinutes = 30;

    // The status the dependency check reported (UnavailableOther until it did).
    DependencyStatus dependencyStatus() const { return shared_->dependencyStatus; }
    bool analyticsInitialized() const { return shared_->analyticsInitialized; }

    // Starts the service when the device is capable and online; otherwise nothing this run.
    void Init();
    // When started: sends an event named `log` and writes `log` to the engine's log.
    static void LogEvent(const std::string& log);
    // When started: sends an event named `s`; no log line.
    static void LogClick(const std::string& s);
    static bool analyticsSupported();  // more than 2048 MB of system memory
    static bool internetAvailable();

    void Update() override;

    static void Reflect(Fields<AnalyticsManager>& f);

private:
    struct Shared {
        std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::UnavailableOther};
        std::atomic<bool> analyticsInitialized{false};
        std::atomic<bool> checkCompleted{false};
    };
    // Runs on the worker thread: the service calls, then the flag.
    static void InitializeAnalytics(AnalyticsService& service, Shared& shared);

    void LogEventOp(std::string log) { LogEvent(log); }
    void LogClickOp(std::string s) { LogClick(s); }

    // Shared with the worker, which may outlive this component.
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    bool outcomeLogged_ = false;
};

}  // namespace th
