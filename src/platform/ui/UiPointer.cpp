#include "platform/ui/UiPointer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHoldable.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace th {

namespace {

bool IsTarget(const GameObject& go, Vec2 point, Vec2 screen, bool isCanvas) {
    if (auto* img = go.GetComponent<Image>()) {
        if (!img->enabled() || !img->raycastTarget) return false;
    } else {
        // Without an Image: a control (an invisible touch zone) or a scroll view (its gaps
        // still catch the press, so the view can be dragged from anywhere in it).
        auto sels = go.GetComponents<Selectable>();
        auto* view = go.GetComponent<ScrollRect>();
        if (std::none_of(sels.begin(), sels.end(), [](Selectable* s) { return s->enabled(); }) &&
            !(view && view->enabled()))
            return false;
    }
    // The canvas object covers the whole screen whether or not it has a RectTransform.
    if (isCanvas) return point.x >= 0 && point.y >= 0 && point.x < screen.x && point.y < screen.y;
    auto* rt = go.GetComponent<RectTransform>();
    return rt && rt->Contains(point, screen);
}

// The topmost object hit in `go`'s subtree, or null.
const GameObject* Hit(const GameObject& go, Vec2 point, Vec2 screen, bool isCanvas) {
    if (!go.activeSelf() || go.destroyPending()) return nullptr;
    for (auto* cg : go.GetComponents<CanvasGroup>())
        if (cg->enabled() && !cg->blocksRaycasts) return nullptr;
    auto& kids = go.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (const GameObject* h = Hit(**it, point, screen, false)) return h;
    return IsTarget(go, point, screen, isCanvas) ? &go : nullptr;
}

Selectable* ControlOf(const GameObject& hit) {
    for (const GameObject* g = &hit; g; g = g->parent())
        for (auto* s : g->GetComponents<Selectable>())
            if (s->enabled()) return s;
    return nullptr;
}

// The nearest enabled scroll view on `go` or above it.
ScrollRect* ScrollViewOf(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent())
        if (auto* s = g->GetComponent<ScrollRect>(); s && s->enabled()) return s;
    return nullptr;
}

bool UsesDrags(const Selectable* s) {
    return dynamic_cast<const Slider*>(s) || dynamic_cast<const PointerHoldable*>(s);
}

}  // namespace

const GameObject* UiPointer::HitAt(Vec2 point) const {
    auto canvases = Canvas::InDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const GameObject& root = *(*it)->gameObject();
        // Groups above the canvas object still gate raycasts into it.
        bool passThrough = false;
        for (const GameObject* g = root.parent(); g && !passThrough; g = g->parent())
            for (auto* cg : g->GetComponents<CanvasGroup>())
                passThrough = passThrough || (cg->enabled() && !cg->blocksRaycasts);
        if (passThrough) continue;
        if (const GameObject* h = Hit(root, point, screen_, true)) return h;
    }
    return nullptr;
}

Selectable* UiPointer::Pick(Vec2 point) const {
    const GameObject* h = HitAt(point);
    if (!h) return nullptr;
    Selectable* s = ControlOf(*h);
    return s && s->IsInteractable() ? s : nullptr;
}

ScrollRect* UiPointer::Scroll(Vec2 point, Vec2 wheel) {
    ScrollRect* view = ScrollViewOf(HitAt(point));
    if (view) view->OnScroll(wheel, screen_);
    return view;
}

ScrollRect* UiPointer::scrolling(int pointerId) const {
    for (auto& p : presses_)
        if (p.id == pointerId && p.dragging) return p.view.get();
    return nullptr;
}

UiPointer::Press* UiPointer::Find(int pointerId) {
    for (auto& p : presses_)
        if (p.id == pointerId) return &p;
    return nullptr;
}

PointerEvent UiPointer::EventFor(const Press& p, Vec2 point) const {
    return {p.id, point, p.pressPosition, point - p.lastPosition, screen_};
}

Selectable* UiPointer::pressed(int pointerId) const {
    for (auto& p : presses_)
        if (p.id == pointerId) return p.target.get();
    return nullptr;
}

Selectable* UiPointer::PointerDown(Vec2 point, int pointerId) {
    // A second down without an up (a lost release): end the old press first, without a click.
    if (Press* old = Find(pointerId)) {
        Press press = *old;
        std::erase_if(presses_, [pointerId](const Press& x) { return x.id == pointerId; });
        if (Selectable* t = press.target.get()) t->OnPointerUp(EventFor(press, press.lastPosition));
    }
    Selectable* target = Pick(point);
    if (target)
        for (auto& p : presses_)
            if (p.target.get() == target) target = nullptr;
    ScrollRect* view = ScrollViewOf(HitAt(point));
    if (target && UsesDrags(target)) view = nullptr;
    presses_.push_back(
        {pointerId, Handle<Selectable>(target), point, point, Handle<ScrollRect>(view), false});
    if (target) target->OnPointerDown(EventFor(presses_.back(), point));
    return target;
}

void UiPointer::Drag(Vec2 point, int pointerId) {
    Press* p = Find(pointerId);
    if (!p) return;
    ScrollRect* view = p->view.get();
    if (view && !p->dragging &&
        std::hypot(point.x - p->pressPosition.x, point.y - p->pressPosition.y) > kDragThreshold) {
        // The press turns into a drag of the view: the control lets go, and never clicks.
        p->dragging = true;
        p->lastPosition = p->pressPosition;
        if (Selectable* t = p->target.get()) {
            p->target.Reset();
            t->OnPointerUp(EventFor(*p, point));
        }
        p = Find(pointerId);  // the up hook may have started or ended presses
        if (!p) return;
        view = p->view.get();
    }
    if (p->dragging) {
        if (view) view->OnDrag(point - p->lastPosition, screen_);
        p->lastPosition = point;
        return;
    }
    Selectable* target = p->target.get();
    PointerEvent e = EventFor(*p, point);
    p->lastPosition = point;
    if (target && target->IsInteractable()) target->OnDrag(e);
}

Selectable* UiPointer::PointerUp(Vec2 point, int pointerId) {
    Press* p = Find(pointerId);
    if (!p) return nullptr;
    Press press = *p;
    std::erase_if(presses_, [pointerId](const Press& x) { return x.id == pointerId; });
    Selectable* target = press.target.get();
    if (!target) return nullptr;
    PointerEvent e = EventFor(press, point);
    target->OnPointerUp(e);
    // The up hook may have destroyed or disabled things; look again.
    target = press.target.get();
    if (!target || !target->IsInteractable() || Pick(point) != target) return nullptr;
    target->OnPointerClick(e);
    return target;
}

void UiPointer::ReleaseAll() {
    auto presses = std::move(presses_);
    presses_.clear();
    for (auto& p : presses)
        if (Selectable* t = p.target.get()) t->OnPointerUp(EventFor(p, p.lastPosition));
}

}  // namespace th
