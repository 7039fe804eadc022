#pragma once
// The one way the game shows adverts. It lives on an app-wide object that survives scene loads
// and is reached through AdsController::Instance:
//
//   if (AdsController* ads = AdsController::Instance.get()) ads->ShowInterstitialAd();
//
// When it first runs, online and with more than 1500 MB of memory, it starts the ad network; once
// the network is up, a set-up routine warms the web view, brings up the banner, the medium
// rectangle, the interstitial and the rewarded video one per frame, and finally starts analytics.
// Full-screen kinds are kept loaded: a failed load is retried after 2^min(6, n) seconds of game
// time (n failures in a row), a display failure or a close reloads at once. A paid-out rewarded
// video grants the rewards this controller owns and raises the shared reward event.
//
// Every call into the controller prints "ad: <operation> [<argument>]" on the trace channel.
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/engine/Registry.h"
#include "services/UserEarnedReward.h"

namespace th {

class AdsController : public Component {
public:
    static Handle<AdsController> Instance;

    // Configuration of the scene object; the defaults are placeholders.
    std::string SdkKey = "YOUR_SDK_KEY";
    std::string InterstitialAdUnitId = "YOUR_INTERSTITIAL_AD_UNIT_ID";
    std::string RewardedAdUnitId = "YOUR_REWARDED_AD_UNIT_ID";
    std::string RewardedInterstitialAdUnitId = "YOUR_REWARDED_INTERSTITIAL_AD_UNIT_ID";
    std::string BannerAdUnitId = "YOUR_BANNER_AD_UNIT_ID";
    std::string MRecAdUnitId = "YOUR_MREC_AD_UNIT_ID";

    bool isBannerShowing = false;  // as recorded by the toggle operations only
    bool isMRecShowing = false;
    int interstitialRetryAttempt = 0;  // failed loads in a row; 0 after a load
    int rewardedRetryAttempt = 0;
    int rewardedInterstitialRetryAttempt = 0;

    Event<> OnUserEarnedRewardEvent;  // raised after every rewarded-video reward
    UserEarnedReward* OnUserEarnedReward = &UserEarnedReward::Asset();
    std::string RewardInfo;  // the reward-information string of the video being shown

    Handle<GameObject> noadspanel;
    Handle<GameObject> internetNotAvailable;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowInterstitialAd();
    void LoadInterstitial();
    void ShowRewardedVideoAd(std::string reward_info);
    // True when ShowRewardedVideoAd would show a video now: online, and one is loaded.
    bool RewardedVideoReady() const;
    void LoadRewardedAd();
    void ShowRewardedInterstitialAd();
    void LoadRewardedInterstitialAd();
    void ShowBanner();
    void HideBanner();
    void ShowMediumRect();
    void HideMediumRect();
    void ToggleBannerVisibility();
    void ToggleMRecVisibility();
    bool AdsCompability() const;

    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeRewardedInterstitialAds();
    void InitializeBannerAds();
    void InitializeMRecAds();

    // The controller's own grants for RewardInfo, then the reward event.
    void GiveReward();

    // Seconds before the next load after `attempt` failed loads in a row: 2^min(6, attempt).
    static float RetryDelaySeconds(int attempt);

    static void Reflect(Fields<AdsController>& f);

private:
    Routine InitializeFullScreenAds();
    void Subscribe(AdKind kind);
    void Unsubscribe();

    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed(const AdError& e);
    void OnRewardedLoaded();
    void OnRewardedLoadFailed(const AdError& e);
    void OnRewardedReceivedReward();
    void OnRewardedInterstitialLoaded();
    void OnRewardedInterstitialLoadFailed(const AdError& e);

    template <class E, class F>
    void Listen(E& event, F fn) {
        int id = event.AddListener(std::move(fn));
        unsubscribe_.push_back([&event, id] { event.RemoveListener(id); });
    }

    std::vector<std::function<void()>> unsubscribe_;  // one per listener added
    bool subscribed_[kAdKindCount] = {};
};

}  // namespace th
