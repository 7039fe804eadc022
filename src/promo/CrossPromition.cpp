/*
 * Turns the promotion lists held by UTM_Handler into what each slot shows, and passes taps back to
 * it. The two slots fed by lists work alike: keep the items for their screen, order them by
 * priority, step a wrapping index and copy the chosen item. A countdown in Update turns the
 * pictures, while a coroutine alternates video playback with a pause. The generic slot uses no
 * list, just its authored link. The handler may be absent, so its instance is checked before each
 * use.
 */
#include "promo/CrossPromition.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/RuntimeSprites.h"
#include "promo/UTM_Handler.h"

namespace th {

namespace {

// An item that names no screen fits every slot; otherwise its text must equal the screen's name
// exactly.
bool ForScreen(const Variables& v, Screen_Name screen) {
    return v.screen.empty() || v.screen == Screen_NameText(screen);
}

// Indices of a list's items for a screen, highest priority first (then as they came).
template <class T>
std::vector<size_t> Candidates(const std::vector<T>& list, Screen_Name screen) {
    std::vector<size_t> out;
    for (size_t i = 0; i < list.size(); ++i)
        if (ForScreen(list[i].data, screen)) out.push_back(i);
    // Sorts positions, not items, so the handler's list stays untouched. Priorities 1, 5, 5 give
    // the positions 1, 2, 0.
    std::stable_sort(out.begin(), out.end(), [&](size_t a, size_t b) {
        return list[a].data.priority > list[b].data.priority;
    });
    return out;
}

// The next of the candidates after `last` (a position among them), wrapping.
int Next(int last, size_t count) {
    // `last` starts at -1, so the first pick is 0. The remainder also brings an index back into
    // range when the list has shrunk: last 4 with 2 candidates gives 5 % 2 = 1. The -1 for an
    // empty list is stored by the callers, so the turn starts again from the top once items
    // arrive.
    return count == 0 ? -1 : static_cast<int>((static_cast<size_t>(last + 1)) % count);
}

}  // namespace

// ---- CrossPromitionAD ----

void CrossPromitionAD::Awake() {
    if (!image) image.Reset(gameObject()->GetComponent<Image>());
}

// index_ survives a disable, so a slot that reappears goes on to its next picture instead of
// repeating the first.
void CrossPromitionAD::OnEnable() {
    ShowNext();
}

void CrossPromitionAD::Update() {
    calculatingTime -= Time::unscaledDeltaTime();
    if (calculatingTime <= 0) ShowNext();
}

void CrossPromitionAD::ShowNext() {
    // Starts from the default, so a missing handler or an empty candidate list falls through to
    // defaultSprite for defaultTime seconds.
    hasItem_ = false;
    calculatingTime = defaultTime;
    UTM_Handler* h = UTM_Handler::Instance.get();
    if (h) {
        const auto& list = h->ListOf(type);
        std::vector<size_t> c = Candidates(list, screenName);
        index_ = Next(index_, c.size());
        if (index_ >= 0) {
            // A copy, so a tap or shown() between two turns does not depend on the handler's list
            // staying as it was.
            item_ = list[c[static_cast<size_t>(index_)]];
            hasItem_ = true;
            if (item_.data.duration > 0) calculatingTime = item_.data.duration;
        }
    }
    if (Image* img = image.get()) img->sprite = hasItem_ ? item_.sprite : defaultSprite;
}

// Points into this slot: the next ShowNext may overwrite the item behind it.
const ImageData* CrossPromitionAD::shown() const {
    return hasItem_ ? &item_ : nullptr;
}

void CrossPromitionAD::OnClick() {
    if (hasItem_)
        UTM_Handler::ButtonClickOpenURL(item_.data.link, item_.data.title, UTM_TypeName(type),
                                        Screen_NameText(screenName));
    else
        UTM_Handler::ButtonClickOpenURL(defaultURL, "Default", UTM_TypeName(type),
                                        Screen_NameText(screenName));
}

void CrossPromitionAD::Close() {
    if (UTM_Handler* h = UTM_Handler::Instance.get()) h->CloseInterstitialUTM();
}

void CrossPromitionAD::Reflect(Fields<CrossPromitionAD>& f) {
    using C = CrossPromitionAD;
    f.field("type", &C::type)
        .field("screenName", &C::screenName)
        .field("defaultURL", &C::defaultURL)
        .field("defaultSprite", &C::defaultSprite)
        .field("defaultTime", &C::defaultTime)
        .field("calculatingTime", &C::calculatingTime)
        .field("image", &C::image)
        .op("ShowNext", &C::ShowNext)
        .op("OnClick", &C::OnClick)
        .op("Close", &C::Close);
}

// ---- CrossPromitionGeneric ----

void CrossPromitionGeneric::OnEnable() {
    // Hidden on every enable, or content left on from the last showing would be seen during the
    // wait.
    if (content) content->SetActive(false);
    StartCoroutine(Reveal());
}

Routine CrossPromitionGeneric::Reveal() {
    co_await WaitForSecondsRealtime{waitTime};
    if (content) content->SetActive(true);
}

void CrossPromitionGeneric::OnClick() {
    UTM_Handler::ButtonClickOpenURL(link, title, UTM_Generic_TypeName(type),
                                    Screen_NameText(screenName));
}

void CrossPromitionGeneric::Reflect(Fields<CrossPromitionGeneric>& f) {
    using C = CrossPromitionGeneric;
    f.field("type", &C::type)
        .field("screenName", &C::screenName)
        .field("link", &C::link)
        .field("title", &C::title)
        .field("content", &C::content)
        .field("waitTime", &C::waitTime)
        .op("OnClick", &C::OnClick);
}

// ---- CrossPromitionVideoAD ----

void CrossPromitionVideoAD::Awake() {
    if (!image) image.Reset(gameObject()->GetComponent<Image>());
    // An authored player wins, then one already on the object; one is added only when both are
    // missing.
    if (!player) {
        auto* p = gameObject()->GetComponent<VideoPlayer>();
        if (!p)
            p = static_cast<VideoPlayer*>(
                Engine::Get().AddComponent(*gameObject(), ComponentTypeOf<VideoPlayer>()));
        player.Reset(p);
    }
}

std::string CrossPromitionVideoAD::Target() const {
    // One picture per slot, named after its object so two slots never share one.
    return "~utm/video/" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
}

// Each showing starts its countdown and reward afresh. Small slots get their close control at
// once; for full-screen ones it stays hidden until Update brings it back.
void CrossPromitionVideoAD::OnEnable() {
    rewardEarned = false;
    elapsed = 0;
    if (closeButton) closeButton->SetActive(!fullScreen());
    if (countdownText) countdownText->text.clear();
    StartCoroutine(PlayRoutine());
}

void CrossPromitionVideoAD::OnDisable() {
    if (VideoPlayer* p = player.get()) p->Stop();
}

void CrossPromitionVideoAD::ShowPoster(const std::string& why) {
    showingPoster = true;
    if (Image* img = image.get()) img->sprite = posterSprite;
    // An empty reason means there was nothing to play, which is not worth a warning.
    if (!why.empty())
        UTM_Handler::ShowDebugLog(
            "Video '" + item_.videoPath + "' cannot be played (" + why + "); showing its poster",
            DebugKind::Warning);
}

// False means the poster is up and PlayRoutine ends; the slot tries again when it is next enabled.
bool CrossPromitionVideoAD::PlayNext() {
    UTM_Handler* h = UTM_Handler::Instance.get();
    VideoPlayer* p = player.get();
    if (!h || !p) {
        ShowPoster("");
        return false;
    }
    const auto& list = h->ListOf(type);
    std::vector<size_t> c = Candidates(list, screenName);
    index_ = Next(index_, c.size());
    if (index_ < 0) {
        ShowPoster("");
        return false;
    }
    item_ = list[c[static_cast<size_t>(index_)]];
    // OnClick calls VideoClicked() without an argument, so the handler is given the item here.
    if (fullScreen()) h->currentVideo = item_;
    p->url = item_.videoPath;
    p->targetSprite = Target();
    // Must not loop: PlayRoutine waits for isPlaying() to turn false before it moves on.
    p->isLooping = false;
    p->Stop();
    p->Play();
    // Catches a file that fails at once; a failure during playback is found in PlayRoutine after
    // its wait.
    if (p->failed()) {
        ShowPoster(p->error());
        return false;
    }
    showingPoster = false;
    if (Image* img = image.get()) img->sprite = p->targetSprite;
    return true;
}

Routine CrossPromitionVideoAD::PlayRoutine() {
    for (;;) {
        if (!PlayNext()) co_return;
        VideoPlayer* p = player.get();
        co_await WaitUntil{[p] { return !p->isPlaying(); }};
        if (p->failed()) {
            ShowPoster(p->error());
            co_return;
        }
        // With a single candidate the index wraps to 0, so the same video plays again after this
        // pause.
        co_await WaitForSecondsRealtime{repeatDelay};
    }
}

void CrossPromitionVideoAD::Update() {
    if (!fullScreen()) return;
    // Runs on whether a video or the poster is up, so the close control arrives even when nothing
    // could be played.
    elapsed += Time::unscaledDeltaTime();
    const bool rewarded = type == UTM_Video_Type::rewardedvideo;
    const float wait = rewarded ? rewardAfter : skipAfter;
    const float left = wait - elapsed;
    if (left > 0) {
        // Rounded up, so the text never shows 0 while time is left: 11 - 4.3 = 6.7 reads "Reward
        // after 7". rewardText carries its own trailing space, skipText does not.
        if (countdownText)
            countdownText->text =
                rewarded ? rewardText + std::to_string(static_cast<int>(std::ceil(left)))
                         : skipText + " " + std::to_string(static_cast<int>(std::ceil(left)));
        return;
    }
    // An inactive button marks that the wait has just ended; switching it on keeps this block from
    // running again each frame.
    if (closeButton && !closeButton->activeSelf()) {
        closeButton->SetActive(true);
        if (countdownText) countdownText->text.clear();
        if (rewarded && !rewardEarned) {
            rewardEarned = true;
            UTM_Handler::ShowDebugLog("Rewarded promotion watched.");
        }
    }
}

void CrossPromitionVideoAD::OnClick() {
    // Until PlayNext has picked an item there is no link to open.
    if (item_.videoPath.empty()) return;
    if (UTM_Handler* h = UTM_Handler::Instance.get(); h && fullScreen()) {
        h->VideoClicked();
        return;
    }
    UTM_Handler::ButtonClickOpenURL(item_.data.link, item_.data.title, UTM_Video_TypeName(type),
                                    Screen_NameText(screenName));
}

void CrossPromitionVideoAD::Close() {
    if (UTM_Handler* h = UTM_Handler::Instance.get()) h->CloseVideoUTM();
}

void CrossPromitionVideoAD::Reflect(Fields<CrossPromitionVideoAD>& f) {
    using C = CrossPromitionVideoAD;
    f.field("type", &C::type)
        .field("screenName", &C::screenName)
        .field("posterSprite", &C::posterSprite)
        .field("image", &C::image)
        .field("player", &C::player)
        .field("countdownText", &C::countdownText)
        .field("closeButton", &C::closeButton)
        .field("skipAfter", &C::skipAfter)
        .field("rewardAfter", &C::rewardAfter)
        .field("repeatDelay", &C::repeatDelay)
        .field("skipText", &C::skipText)
        .field("rewardText", &C::rewardText)
        .field("rewardEarned", &C::rewardEarned)
        .field("showingPoster", &C::showingPoster)
        .op("OnClick", &C::OnClick)
        .op("Close", &C::Close);
}

}  // namespace th
