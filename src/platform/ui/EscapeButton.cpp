#include "platform/ui/EscapeButton.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace th {

namespace {

// The last marked button in draw order under `go` (itself first, then its children in order).
void Walk(GameObject& go, Button*& last) {
    if (!go.activeSelf()) return;
    if (auto* mark = go.GetComponent<EscapeButton>(); mark && mark->enabled())
        if (auto* b = go.GetComponent<Button>(); b && b->enabled() && b->interactable) last = b;
    for (const auto& child : go.children())
        Walk(*child, last);
}

}  // namespace

Button* EscapeButton::Topmost() {
    Button* last = nullptr;
    for (Canvas* c : Canvas::InDrawOrder())
        Walk(*c->gameObject(), last);
    return last;
}

Button* EscapeButton::PressTopmost() {
    Button* b = Topmost();
    return b && b->Click() ? b : nullptr;
}

}  // namespace th
