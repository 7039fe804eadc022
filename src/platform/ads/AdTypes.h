#pragma once
// The vocabulary of the ad network: ad kinds, screen positions, error codes and the records its
// callbacks deliver. Kind and error names are what trace lines, log lines and the console use.
#include <optional>
#include <string>

namespace th {

enum class AdKind { Interstitial, Rewarded, RewardedInterstitial, Banner, MRec };
constexpr int kAdKindCount = 5;

// "interstitial", "rewarded", "rewarded-interstitial", "banner", "mrec".
const char* AdKindName(AdKind kind);
std::optional<AdKind> ParseAdKind(const std::string& name);
// Interstitials and both rewarded kinds cover the screen; banners and medium rectangles do not.
bool IsFullScreen(AdKind kind);

enum class AdPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    BottomLeft,
    BottomCenter,
    BottomRight
};
// "top-left", ... "bottom-right".
const char* AdPositionName(AdPosition position);

// Why a load or a display failed. Logged by name ("NoFill").
enum class AdErrorCode {
    Unspecified,
    NoFill,
    NetworkError,
    NetworkTimeout,
    NoNetwork,
    InvalidConfiguration,
    InternalError,
    AdAlreadyShowing,
    AdNotReady,
};
const char* AdErrorCodeName(AdErrorCode code);
std::optional<AdErrorCode> ParseAdErrorCode(const std::string& name);

// What every callback says about the advert it concerns.
struct AdInfo {
    std::string adUnitId;
    AdKind kind = AdKind::Interstitial;
    std::string networkName;
    double revenue = 0;  // paid for this impression, in dollars
};

struct AdError {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
};

// The reward a rewarded advert names; the game does not use it.
struct AdReward {
    std::string label;
    int amount = 0;
};

}  // namespace th
