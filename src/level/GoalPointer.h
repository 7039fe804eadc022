#pragma once
// The way to the running level's goal, shown from the level's start: `beacon`, a tall marker in
// the world, stands on the goal; `pointer`, an interface widget, floats over the goal while it
// is in view and waits at the screen's edge when it is not, its `arrow` turned towards the goal
// and `distanceText` showing the metres to go. Every LateUpdate, after the cameras have moved.
//
// The goal (CurrentGoal): in a city route the next task point; in the trolley mode the trolley's
// hitch until it is hitched; otherwise the level's parking goal, else its finish line. With no
// goal (free drive), and for good once the level is won or failed, both hide. The beacon's
// "Column" child hides too once the vehicle is within `nearHide` metres, so it never stands in
// the driver's way.
#include "platform/engine/Camera.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"

namespace th {

class GoalPointer : public Component {
public:
    Handle<GameObject> beacon;
    Handle<GameObject> pointer;
    Handle<GameObject> arrow;
    Handle<Text> distanceText;
    Handle<Camera> view;  // the camera the screen shows; the main camera when unset
    // The part of the screen the pointer stays in (fractions of the width and height, y down):
    // clear of the top bar and of the mini-map and speedometer below.
    Vec2 screenMin{0.06f, 0.17f};
    Vec2 screenMax{0.94f, 0.62f};
    float pointerHeight = 3.5f;  // metres above the goal where the pointer floats in view
    float nearHide = 8;          // metres

    // Where the running level's goal is now; false when it has none or the level is over.
    static bool CurrentGoal(Vec3* out);

    // Where the pointer goes for a goal seen at viewport point `v` (Camera::WorldToViewportPoint)
    // on a screen of that aspect: `anchor` in viewport units, `angle` of the arrow in degrees
    // clockwise from straight up. In front and inside the area from `lo` to `hi`: over the
    // goal, pointing down. Otherwise on the area's edge, on the line from the screen's centre
    // towards the goal (the area must hold the centre).
    struct Placement {
        Vec2 anchor;
        float angle = 0;
        bool inView = false;
    };
    static Placement Place(Vec3 v, float aspect, Vec2 lo, Vec2 hi);

    void LateUpdate() override;

    static void Reflect(Fields<GoalPointer>& f) {
        f.field("beacon", &GoalPointer::beacon)
            .field("pointer", &GoalPointer::pointer)
            .field("arrow", &GoalPointer::arrow)
            .field("distanceText", &GoalPointer::distanceText)
            .field("view", &GoalPointer::view)
            .field("screenMin", &GoalPointer::screenMin)
            .field("screenMax", &GoalPointer::screenMax)
            .field("pointerHeight", &GoalPointer::pointerHeight)
            .field("nearHide", &GoalPointer::nearHide);
    }

private:
    void Show(bool beaconOn, bool pointerOn);
};

}  // namespace th
