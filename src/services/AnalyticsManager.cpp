/*
 * Starts the analytics service asynchronously and lets events through once it is set up. Init
 * checks memory and connectivity, then hands the service a callback that configures it and raises
 * atomic flags in a shared block. Update polls those flags to log the outcome once, and the static
 * logging calls find the component through instance() and test the started flag before they send.
 */
#include "services/AnalyticsManager.h"

#include <chrono>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace th {

Handle<AnalyticsManager> AnalyticsManager::Instance;

AnalyticsManager* AnalyticsManager::instance() {
    if (!Instance && Engine::Exists()) {
        if (auto* found = Engine::Get().FindObjectOfType<AnalyticsManager>()) {
            Instance = Handle<AnalyticsManager>(found);
            Engine::Get().DontDestroyOnLoad(found->gameObject());
        }
    }
    return Instance.get();
}

bool AnalyticsManager::analyticsSupported() {
    // Strictly more: a device that reports exactly 2048 MB does not qualify.
    return Device::SystemMemoryMB() > 2048;
}

bool AnalyticsManager::internetAvailable() {
    return Device::InternetReachable();
}

void AnalyticsManager::Init() {
    if (!analyticsSupported() || !internetAvailable()) return;
    AnalyticsService* service = &AnalyticsService::Get();
    // The callback captures this pointer and not the component, so the flags stay alive for as
    // long as the callback does.
    std::shared_ptr<Shared> shared = shared_;
    // Runs on the service's worker thread.
    service->CheckAndFixDependenciesAsync([service, shared](DependencyStatus status) {
        shared->dependencyStatus = status;
        if (status == DependencyStatus::Available) {
            service->UseDefaultApp();
            InitializeAnalytics(*service, *shared);
        }
        // Set last, on success and failure alike: Update reads the other two values only after it
        // sees this flag, so it cannot report a half-finished check.
        shared->checkCompleted = true;
    });
}

void AnalyticsManager::InitializeAnalytics(AnalyticsService& service, Shared& shared) {
    service.SetAnalyticsCollectionEnabled(true);
    service.SetUserProperty(AnalyticsService::kUserPropertySignUpMethod, kSignUpMethod);
    service.SetUserId(kUserId);
    service.SetSessionTimeoutDuration(std::chrono::minutes(kSessionTimeoutMinutes));
    // Raised after the service calls, so no event goes out before the user id and session time-out
    // are set.
    shared.analyticsInitialized = true;
}

void AnalyticsManager::Update() {
    if (outcomeLogged_ || !shared_->checkCompleted) return;
    outcomeLogged_ = true;
    if (shared_->analyticsInitialized)
        Log::Info("Analytics initialized");
    else
        Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                   DependencyStatusName(shared_->dependencyStatus));
}

void AnalyticsManager::LogEvent(const std::string& log) {
    AnalyticsManager* a = instance();
    if (!a || !a->analyticsInitialized()) return;
    AnalyticsService::Get().LogEvent(log);
    Log::Info(log);
}

void AnalyticsManager::LogClick(const std::string& s) {
    AnalyticsManager* a = instance();
    if (!a || !a->analyticsInitialized()) return;
    AnalyticsService::Get().LogEvent(s);
}

void AnalyticsManager::Reflect(Fields<AnalyticsManager>& f) {
    f.op("Init", &AnalyticsManager::Init)
        .op("LogEvent", &AnalyticsManager::LogEventOp)
        .op("LogClick", &AnalyticsManager::LogClickOp);
}

}  // namespace th
