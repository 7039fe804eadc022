#pragma once
// A sprite (or a plain colour when `sprite` is empty) filling the widget's rectangle, and the
// widget's pointer target.
//
// With a `border` above 0 the sprite is drawn nine-sliced: its corners, `border` sprite pixels
// square, keep their size (one sprite pixel to one canvas unit, times the canvas scale), its
// edges stretch along one axis and its middle along both, so a rounded frame keeps its corners
// at any size. A rectangle too small for two borders shrinks them to fit.
//
// fillAmount is kept within 0..1: SetFillAmount clamps; values written straight into the field
// (a scene file, the console) are clamped at Awake and OnEnable and again every LateUpdate, so
// that a frame is never drawn with a fill outside 0..1. NaN counts as 0.
#include <string>

#include "platform/engine/Registry.h"

namespace th {

class Image : public Component {
public:
    std::string sprite;  // a sprite name from content/
    Color color;
    float fillAmount = 1;
    float border = 0;  // nine-slice inset in sprite pixels, on every side; 0 stretches the sprite
    bool raycastTarget = true;  // false lets the pointer through to whatever lies below

    void SetFillAmount(float v) { fillAmount = Clamped(v); }

    void Awake() override { SetFillAmount(fillAmount); }
    void OnEnable() override { SetFillAmount(fillAmount); }
    void LateUpdate() override { SetFillAmount(fillAmount); }

    static void Reflect(Fields<Image>& f) {
        f.field("sprite", &Image::sprite);
        f.field("color", &Image::color);
        f.field("fillAmount", &Image::fillAmount);
        f.field("border", &Image::border);
        f.field("raycastTarget", &Image::raycastTarget);
        f.op("SetFillAmount", &Image::SetFillAmount);
    }

private:
    static float Clamped(float v);
};

}  // namespace th
