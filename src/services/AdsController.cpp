/*
 * Brings up the ad kinds one after another, keeps full-screen ads loaded and grants what a
 * rewarded ad earns. Start listens for the network's initialized event, whose handler runs a
 * coroutine that warms the webview and then sets up banner, MRec, interstitial and rewarded ads in
 * turn. Setting up a kind subscribes its callbacks, and for full-screen kinds these drive the
 * rest: a closed ad leads to the next load, a failed load to a retry after a growing delay.
 * ShowRewardedVideoAd stores the string that GiveReward later reads to choose the grant.
 */
#include "services/AdsController.h"

#include <algorithm>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Trace.h"
#include "platform/store/Prefs.h"
#include "services/AdRewardHooks.h"
#include "services/AnalyticsManager.h"
#include "services/WebviewWarmer.h"

namespace th {

Handle<AdsController> AdsController::Instance;

namespace {

// Called on entry, before the connection and readiness tests, so a trace line shows that an
// operation was asked for, not that the network was reached.
void Called(const std::string& operation) {
    Trace::Emit("ad", operation);
}

bool Online() {
    return Device::InternetReachable();
}

AdNetwork& Net() {
    return AdNetwork::Get();
}

// The coins go through the player's ledger (core), which holds the balance at the largest int.
void PayCoins(int amount) {
    if (AdRewardHooks::PayCoins) AdRewardHooks::PayCoins(amount);
}

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace

// ---- start ----

void AdsController::Awake() {
    // The first object to wake claims the handle; Start and OnDestroy compare against it to tell
    // the owner from later copies.
    if (!Instance) Instance = Handle<AdsController>(this);
    Engine::Get().DontDestroyOnLoad(gameObject());
}

void AdsController::Start() {
    // A later copy of the app-wide object stays alive but leaves the network to the first one:
    // a second start would subscribe every callback twice and pay every reward twice.
    if (Instance.get() != this) return;
    // The memory limit is exclusive: a device reporting exactly 1500 MB does not start the
    // network.
    if (!Online() || Device::SystemMemoryMB() <= 1500) return;
    // Listening comes before InitializeSdk so that the event cannot be missed, even if it is
    // raised during that call.
    Listen(Net().initialized, [this] { StartCoroutine(InitializeFullScreenAds()); });
    Net().SetSdkKey(SdkKey);
    Net().InitializeSdk();
}

void AdsController::OnDestroy() {
    // The handlers capture this object, so they have to be removed before it goes away.
    Unsubscribe();
    // A later copy being destroyed leaves the owner's handle in place.
    if (Instance.get() == this) Instance = nullptr;
}

// Runs as a coroutine so that the set-up is spread over time; the waits for the end of the frame
// keep the ad kinds from all being created in one go.
Routine AdsController::InitializeFullScreenAds() {
    co_await WaitForSeconds{1};
    // The warm-up runs on this object, which survives loads.
    StartCoroutine(WebviewWarmer::PreWarming());
    // Everything below depends on the warm-up reporting that it is complete; there is no time
    // limit on this wait, so neither the ads nor analytics start from here before it does.
    co_await WaitUntil{[] { return WebviewWarmer::IsOpertaionCompleted(); }};
    co_await EndOfFrame{};
    InitializeBannerAds();
    co_await EndOfFrame{};
    InitializeMRecAds();
    co_await EndOfFrame{};
    InitializeInterstitialAds();
    co_await EndOfFrame{};
    InitializeRewardedAds();
    co_await WaitForSeconds{1.3f};
    // Analytics is started last, after the ad kinds have been set up and a further pause.
    if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->Init();
}

bool AdsController::AdsCompability() const {
    // The same limit is written out in Start, so a change to one needs the other changed too.
    return Device::SystemMemoryMB() > 1500;
}

float AdsController::RetryDelaySeconds(int attempt) {
    // Doubles with each failure and levels off: attempt 1 gives 2 s, 2 gives 4 s, 3 gives 8 s, and
    // 6 or more gives 64 s. The clamp also keeps the shift count from going negative or past the
    // width of an int.
    return static_cast<float>(1 << std::clamp(attempt, 0, 6));
}

// ---- callbacks ----

void AdsController::Subscribe(AdKind kind) {
    // Subscribing twice would log and act twice on every callback.
    bool& done = subscribed_[static_cast<size_t>(kind)];
    if (done) return;
    done = true;

    AdCallbacks& cb = Net().callbacks(kind);
    // The text is captured by value because the handler outlives this call.
    auto logOnly = [this](Event<const std::string&, const AdInfo&>& event, std::string line) {
        Listen(event, [line](const std::string&, const AdInfo&) { Log::Info(line); });
    };
    auto errorLine = [](const std::string& head, const AdError& e) {
        Log::Info(head + AdErrorCodeName(e.code));
    };

    switch (kind) {
        case AdKind::Interstitial:
            Listen(cb.loaded,
                   [this](const std::string&, const AdInfo&) { OnInterstitialLoaded(); });
            Listen(cb.loadFailed,
                   [this](const std::string&, const AdError& e) { OnInterstitialLoadFailed(e); });
            // A failed display asks for a new ad at once, without the growing delay; that delay
            // applies only if the new load fails too.
            Listen(cb.displayFailed,
                   [this, errorLine](const std::string&, const AdError& e, const AdInfo&) {
                       errorLine("Interstitial failed to display with error code: ", e);
                       LoadInterstitial();
                   });
            // Loading starts as soon as the ad is closed, so that the next show has a chance of
            // finding one ready.
            Listen(cb.hidden, [this](const std::string&, const AdInfo&) {
                Log::Info("Interstitial dismissed");
                LoadInterstitial();
            });
            logOnly(cb.revenuePaid, "Interstitial revenue paid");
            break;
        case AdKind::Rewarded:
            Listen(cb.loaded, [this](const std::string&, const AdInfo&) { OnRewardedLoaded(); });
            Listen(cb.loadFailed,
                   [this](const std::string&, const AdError& e) { OnRewardedLoadFailed(e); });
            Listen(cb.displayFailed,
                   [this, errorLine](const std::string&, const AdError& e, const AdInfo&) {
                       errorLine("Rewarded ad failed to display with error code: ", e);
                       LoadRewardedAd();
                   });
            logOnly(cb.displayed, "Rewarded ad displayed");
            logOnly(cb.clicked, "Rewarded ad clicked");
            Listen(cb.hidden, [this](const std::string&, const AdInfo&) {
                Log::Info("Rewarded ad dismissed");
                LoadRewardedAd();
            });
            // The grant hangs on this event alone. The hidden handler only loads the next ad, so
            // closing an ad pays nothing by itself.
            Listen(cb.rewardReceived, [this](const std::string&, const AdReward&, const AdInfo&) {
                OnRewardedReceivedReward();
            });
            logOnly(cb.revenuePaid, "Rewarded ad revenue paid");
            break;
        case AdKind::RewardedInterstitial:
            Listen(cb.loaded,
                   [this](const std::string&, const AdInfo&) { OnRewardedInterstitialLoaded(); });
            Listen(cb.loadFailed, [this](const std::string&, const AdError& e) {
                OnRewardedInterstitialLoadFailed(e);
            });
            Listen(cb.displayFailed,
                   [this, errorLine](const std::string&, const AdError& e, const AdInfo&) {
                       errorLine("Rewarded interstitial ad failed to display with error code: ", e);
                       LoadRewardedInterstitialAd();
                   });
            logOnly(cb.displayed, "Rewarded interstitial ad displayed");
            logOnly(cb.clicked, "Rewarded interstitial ad clicked");
            Listen(cb.hidden, [this](const std::string&, const AdInfo&) {
                Log::Info("Rewarded interstitial ad dismissed");
                LoadRewardedInterstitialAd();
            });
            // This kind grants nothing and raises no event.
            Listen(cb.rewardReceived, [](const std::string&, const AdReward&, const AdInfo&) {
                Log::Info("Rewarded interstitial ad received reward");
            });
            logOnly(cb.revenuePaid, "Rewarded interstitial ad revenue paid");
            break;
        case AdKind::Banner:
        case AdKind::MRec: {
            // Load failures are only logged: the network refreshes these by itself.
            std::string name = kind == AdKind::Banner ? "Banner ad" : "MRec ad";
            logOnly(cb.loaded, name + " loaded");
            // The name is local to this case, so the handler keeps its own copy.
            Listen(cb.loadFailed, [name, errorLine](const std::string&, const AdError& e) {
                errorLine(name + " failed to load with error code: ", e);
            });
            logOnly(cb.clicked, name + " clicked");
            logOnly(cb.revenuePaid, name + " revenue paid");
            break;
        }
    }
}

void AdsController::Unsubscribe() {
    for (auto& remove : unsubscribe_)
        remove();
    unsubscribe_.clear();
    // Without this reset a later Subscribe would return early and leave the kind with no handlers.
    for (bool& s : subscribed_)
        s = false;
}

void AdsController::OnInterstitialLoaded() {
    Log::Info("Interstitial loaded");
    // The next failure starts again from the shortest retry delay.
    interstitialRetryAttempt = 0;
}

void AdsController::OnInterstitialLoadFailed(const AdError& e) {
    // Counted before the delay is worked out, so the first failure waits 2 s, not 1 s.
    ++interstitialRetryAttempt;
    Log::Info(std::string("Interstitial failed to load with error code: ") +
              AdErrorCodeName(e.code));
    Invoke([this] { LoadInterstitial(); }, RetryDelaySeconds(interstitialRetryAttempt));
}

void AdsController::OnRewardedLoaded() {
    Log::Info("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}

void AdsController::OnRewardedLoadFailed(const AdError& e) {
    // Each full-screen kind has its own counter, so trouble with one does not lengthen the waits
    // of another.
    ++rewardedRetryAttempt;
    Log::Info(std::string("Rewarded ad failed to load with error code: ") +
              AdErrorCodeName(e.code));
    Invoke([this] { LoadRewardedAd(); }, RetryDelaySeconds(rewardedRetryAttempt));
}

void AdsController::OnRewardedReceivedReward() {
    Log::Info("Rewarded ad received reward");
    // The grant comes first, so listeners to the event find the coins, unlock or skip already
    // handled. GiveReward raises a separate event that carries the reward string; this one carries
    // nothing.
    GiveReward();
    OnUserEarnedRewardEvent.Invoke();
}

void AdsController::OnRewardedInterstitialLoaded() {
    Log::Info("Rewarded interstitial ad loaded");
    rewardedInterstitialRetryAttempt = 0;
}

void AdsController::OnRewardedInterstitialLoadFailed(const AdError& e) {
    ++rewardedInterstitialRetryAttempt;
    Log::Info(std::string("Rewarded interstitial ad failed to load with error code: ") +
              AdErrorCodeName(e.code));
    Invoke([this] { LoadRewardedInterstitialAd(); },
           RetryDelaySeconds(rewardedInterstitialRetryAttempt));
}

// ---- bringing up each kind ----

void AdsController::InitializeInterstitialAds() {
    Called("InitializeInterstitialAds");
    // Leaving before Subscribe keeps the kind's flag unset, so a later call made online can still
    // do the whole set-up.
    if (!Online()) return;
    // Handlers go in before the load, so its result cannot arrive unheard.
    Subscribe(AdKind::Interstitial);
    LoadInterstitial();
}

void AdsController::InitializeRewardedAds() {
    Called("InitializeRewardedAds");
    if (!Online()) return;
    Subscribe(AdKind::Rewarded);
    LoadRewardedAd();
}

// InitializeFullScreenAds does not bring up this kind; it has to be asked for separately, for
// which Reflect exposes it as an operation.
void AdsController::InitializeRewardedInterstitialAds() {
    Called("InitializeRewardedInterstitialAds");
    Subscribe(AdKind::RewardedInterstitial);
    LoadRewardedInterstitialAd();
}

void AdsController::InitializeBannerAds() {
    Called("InitializeBannerAds");
    if (!Online()) return;
    Subscribe(AdKind::Banner);
    // Banners are created once at a screen position and not loaded from here, so this kind has no
    // retry counter and no load method of its own. MRec ads work the same way.
    Net().Create(AdKind::Banner, BannerAdUnitId, AdPosition::TopRight);
}

void AdsController::InitializeMRecAds() {
    Called("InitializeMRecAds");
    if (!Online()) return;
    Subscribe(AdKind::MRec);
    Net().Create(AdKind::MRec, MRecAdUnitId, AdPosition::TopRight);
}

// ---- show, load, hide ----

void AdsController::ShowInterstitialAd() {
    Called("ShowInterstitialAd");
    if (!Online()) return;
    Net().Show(AdKind::Interstitial, InterstitialAdUnitId);
    // Asked after the show request: when no ad is ready at this point, a load is started so that a
    // later call may find one.
    if (!Net().IsReady(AdKind::Interstitial, InterstitialAdUnitId)) LoadInterstitial();
}

void AdsController::LoadInterstitial() {
    Called("LoadInterstitial");
    if (Online()) Net().Load(AdKind::Interstitial, InterstitialAdUnitId);
}

bool AdsController::RewardedVideoReady() const {
    return Online() && Net().IsReady(AdKind::Rewarded, RewardedAdUnitId);
}

void AdsController::ShowRewardedVideoAd(std::string reward_info) {
    Called("ShowRewardedVideoAd " + reward_info);
    // An ad that is not ready ends the request here, before RewardInfo is touched, so the string
    // of an earlier ad is not overwritten by one that never played.
    if (!RewardedVideoReady()) return;
    // Must be set before Show, because the reward callback carries no string of ours and
    // GiveReward reads this field.
    RewardInfo = std::move(reward_info);
    Net().Show(AdKind::Rewarded, RewardedAdUnitId);
}

void AdsController::LoadRewardedAd() {
    Called("LoadRewardedAd");
    if (Online()) Net().Load(AdKind::Rewarded, RewardedAdUnitId);
}

void AdsController::ShowRewardedInterstitialAd() {
    Called("ShowRewardedInterstitialAd");
    // Takes no reward string and leaves RewardInfo alone, since the handler for this kind's reward
    // only writes to the log.
    if (Net().IsReady(AdKind::RewardedInterstitial, RewardedInterstitialAdUnitId))
        Net().Show(AdKind::RewardedInterstitial, RewardedInterstitialAdUnitId);
}

void AdsController::LoadRewardedInterstitialAd() {
    Called("LoadRewardedInterstitialAd");
    Net().Load(AdKind::RewardedInterstitial, RewardedInterstitialAdUnitId);
}

void AdsController::ShowBanner() {
    Called("ShowBanner");
    if (Online()) Net().Show(AdKind::Banner, BannerAdUnitId);
}

void AdsController::HideBanner() {
    Called("HideBanner");
    if (Online()) Net().Hide(AdKind::Banner, BannerAdUnitId);
}

void AdsController::ShowMediumRect() {
    Called("ShowMediumRect");
    if (Online()) Net().Show(AdKind::MRec, MRecAdUnitId);
}

void AdsController::HideMediumRect() {
    Called("HideMediumRect");
    if (Online()) Net().Hide(AdKind::MRec, MRecAdUnitId);
}

void AdsController::ToggleBannerVisibility() {
    Called("ToggleBannerVisibility");
    // Goes by the flag and then flips it: starting from false, the first call shows the banner and
    // the second hides it.
    if (isBannerShowing)
        Net().Hide(AdKind::Banner, BannerAdUnitId);
    else
        Net().Show(AdKind::Banner, BannerAdUnitId);
    isBannerShowing = !isBannerShowing;
}

void AdsController::ToggleMRecVisibility() {
    Called("ToggleMRecVisibility");
    if (isMRecShowing)
        Net().Hide(AdKind::MRec, MRecAdUnitId);
    else
        Net().Show(AdKind::MRec, MRecAdUnitId);
    isMRecShowing = !isMRecShowing;
}

// ---- reward ----

void AdsController::GiveReward() {
    // Turns RewardInfo into a grant, then tells the listeners and the log. The string is left in
    // place afterwards.
    Called("GiveReward");
    // Containment tests in this order; only the first that holds grants.
    auto has = [this](const char* part) { return RewardInfo.find(part) != std::string::npos; };
    if (has("Unlock_Tarvo_")) {
        // The whole reward string is the key, not just the matched part: "Unlock_Tarvo_3" is saved
        // under that very name. Whatever reads the unlock must use the same string.
        Prefs::Get().SetString(RewardInfo, "Unlocked");
        // Runs after the unlock is stored, so a refresh that reads the preference sees the new
        // value.
        Run(AdRewardHooks::HandleCarUnlockReward);
    } else if (has("Free_Coins")) {
        PayCoins(1000);
        // The texts are redrawn after the payment so that they can show the new balance.
        Run(AdRewardHooks::CoinsText);
    } else if (has("2X Coins")) {
        PayCoins(500);
        Run(AdRewardHooks::HideDoubleRewardButton);
    } else if (has("Skip_Levels")) {
        // The skip is marked before the level moves on, so that the progression step can already
        // see it.
        Run(AdRewardHooks::SetSkipLevel);
        Run(AdRewardHooks::LevelsProgression);
    }
    // Raised even when none of the tests matched, so listeners can act on reward strings that
    // grant nothing here.
    if (OnUserEarnedReward) OnUserEarnedReward->InvokeEvent(RewardInfo);
    Log::Info("User Earned Reward: Reward Info:[" + RewardInfo + "]");
}

void AdsController::Reflect(Fields<AdsController>& f) {
    // Members are exposed under these strings: fields as data, operations as calls that can be
    // made by name. The strings are separate from the C++ names, so renaming a member does not
    // change what it is exposed as.
    f.field("SdkKey", &AdsController::SdkKey)
        .field("InterstitialAdUnitId", &AdsController::InterstitialAdUnitId)
        .field("RewardedAdUnitId", &AdsController::RewardedAdUnitId)
        .field("RewardedInterstitialAdUnitId", &AdsController::RewardedInterstitialAdUnitId)
        .field("BannerAdUnitId", &AdsController::BannerAdUnitId)
        .field("MRecAdUnitId", &AdsController::MRecAdUnitId)
        .field("isBannerShowing", &AdsController::isBannerShowing)
        .field("isMRecShowing", &AdsController::isMRecShowing)
        .field("interstitialRetryAttempt", &AdsController::interstitialRetryAttempt)
        .field("rewardedRetryAttempt", &AdsController::rewardedRetryAttempt)
        .field("rewardedInterstitialRetryAttempt", &AdsController::rewardedInterstitialRetryAttempt)
        .field("OnUserEarnedRewardEvent", &AdsController::OnUserEarnedRewardEvent)
        .field("RewardInfo", &AdsController::RewardInfo)
        .field("noadspanel", &AdsController::noadspanel)
        .field("internetNotAvailable", &AdsController::internetNotAvailable)
        .op("ShowInterstitialAd", &AdsController::ShowInterstitialAd)
        .op("LoadInterstitial", &AdsController::LoadInterstitial)
        .op("ShowRewardedVideoAd", &AdsController::ShowRewardedVideoAd)
        .op("LoadRewardedAd", &AdsController::LoadRewardedAd)
        .op("ShowRewardedInterstitialAd", &AdsController::ShowRewardedInterstitialAd)
        .op("LoadRewardedInterstitialAd", &AdsController::LoadRewardedInterstitialAd)
        .op("ShowBanner", &AdsController::ShowBanner)
        .op("HideBanner", &AdsController::HideBanner)
        .op("ShowMediumRect", &AdsController::ShowMediumRect)
        .op("HideMediumRect", &AdsController::HideMediumRect)
        .op("ToggleBannerVisibility", &AdsController::ToggleBannerVisibility)
        .op("ToggleMRecVisibility", &AdsController::ToggleMRecVisibility)
        .op("InitializeInterstitialAds", &AdsController::InitializeInterstitialAds)
        .op("InitializeRewardedAds", &AdsController::InitializeRewardedAds)
        .op("InitializeRewardedInterstitialAds", &AdsController::InitializeRewardedInterstitialAds)
        .op("InitializeBannerAds", &AdsController::InitializeBannerAds)
        .op("InitializeMRecAds", &AdsController::InitializeMRecAds)
        .op("GiveReward", &AdsController::GiveReward);
}

}  // namespace th
