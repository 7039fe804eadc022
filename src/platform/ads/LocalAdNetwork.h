#pragma once
// The ad network the game uses by default: test adverts served on this machine, no traffic.
//
// - Initialising takes `initSeconds`, a load `loadSeconds` of real time. A load fails with
//   NoFill while fill is off, or with the code given to FailLoads; otherwise it succeeds.
// - Calls before the SDK is initialised are ignored, so nothing shows in a run that never
//   initialised it.
// - A full-screen advert is an overlay with a countdown (AdPresenter). An interstitial shows its
//   close control after `interstitialCloseAfter` seconds; a rewarded advert can be closed at
//   any time, pays its reward only when its countdown runs out (or WatchToEnd), and closing it
//   earlier pays nothing.
// - Banners and medium rectangles load after their creation, are drawn where they were created
//   while shown, and retry a failed load by themselves after `bannerRetrySeconds`.
//
// Timed steps run at the start of each frame: the network attaches itself to the running
// engine on first use (a hidden object that survives loads). Callbacks of timed steps arrive
// then; those of a show, a close or a watch arrive during the call. Every call of the game
// prints "adnet: <call> <kind>" on the trace channel, with the reason when it is ignored.
#include <array>
#include <optional>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdPresenter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"

namespace th {

class LocalAdNetwork final : public AdNetwork, public AdPresenter, public EngineModule {
public:
    static LocalAdNetwork& Get();

    struct Settings {
        float initSeconds = 0.2f;
        float loadSeconds = 0.5f;
        float interstitialSeconds = 5;
        float interstitialCloseAfter = 2;
        float rewardedSeconds = 15;
        float bannerRetrySeconds = 30;
        bool fill = true;
    };
    Settings settings;

    // The next `times` loads of that kind fail with `code` (times < 0: until cleared).
    void FailLoads(AdKind kind, AdErrorCode code, int times = -1);
    void ClearFailures(AdKind kind);
    // The next show of that kind fails to display with `code`.
    void FailNextDisplay(AdKind kind, AdErrorCode code);
    // Forgets everything: SDK state, adverts, settings, failures and listeners (tests).
    void Reset();
    // Moves the network's clock on and runs what has come due (BeginFrame does this).
    void Advance(float seconds);

    // ---- AdNetwork ----
    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    void Load(AdKind kind, const std::string& adUnitId) override;
    void Show(AdKind kind, const std::string& adUnitId) override;
    bool IsReady(AdKind kind, const std::string& adUnitId) override;
    void Create(AdKind kind, const std::string& adUnitId, AdPosition position) override;
    void Hide(AdKind kind, const std::string& adUnitId) override;

    // ---- AdPresenter ----
    std::optional<FullScreenAdView> fullScreenAd() const override;
    std::vector<BannerAdView> visibleBanners() const override;
    void WatchToEnd() override;
    bool Close() override;
    void Click() override;
    void ClickBanner(AdKind kind) override;

    // ---- EngineModule ----
    void BeginFrame() override;

private:
    LocalAdNetwork() = default;

    struct Slot {
        std::string adUnitId;
        bool loading = false;
        double loadDue = 0;
        bool ready = false;  // full-screen: loaded and not yet shown
        // banner and medium rectangle
        bool created = false;
        bool loaded = false;
        bool visible = false;
        bool revenuePaid = false;  // for the advert loaded now
        AdPosition position = AdPosition::TopRight;
    };
    struct Failure {
        AdErrorCode code = AdErrorCode::Unspecified;
        int times = 0;  // < 0: every load
        std::optional<AdErrorCode> nextDisplay;
    };
    struct Screen {
        AdKind kind;
        std::string adUnitId;
        double secondsLeft;
        double shownFor = 0;
        bool rewardPaid = false;
    };

    void Attach();
    void ForgetStaleRun();
    void ClearRunState();
    std::optional<AdErrorCode> TakeLoadFailure(AdKind kind);
    void FinishLoad(AdKind kind);
    void RunToEnd();
    bool CanClose(const Screen& s) const;
    AdInfo Info(AdKind kind, const std::string& adUnitId) const;
    Slot& slot(AdKind kind) { return slots_[static_cast<size_t>(kind)]; }
    const Slot& slot(AdKind kind) const { return slots_[static_cast<size_t>(kind)]; }

    std::array<Slot, kAdKindCount> slots_;
    std::array<Failure, kAdKindCount> failures_;
    std::optional<Screen> screen_;
    bool initialized_ = false;
    bool initPending_ = false;
    double initDue_ = 0;
    double now_ = 0;
    std::string sdkKey_;
    Handle<Component> clock_;  // the clock component in the running engine
};

}  // namespace th
