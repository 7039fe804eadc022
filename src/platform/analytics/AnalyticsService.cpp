/*
 * Holds the one process-wide pointer through which callers reach analytics, and maps dependency
 * statuses to text and back. Get falls back to the local sink, so callers need no null check. The
 * pointer is atomic but not owned: an installed service must outlive its use.
 */
#include "platform/analytics/AnalyticsService.h"

#include <array>
#include <atomic>

#include "platform/analytics/LocalAnalytics.h"

namespace th {

namespace {

std::atomic<AnalyticsService*> g_installed{nullptr};

// Indexed by the enum's value, so the order must match DependencyStatus: entry 2 is
// UnavailableMissing.
constexpr std::array<const char*, 6> kStatusNames = {"Available",
                                                     "UnavailableDisabled",
                                                     "UnavailableMissing",
                                                     "UnavailablePermission",
                                                     "UnavailableUpdateRequired",
                                                     "UnavailableOther"};

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    return kStatusNames[static_cast<size_t>(status)];
}

std::optional<DependencyStatus> ParseDependencyStatus(const std::string& name) {
    for (size_t i = 0; i < kStatusNames.size(); ++i)
        if (name == kStatusNames[i]) return static_cast<DependencyStatus>(i);
    return std::nullopt;
}

AnalyticsService& AnalyticsService::Get() {
    AnalyticsService* s = g_installed.load();
    return s ? *s : LocalAnalytics::Get();
}

void AnalyticsService::Install(AnalyticsService* service) {
    g_installed.store(service);
}

}  // namespace th
