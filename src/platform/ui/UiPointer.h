#pragma once
// Routes pointer input (mouse, touches) from the window layer to the interface.
//
// Pick finds the control under a point: canvases are searched top first (Canvas::InDrawOrder,
// reversed) and within a canvas later siblings before earlier ones and children before their
// parent, which is the reverse of draw order. The first object hit stops the search:
//   - an object is hit when it is active, has a RectTransform containing the point, and has an
//     enabled Image with raycastTarget on, or has no Image but an enabled Selectable (an
//     invisible touch zone);
//   - a subtree under an enabled CanvasGroup with blocksRaycasts off is never hit.
// The hit object's control is the nearest enabled Selectable on it or above it; Pick returns
// it when it is interactable, and null otherwise (a panel, or a control turned off, still
// covers whatever is under it).
//
// Each pointer id holds at most one press. Down goes to the control under the pointer, drags
// and up go to that same control wherever the pointer is, and a click follows up when the
// pointer is released over the control it went down on and that control is still
// interactable. A control already held by another pointer ignores a second one.
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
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
    // Ends every press without clicking (the window lost focus, the touches were cancelled).
    void ReleaseAll();

    // The control a pointer is holding down, or null.
    Selectable* pressed(int pointerId = 0) const;

private:
    struct Press {
        int id;
        Handle<Selectable> target;
        Vec2 pressPosition;
        Vec2 lastPosition;
    };
    Press* Find(int pointerId);
    PointerEvent EventFor(const Press& p, Vec2 point) const;

    Vec2 screen_;
    std::vector<Press> presses_;
};

}  // namespace th
