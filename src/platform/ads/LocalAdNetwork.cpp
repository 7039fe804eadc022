/*
 * Simulates an ad network with one slot per ad kind, a single full-screen advert and a clock moved
 * by Advance. InitializeSdk, Load and Create only note a due time; Advance completes them later,
 * and FinishLoad turns a due load into an advert or a failure. Show puts a banner kind in view or
 * moves a ready full-screen advert onto the screen, where RunToEnd finishes its countdown and
 * Close removes it. Listeners run inside these calls and may call back in, so the order of state
 * changes and callbacks matters.
 */
#include "platform/ads/LocalAdNetwork.h"

#include "platform/ads/AdNetworkClock.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Trace.h"

namespace th {

namespace {

// Frame times add up with rounding; a step within this of its due time is due.
constexpr double kEpsilon = 1e-6;

void Say(const std::string& text) {
    Trace::Emit("adnet", text);
}

std::string Name(AdKind kind) {
    return AdKindName(kind);
}

}  // namespace

LocalAdNetwork& LocalAdNetwork::Get() {
    static LocalAdNetwork network;
    return network;
}

// Replaces any earlier load failure for the kind but leaves a pending display failure alone. A
// `times` of 0 means loads succeed.
void LocalAdNetwork::FailLoads(AdKind kind, AdErrorCode code, int times) {
    Failure& f = failures_[static_cast<size_t>(kind)];
    f.code = code;
    f.times = times;
}

void LocalAdNetwork::ClearFailures(AdKind kind) {
    // Also drops a failure set by FailNextDisplay, as both live in the same record.
    failures_[static_cast<size_t>(kind)] = {};
}

void LocalAdNetwork::FailNextDisplay(AdKind kind, AdErrorCode code) {
    failures_[static_cast<size_t>(kind)].nextDisplay = code;
}

// The clock component is not touched, so a network attached to a running engine stays attached.
void LocalAdNetwork::Reset() {
    initialized.RemoveAllListeners();
    for (AdCallbacks& cb : callbacks_)
        cb = AdCallbacks{};
    settings = {};
    failures_ = {};
    sdkKey_.clear();
    ClearRunState();
}

// Settings, scripted failures, listeners and the SDK key survive this. They have to, because
// Attach calls it from InitializeSdk, after the game may have set the key and subscribed.
void LocalAdNetwork::ClearRunState() {
    slots_ = {};
    screen_.reset();
    initialized_ = false;
    initPending_ = false;
    initDue_ = 0;
    now_ = 0;
}

// Joins the running engine through a hidden object that survives loads. A new engine (tests
// make one each) starts the network afresh, as a new app run would.
void LocalAdNetwork::Attach() {
    // While the clock component lives, the network is already attached and its state belongs to
    // this engine.
    if (clock_ || !Engine::Exists()) return;
    Registry::Get().Add<AdNetworkClock>("AdNetworkClock");
    // Must come before the caller's own changes: InitializeSdk, Load and Create attach first and
    // only then read or write slots and due times.
    ClearRunState();
    Engine& engine = Engine::Get();
    GameObject* go = engine.CreateObject("Ad Network");
    engine.DontDestroyOnLoad(go);
    clock_ = Handle<Component>(go->AddComponent<AdNetworkClock>());
}

// Calls that need no clock do not attach, but neither do they see the state of an engine that
// has gone.
void LocalAdNetwork::ForgetStaleRun() {
    // Without a live clock, Show, IsReady and Hide therefore find the SDK uninitialised.
    if (!clock_) ClearRunState();
}

void LocalAdNetwork::BeginFrame() {
    // Unscaled time keeps loads and countdowns going whatever the game's time scale is.
    if (Engine::Exists()) Advance(Engine::Get().time().unscaledDeltaTime);
}

void LocalAdNetwork::Advance(float seconds) {
    now_ += seconds;
    // With the default 0.2 seconds, a clock at 0.1999995 already counts as due.
    if (initPending_ && now_ >= initDue_ - kEpsilon) {
        initPending_ = false;
        // Set before the listeners run, since Load and Create ignore calls until it is true. Due
        // times count from the current clock: after one step of 1 second, a load requested by a
        // listener is due at 1.5, not 0.7.
        initialized_ = true;
        initialized.Invoke();
    }
    for (int k = 0; k < kAdKindCount; ++k) {
        const Slot& s = slots_[static_cast<size_t>(k)];
        if (s.loading && now_ >= s.loadDue - kEpsilon) FinishLoad(static_cast<AdKind>(k));
    }
    if (screen_) {
        // Time on screen is counted apart from the countdown, because CanClose needs it for
        // interstitials.
        screen_->shownFor += seconds;
        if (screen_->secondsLeft > 0) {
            screen_->secondsLeft -= seconds;
            if (screen_->secondsLeft <= kEpsilon) RunToEnd();
        }
    }
}

std::optional<AdErrorCode> LocalAdNetwork::TakeLoadFailure(AdKind kind) {
    // Fill being off overrides the scripted failures and does not use up their count.
    if (!settings.fill) return AdErrorCode::NoFill;
    Failure& f = failures_[static_cast<size_t>(kind)];
    if (f.times == 0) return std::nullopt;
    // A count of 2 fails two loads, going to 1 and then 0, and the third succeeds. A negative
    // count is never lowered, so it lasts until cleared.
    if (f.times > 0) --f.times;
    return f.code;
}

void LocalAdNetwork::FinishLoad(AdKind kind) {
    Slot& s = slot(kind);
    // Cleared before any callback, so a listener can call Load again at once without being told
    // one is already loading.
    s.loading = false;
    // Copied because a listener may call Create, which overwrites the slot.
    std::string unit = s.adUnitId;
    if (auto code = TakeLoadFailure(kind)) {
        // Banners try again by themselves; full-screen kinds wait for the game to ask.
        if (!IsFullScreen(kind)) {
            // A banner that fails at second 10 is due again at second 40 with the default delay.
            // Scheduling before the callback lets a Create made by the listener replace this
            // retry.
            s.loading = true;
            s.loadDue = now_ + settings.bannerRetrySeconds;
        }
        callbacks(kind).loadFailed.Invoke(
            unit, AdError{*code, std::string("test network: ") + AdErrorCodeName(*code)});
        return;
    }
    if (IsFullScreen(kind)) {
        s.ready = true;
        callbacks(kind).loaded.Invoke(unit, Info(kind, unit));
        return;
    }
    s.loaded = true;
    // Each loaded banner advert earns revenue once, when it is first both loaded and visible. Show
    // covers the case where loading came first, the check below the case where Show did.
    s.revenuePaid = false;
    callbacks(kind).loaded.Invoke(unit, Info(kind, unit));
    // The slot is examined again after the callback: the listener may have called Show, which
    // already paid, or Hide, which means nothing is due yet.
    Slot& again = slot(kind);
    if (again.visible && again.loaded && !again.revenuePaid) {
        again.revenuePaid = true;
        callbacks(kind).revenuePaid.Invoke(unit, Info(kind, unit));
    }
}

AdInfo LocalAdNetwork::Info(AdKind kind, const std::string& adUnitId) const {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.kind = kind;
    info.networkName = "Local test network";
    // Flat test amounts: one cent for a full-screen advert, a tenth of a cent for a banner kind.
    info.revenue = IsFullScreen(kind) ? 0.01 : 0.001;
    return info;
}

// ---- the calls of the game ----

void LocalAdNetwork::SetSdkKey(const std::string& key) {
    // The key is a credential: it is kept, never printed.
    Say("set sdk key");
    sdkKey_ = key;
}

void LocalAdNetwork::InitializeSdk() {
    Attach();
    Say("initialize");
    // Only arms the timer; Advance sets the initialised flag and raises the event.
    initPending_ = true;
    initDue_ = now_ + settings.initSeconds;
}

void LocalAdNetwork::Load(AdKind kind, const std::string& adUnitId) {
    Attach();
    std::string line = "load " + Name(kind);
    if (!IsFullScreen(kind)) return Say(line + " (not a full-screen kind)");
    if (!initialized_) return Say(line + " (not initialised)");
    Slot& s = slot(kind);
    if (s.loading) return Say(line + " (already loading)");
    // One advert is held per kind, whatever its unit identifier, so a ready one must be shown
    // before another can load.
    if (s.ready) return Say(line + " (already loaded)");
    Say(line);
    s.adUnitId = adUnitId;
    s.loading = true;
    s.loadDue = now_ + settings.loadSeconds;
}

// The identifier is ignored: the slot's own, given to Load or Create, is what callbacks report.
void LocalAdNetwork::Show(AdKind kind, const std::string& /*adUnitId*/) {
    ForgetStaleRun();
    std::string line = "show " + Name(kind);
    if (!initialized_) return Say(line + " (not initialised)");
    Slot& s = slot(kind);
    if (!IsFullScreen(kind)) {
        if (!s.created) return Say(line + " (not created)");
        Say(line);
        // Takes effect even before the load finishes; the banner then appears as soon as it is
        // loaded.
        s.visible = true;
        if (s.loaded && !s.revenuePaid) {
            // Marked before the callback so that a nested Show cannot pay twice.
            s.revenuePaid = true;
            callbacks(kind).revenuePaid.Invoke(s.adUnitId, Info(kind, s.adUnitId));
        }
        return;
    }
    // Only the trace tells of this; displayFailed is not raised.
    if (!s.ready) return Say(line + " (not ready)");
    std::string unit = s.adUnitId;
    // The waiting advert stays ready and can be shown once the screen is free. A scripted display
    // failure is not used up here either.
    if (screen_) {
        Say(line + " (another advert is on screen)");
        callbacks(kind).displayFailed.Invoke(
            unit, AdError{AdErrorCode::AdAlreadyShowing, "another advert is on screen"},
            Info(kind, unit));
        return;
    }
    Failure& f = failures_[static_cast<size_t>(kind)];
    if (f.nextDisplay) {
        AdErrorCode code = *f.nextDisplay;
        f.nextDisplay.reset();
        // Unlike the case above, this failure consumes the advert, so the game must load a new
        // one.
        s.ready = false;
        Say(line + " (failed to display: " + AdErrorCodeName(code) + ")");
        callbacks(kind).displayFailed.Invoke(
            unit, AdError{code, std::string("test network: ") + AdErrorCodeName(code)},
            Info(kind, unit));
        return;
    }
    Say(line);
    // Cleared before the callbacks so that a displayed listener can already load the next advert
    // of this kind.
    s.ready = false;
    float seconds =
        kind == AdKind::Interstitial ? settings.interstitialSeconds : settings.rewardedSeconds;
    screen_ = Screen{kind, unit, seconds};
    callbacks(kind).displayed.Invoke(unit, Info(kind, unit));
    callbacks(kind).revenuePaid.Invoke(unit, Info(kind, unit));
    // An advert without a countdown has run to its end at once.
    if (screen_ && screen_->secondsLeft <= 0) RunToEnd();
}

bool LocalAdNetwork::IsReady(AdKind kind, const std::string& /*adUnitId*/) {
    ForgetStaleRun();
    // Says nothing about the screen: a ready advert still answers true while another is showing,
    // and Show would then fail.
    bool ready = initialized_ && IsFullScreen(kind) && slot(kind).ready;
    Say("is ready " + Name(kind) + ": " + (ready ? "true" : "false"));
    return ready;
}

void LocalAdNetwork::Create(AdKind kind, const std::string& adUnitId, AdPosition position) {
    Attach();
    std::string line = "create " + Name(kind) + " " + AdPositionName(position);
    if (IsFullScreen(kind)) return Say(line + " (not a banner kind)");
    if (!initialized_) return Say(line + " (not initialised)");
    Say(line);
    Slot& s = slot(kind);
    // Starts from an empty slot, dropping the previous advert, its pending load and its
    // visibility, so a re-created banner stays hidden until Show.
    s = Slot{};
    s.adUnitId = adUnitId;
    s.created = true;
    s.position = position;
    s.loading = true;
    s.loadDue = now_ + settings.loadSeconds;
}

void LocalAdNetwork::Hide(AdKind kind, const std::string& /*adUnitId*/) {
    ForgetStaleRun();
    std::string line = "hide " + Name(kind);
    if (!initialized_) return Say(line + " (not initialised)");
    if (IsFullScreen(kind)) return Say(line + " (not a banner kind)");
    Slot& s = slot(kind);
    if (!s.created) return Say(line + " (not created)");
    Say(line);
    // The advert stays loaded, so showing it again needs no new load and pays no second revenue.
    s.visible = false;
}

// ---- what is on screen ----

bool LocalAdNetwork::CanClose(const Screen& s) const {
    // Rewarded kinds can be closed at any time. With the defaults, an interstitial can be closed
    // after 2 of its 5 seconds, or at once when WatchToEnd has zeroed the countdown.
    if (s.kind != AdKind::Interstitial) return true;
    return s.secondsLeft <= 0 || s.shownFor >= settings.interstitialCloseAfter - kEpsilon;
}

std::optional<FullScreenAdView> LocalAdNetwork::fullScreenAd() const {
    if (!screen_) return std::nullopt;
    FullScreenAdView v;
    v.kind = screen_->kind;
    v.adUnitId = screen_->adUnitId;
    v.secondsLeft = screen_->secondsLeft > 0 ? static_cast<float>(screen_->secondsLeft) : 0;
    v.canClose = CanClose(*screen_);
    v.rewardEarned = screen_->rewardPaid;
    return v;
}

std::vector<BannerAdView> LocalAdNetwork::visibleBanners() const {
    std::vector<BannerAdView> out;
    for (AdKind kind : {AdKind::Banner, AdKind::MRec}) {
        const Slot& s = slot(kind);
        // A banner that was shown but is still loading, or whose load failed, is left out.
        if (!s.created || !s.loaded || !s.visible) continue;
        BannerAdView v;
        v.kind = kind;
        v.adUnitId = s.adUnitId;
        v.position = s.position;
        v.width = kind == AdKind::Banner ? 320 : 300;
        v.height = kind == AdKind::Banner ? 50 : 250;
        out.push_back(v);
    }
    return out;
}

// Needs an advert on screen, which callers check. The advert stays there afterwards until Close.
void LocalAdNetwork::RunToEnd() {
    screen_->secondsLeft = 0;
    // Interstitials have no reward, and rewardPaid keeps a rewarded advert from paying twice.
    if (screen_->kind == AdKind::Interstitial || screen_->rewardPaid) return;
    screen_->rewardPaid = true;
    // Copied because a reward listener may call Close, which destroys the screen record.
    AdKind kind = screen_->kind;
    std::string unit = screen_->adUnitId;
    callbacks(kind).rewardReceived.Invoke(unit, AdReward{"reward", 1}, Info(kind, unit));
}

void LocalAdNetwork::WatchToEnd() {
    if (screen_ && screen_->secondsLeft > 0) RunToEnd();
}

bool LocalAdNetwork::Close() {
    if (!screen_ || !CanClose(*screen_)) return false;
    Screen s = *screen_;
    // The screen is freed before the callback, so a hidden listener can show another advert
    // straight away instead of getting AdAlreadyShowing.
    screen_.reset();
    callbacks(s.kind).hidden.Invoke(s.adUnitId, Info(s.kind, s.adUnitId));
    return true;
}

void LocalAdNetwork::Click() {
    if (screen_)
        callbacks(screen_->kind)
            .clicked.Invoke(screen_->adUnitId, Info(screen_->kind, screen_->adUnitId));
}

void LocalAdNetwork::ClickBanner(AdKind kind) {
    if (IsFullScreen(kind)) return;
    const Slot& s = slot(kind);
    // The same three conditions as in visibleBanners: only a banner that is drawn can be clicked.
    if (s.created && s.loaded && s.visible)
        callbacks(kind).clicked.Invoke(s.adUnitId, Info(kind, s.adUnitId));
}

}  // namespace th
