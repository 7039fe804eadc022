#pragma once
// Routes pointer input (mouse, touches) from the window layer to the interface.
//
// Pick finds the control under a point: canvases are searched top first (Canvas::InDrawOrder,
// reversed) and within a canvas later siblings before earlier ones and children before their
// parent, which is the reverse of draw order. The first object hit stops the search:
//   - an object is hit when it is active, has a RectTransform containing the point, and has an
//     enabled Image with raycastTarget on, or has no Image but an enabled Selectable (an
//     invisible touch zone);
//   - an object with an enabled ScrollRect and no Image is hit too (the gaps of a scroll view);
//   - a subtree under an enabled CanvasGroup with blocksRaycasts off is never hit.
// The hit object's control is the nearest enabled Selectable on it or above it; Pick returns
// it when it is interactable, and null otherwise (a panel, or a control turned off, still
// covers whatever is under it).
//
// Each pointer id holds at most one press. Down goes to the control under the pointer, drags
// and up go to that same control wherever the pointer is, and a click follows up when the
// pointer is released over the control it went down on and that control is still
// interactable. A control already held by another pointer ignores a second one.
//
// Scroll views: a press inside a ScrollRect (on a control in it or on the view itself) that
// moves further than kDragThreshold pixels becomes a drag of the view: the control it went down
// on is let go without a click, and the content follows the pointer until release. Controls
// that use drags themselves (sliders, hold-to-use controls) keep theirs. Scroll sends a wheel
// to the view under the pointer.
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace th {

class UiPointer {
public:
    explicit UiPointer(Vec2 screenSize = {1920, 1080}) : screen_(screenSize) {}
    ~UiPointer() { ReleaseAll(); }
    UiPointer(const UiPointer&) = delete;
    UiPointer& operator=(const UiPointer&) = delete;

    Vec2 screenSize() const { return screen_; }
    void SetScreenSize(Vec2 s) { screen_ = s; }

    Selectable* Pick(Vec2 point) const;

    // Returns the control the press went to, or null.
    Selectable* PointerDown(Vec2 point, int pointerId = 0);
    void Drag(Vec2 point, int pointerId = 0);
    // Returns the control that was clicked, or null.
    Selectable* PointerUp(Vec2 point, int pointerId = 0);
    // A wheel turned over `point` (notches; y > 0 away from the player). Returns the scroll
    // view that took it, or null.
    ScrollRect* Scroll(Vec2 point, Vec2 wheel);
    // Ends every press without clicking (the window lost focus, the touches were cancelled).
    void ReleaseAll();

    // The control a pointer is holding down, or null.
    Selectable* pressed(int pointerId = 0) const;
    // The scroll view a pointer is dragging, or null.
    ScrollRect* scrolling(int pointerId = 0) const;

    static constexpr float kDragThreshold = 12;  // pixels

private:
    struct Press {
        int id;
        Handle<Selectable> target;
        Vec2 pressPosition;
        Vec2 lastPosition;
        Handle<ScrollRect> view;  // the scroll view the press went down in
        bool dragging = false;    // the press has become a drag of `view`
    };
    // The object hit at `point` (canvases top first), or null.
    const GameObject* HitAt(Vec2 point) const;
    Press* Find(int pointerId);
    PointerEvent EventFor(const Press& p, Vec2 point) const;

    Vec2 screen_;
    std::vector<Press> presses_;
};

}  // namespace th
