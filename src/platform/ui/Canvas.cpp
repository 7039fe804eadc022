/*
 * Works out a canvas's scale and finds the canvases to draw. ScaleFor feeds SizeFor, RootOf climbs
 * the parents, and InDrawOrder walks down from the scene roots and sorts what it gathers.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace th {

float Canvas::ScaleFor(Vec2 screen) const {
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    float wr = screen.x / referenceResolution.x, hr = screen.y / referenceResolution.y;
    if (screenMatchMode == kExpand) return std::min(wr, hr);
    if (screenMatchMode == kShrink) return std::max(wr, hr);
    // Mixing logarithms gives a geometric blend: ratios 1 and 4 become 0 and 2, meet at 1 for m =
    // 0.5, and yield a scale of 2, not 2.5.
    float w = std::log2(wr);
    float h = std::log2(hr);
    float m = std::isnan(matchWidthOrHeight) ? 0.5f : Clamp01(matchWidthOrHeight);
    return std::exp2(w + (h - w) * m);
}

Vec2 Canvas::SizeFor(Vec2 screen) const {
    float s = ScaleFor(screen);
    return {screen.x / s, screen.y / s};
}

Canvas* Canvas::RootOf(const GameObject& go) {
    Canvas* root = nullptr;
    // Climbing goes on after a match, so the last canvas found, the outermost, wins.
    for (const GameObject* g = &go; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) root = c;
    return root;
}

namespace {

void CollectCanvases(const GameObject& go, std::vector<Canvas*>& out) {
    if (!go.activeSelf() || go.destroyPending()) return;
    if (auto* c = go.GetComponent<Canvas>()) {
        // A disabled canvas hides its whole tree, nested canvases included.
        if (c->enabled()) out.push_back(c);
        // The walk stops at the first canvas on a branch, so nested ones are not listed.
        return;
    }
    for (auto& child : go.children())
        CollectCanvases(*child, out);
}

}  // namespace

std::vector<Canvas*> Canvas::InDrawOrder() {
    std::vector<Canvas*> out;
    if (!Engine::Exists()) return out;
    Engine& e = Engine::Get();
    for (Scene* s : {&e.activeScene(), &e.persistentScene()})
        for (auto& root : s->roots())
            CollectCanvases(*root, out);
    // A stable sort keeps canvases of equal sortingOrder in the order they were gathered.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

}  // namespace th
