#pragma once
// Moves a widget's anchoredPosition to a target over a time, in game time, with linear easing.
// The move advances in Update, so it pauses while the widget's object is inactive and resumes
// when it is shown again. Starting a new move on a widget replaces the one it is running, from
// wherever the widget is now.
//
//   UiTween::MoveAnchored(*button, {x, -43.995f}, 0.25f);
#include <memory>

#include "platform/engine/Registry.h"
#include "platform/ui/RectTransform.h"

namespace th {

class UiTween : public Component {
public:
    UiTween();
    ~UiTween() override;

    Vec2 from;
    Vec2 to;
    float duration = 0;  // seconds of game time
    float elapsed = 0;
    bool running = false;

    // Starts a move of `rt` to `target`, adding a UiTween to its object when it has none.
    // A duration of zero or less puts the widget at the target at once.
    static UiTween* MoveAnchored(RectTransform& rt, Vec2 target, float seconds);

    void Update() override;

    static void Reflect(Fields<UiTween>& f) {
        f.field("from", &UiTween::from)
            .field("to", &UiTween::to)
            .field("duration", &UiTween::duration)
            .field("elapsed", &UiTween::elapsed)
            .field("running", &UiTween::running);
    }

private:
    struct Curve;
    void Begin(Vec2 start, Vec2 target, float seconds);
    void Apply(float progress);
    std::unique_ptr<Curve> curve_;
};

}  // namespace th
