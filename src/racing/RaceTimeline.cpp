#include "racing/RaceTimeline.h"

#include <algorithm>
#include <numeric>

namespace th {

void RaceTimeline::OnEnable() {
    if (playOnEnable) Play();
}

void RaceTimeline::OnDisable() {
    // A routine ends with its object's deactivation; a deactivated timeline has stopped.
    isPlaying = false;
}

void RaceTimeline::Play() {
    StopAllCoroutines();
    StartCoroutine(Run());
}

Routine RaceTimeline::Run() {
    isPlaying = true;
    std::vector<size_t> order(signals.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return signals[a].time < signals[b].time; });
    float at = 0;
    for (size_t i : order) {
        float wait = signals[i].time - at;
        if (wait > 0) co_await WaitForSeconds{wait};
        at = std::max(at, signals[i].time);
        // The signal's calls may deactivate this object; read what we need first.
        TimelineSignal& s = signals[i];
        for (auto& h : s.hide)
            if (h) h->SetActive(false);
        for (auto& h : s.show)
            if (h) h->SetActive(true);
        if (Animator* a = s.animator.get(); a && !s.trigger.empty()) a->SetTrigger(s.trigger);
        s.onSignal.Invoke();
    }
    isPlaying = false;
}

}  // namespace th
