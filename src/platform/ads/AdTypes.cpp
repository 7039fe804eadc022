/*
 * Converts ad enums to printable names and, for kinds and error codes, back again. Both directions
 * use the enum's value as the table index, so each table must keep the order of its enum in
 * AdTypes.h.
 */
#include "platform/ads/AdTypes.h"

#include <array>

namespace th {

namespace {

// Raising kAdKindCount without adding a name leaves a null entry here, which ParseAdKind would
// then compare with a string.
constexpr std::array<const char*, kAdKindCount> kKindNames = {
    "interstitial", "rewarded", "rewarded-interstitial", "banner", "mrec"};

constexpr std::array<const char*, 9> kErrorNames = {
    "Unspecified",          "NoFill",        "NetworkError",     "NetworkTimeout", "NoNetwork",
    "InvalidConfiguration", "InternalError", "AdAlreadyShowing", "AdNotReady"};

constexpr std::array<const char*, 7> kPositionNames = {
    "top-left",    "top-center",    "top-right",   "centered",
    "bottom-left", "bottom-center", "bottom-right"};

}  // namespace

// No range check: the value must be a declared enumerator.
const char* AdKindName(AdKind kind) {
    return kKindNames[static_cast<size_t>(kind)];
}

std::optional<AdKind> ParseAdKind(const std::string& name) {
    for (size_t i = 0; i < kKindNames.size(); ++i)
        if (name == kKindNames[i]) return static_cast<AdKind>(i);
    return std::nullopt;
}

bool IsFullScreen(AdKind kind) {
    return kind == AdKind::Interstitial || kind == AdKind::Rewarded ||
           kind == AdKind::RewardedInterstitial;
}

const char* AdPositionName(AdPosition position) {
    return kPositionNames[static_cast<size_t>(position)];
}

const char* AdErrorCodeName(AdErrorCode code) {
    return kErrorNames[static_cast<size_t>(code)];
}

// Matches exactly, including case: "NoFill" is found at index 1 and gives AdErrorCode::NoFill,
// while "nofill" gives nullopt.
std::optional<AdErrorCode> ParseAdErrorCode(const std::string& name) {
    for (size_t i = 0; i < kErrorNames.size(); ++i)
        if (name == kErrorNames[i]) return static_cast<AdErrorCode>(i);
    return std::nullopt;
}

}  // namespace th
