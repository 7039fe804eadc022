/*
 * Walks every canvas's object tree once a frame and turns its widgets into ImGui draw commands.
 * Draw stores the frame's lists, state and scale in members that the other methods read, so they
 * work only from within it. DrawTree carries the faded alpha and the clipping down the tree, and
 * paints an object before its children, which therefore lie on top. DrawWidgets picks textures and
 * hands the shapes to the slicing, turning and text helpers. The open dropdown's list comes last,
 * on the front list, and leaves its row rectangles behind for PressOnDropdownList.
 */
#include "platform/render/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/render/FontSet.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RuntimeSprites.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace th {

namespace {

// Channels are clamped and rounded to the nearest of 255 steps, so 0.5 becomes 128. The extra
// alpha is multiplied in before the clamp.
ImU32 Pack(Color c, float alpha = 1) {
    auto ch = [](float v) { return static_cast<ImU32>(std::lround(Clamp01(v) * 255.0f)); };
    return ch(c.r) << IM_COL32_R_SHIFT | ch(c.g) << IM_COL32_G_SHIFT | ch(c.b) << IM_COL32_B_SHIFT |
           ch(c.a * alpha) << IM_COL32_A_SHIFT;
}

Color Tinted(Color c, Color tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

ImVec2 Min(const Rect& r) {
    return {r.x, r.y};
}
ImVec2 Max(const Rect& r) {
    return {r.xMax(), r.yMax()};
}

// The usual button tints: under the pointer a touch lighter than pressed, disabled half faded.
Color StateTint(const Selectable* s, const UiFrameState& st) {
    if (!s->IsInteractable()) return {0.78f, 0.78f, 0.78f, 0.5f};
    // The pressed look needs the pointer to be still over the control; dragging off it takes the
    // look away while the button is held.
    if (st.pressed == s && st.hovered == s) return {0.78f, 0.78f, 0.78f, 1};
    // While another control is held down, passing over this one does not light it up.
    if (st.hovered == s && (!st.pressed || st.pressed == s)) return {0.96f, 0.96f, 0.96f, 1};
    if (s->IsSelected()) return {0.96f, 0.96f, 0.96f, 1};
    return {1, 1, 1, 1};
}

// A disabled control is passed over, so it neither tints the object's image nor gets its own parts
// drawn.
Selectable* FirstEnabledSelectable(const GameObject& go) {
    for (auto* s : go.GetComponents<Selectable>())
        if (s->enabled()) return s;
    return nullptr;
}

const Color kInk{0.196f, 0.196f, 0.196f, 1};
const Color kPlaceholderInk{0.196f, 0.196f, 0.196f, 0.45f};  // a hint in an empty field
const Color kAccent{0.22f, 0.52f, 0.92f, 1};

// A point (u, v) of the whole picture in the texture it lives in (a region of the atlas).
ImVec2 Uv(const GpuTexture& t, float u, float v) {
    // For a region from 0.25 to 0.5, u = 0.5 gives 0.375. A texture that is all one picture has
    // the region 0 to 1, which leaves u as it is.
    return {t.u0 + (t.u1 - t.u0) * u, t.v0 + (t.v1 - t.v0) * v};
}

}  // namespace

void UiRenderer::Draw(ImDrawList* back, ImDrawList* front, const UiFrameState& state,
                      const std::string& contentDir) {
    back_ = back;
    front_ = front;
    state_ = state;
    contentDir_ = contentDir;
    drawn_ = 0;
    pictures_.clear();
    for (Canvas* c : Canvas::InDrawOrder()) {
        GameObject& root = *c->gameObject();
        scale_ = c->ScaleFor(state.screen);
        // A canvas placed under other objects starts from the alpha of its parent, since the walk
        // begins at the canvas and would not meet the groups above it.
        float above = root.parent() ? EffectiveAlpha(*root.parent()) : 1.0f;
        DrawTree(root, above, true);
    }
    DrawDropdownList();
}

void UiRenderer::DrawTree(GameObject& go, float parentAlpha, bool isCanvas) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!go.activeSelf() || go.destroyPending()) return;
    float alpha = parentAlpha;
    // Nested groups multiply: 0.5 inside 0.5 shows at 0.25. An alpha that is not a number counts
    // as 0, so it cannot spread to the colours below.
    for (auto* cg : go.GetComponents<CanvasGroup>())
        if (cg->enabled()) alpha *= std::isnan(cg->alpha) ? 0 : Clamp01(cg->alpha);
    // 0.002 is about half of one step of 8-bit alpha (0.002 × 255 = 0.51), so nothing visible is
    // lost by skipping the subtree.
    if (alpha <= 0.002f) return;
    Rect r{0, 0, state_.screen.x, state_.screen.y};
    auto* rt = go.GetComponent<RectTransform>();
    // A canvas fills the screen whatever its own RectTransform says.
    if (!isCanvas && rt) r = rt->ScreenRect(state_.screen);

    ScrollRect* scroll = go.GetComponent<ScrollRect>();
    if (scroll && !scroll->enabled()) scroll = nullptr;
    // The content is laid out before the children are visited, because their rectangles are worked
    // out as each is drawn.
    if (scroll) scroll->LayoutContent(state_.screen);

    // An object without a RectTransform draws nothing itself, but its children are still visited.
    if (isCanvas || rt) DrawWidgets(go, r, alpha);

    // The clip is intersected with the one in force, so a scroll view inside another cannot draw
    // outside the outer one. It is pushed after the view's own widgets, which are not cut by it.
    if (scroll) back_->PushClipRect(Min(r), Max(r), true);
    for (auto& child : go.children())
        DrawTree(*child, alpha, false);
    if (scroll) {
        // The clip must come off before the hints, which then lie over the content.
        back_->PopClipRect();
        DrawScrollHints(*scroll, r, alpha);
    }
}

void UiRenderer::DrawScrollHints(ScrollRect& scroll, const Rect& r, float alpha) {
    Vec2 over = scroll.Overflow(state_.screen);
    Vec2 pos = scroll.normalizedPosition;
    // Shades over the edges with more content beyond them, fading into the view.
    if (scroll.fadeColor.a > 0) {
        Color solid = scroll.fadeColor;
        // The clear end keeps the same red, green and blue, so the shade changes only in opacity
        // on its way into the view.
        Color clear{solid.r, solid.g, solid.b, 0};
        ImU32 a = Pack(solid, alpha), z = Pack(clear, alpha);
        // A view 600 wide at scale 1 gets a shade of 72 (12%), one 2000 wide stops at 120.
        float w = std::min(r.width * 0.12f, 120 * scale_),
              h = std::min(r.height * 0.12f, 120 * scale_);
        // The colours go round from the top left corner clockwise, so this one is solid on the
        // left. The small tolerance hides the shade when the view rests at that end.
        if (over.x > 0 && pos.x > 0.001f)
            back_->AddRectFilledMultiColor(Min(r), {r.x + w, r.yMax()}, a, z, z, a);
        if (over.x > 0 && pos.x < 0.999f)
            back_->AddRectFilledMultiColor({r.xMax() - w, r.y}, Max(r), z, a, a, z);
        if (over.y > 0 && pos.y > 0.001f)
            back_->AddRectFilledMultiColor(Min(r), {r.xMax(), r.y + h}, a, a, z, z);
        if (over.y > 0 && pos.y < 0.999f)
            back_->AddRectFilledMultiColor({r.x, r.yMax() - h}, Max(r), z, z, a, a);
    }
    if (!scroll.showScrollbar) return;
    // A thin track with a thumb as long as the share of the content in view.
    float thick = std::max(3.0f, 10 * scale_);
    ImU32 track = Pack({0, 0, 0, 0.35f}, alpha), thumb = Pack(scroll.scrollbarColor, alpha);
    if (over.x > 0) {
        // The bar stops one thickness short of each end, which keeps it clear of the vertical bar
        // in the corner.
        Rect bar{r.x + thick, r.yMax() - thick, r.width - 2 * thick, thick};
        // A view 400 wide with 400 more beyond it and a thickness of 10 has a bar of 380 and a
        // thumb of 380 × 400 / 800 = 190. The minimum of three thicknesses keeps the thumb visible
        // for very long content.
        float len = std::max(thick * 3, bar.width * r.width / (r.width + over.x));
        // The thumb travels only the space it leaves free, so position 1 puts its far end exactly
        // at the end of the bar.
        float at = bar.x + (bar.width - len) * Clamp01(pos.x);
        back_->AddRectFilled(Min(bar), Max(bar), track, thick * 0.5f);
        back_->AddRectFilled({at, bar.y}, {at + len, bar.yMax()}, thumb, thick * 0.5f);
    }
    if (over.y > 0) {
        Rect bar{r.xMax() - thick, r.y + thick, thick, r.height - 2 * thick};
        float len = std::max(thick * 3, bar.height * r.height / (r.height + over.y));
        float at = bar.y + (bar.height - len) * Clamp01(pos.y);
        back_->AddRectFilled(Min(bar), Max(bar), track, thick * 0.5f);
        back_->AddRectFilled({bar.x, at}, {bar.xMax(), at + len}, thumb, thick * 0.5f);
    }
}

// Draws the object's image first, then the parts of its control, then its text, so each lies over
// the one before. The state tint of the control also colours the image, which is how a plain
// button shows that it is hovered or pressed.
void UiRenderer::DrawWidgets(GameObject& go, const Rect& r, float alpha) {
    Selectable* control = FirstEnabledSelectable(go);
    Color tint = control ? StateTint(control, state_) : Color{1, 1, 1, 1};

    if (auto* img = go.GetComponent<Image>(); img && img->enabled()) {
        Color c = Tinted(img->color, tint);
        float fill = std::isnan(img->fillAmount) ? 0 : Clamp01(img->fillAmount);
        // Filling runs from the left. For a plain picture the texture is cut at the same share, so
        // it is uncovered rather than squeezed.
        Rect shown{r.x, r.y, r.width * fill, r.height};
        const GpuTexture* tex = nullptr;
        // "@name" is what a camera with that target texture drew this frame (rows bottom-up).
        bool rendered = !img->sprite.empty() && img->sprite[0] == '@';
        if (rendered)
            tex = textures_.Find(img->sprite);
        else if (RuntimeSprites::IsRuntimeName(img->sprite))
            tex = textures_.FromRuntime(img->sprite);  // downloaded pictures, video frames
        else if (!img->sprite.empty() && !(tex = atlas_.Find(img->sprite)))
            tex = textures_.Get(contentDir_ + "/sprites/" + img->sprite + ".png", false,
                                "sprite '" + img->sprite + "'", "drawing a plain rectangle");
        if (shown.width > 0 && shown.height > 0 && !img->sprite.empty()) {
            // Records only what the current clip leaves of the picture: one from x = 80 to 180 in
            // a view that begins at 100 is listed as 80 wide. A picture scrolled fully out of view
            // is not listed.
            ImVec2 lo = back_->GetClipRectMin(), hi = back_->GetClipRectMax();
            float x0 = std::max(shown.x, lo.x), y0 = std::max(shown.y, lo.y);
            float x1 = std::min(shown.xMax(), hi.x), y1 = std::min(shown.yMax(), hi.y);
            if (x1 > x0 && y1 > y0) pictures_.push_back({img->sprite, {x0, y0, x1 - x0, y1 - y0}});
        }
        float turn = go.transform().localEulerAngles().z;
        // Turned pictures take this path even when they have a border, so the border stretches
        // with the rest.
        if (shown.width > 0 && shown.height > 0 && std::fabs(turn) > 0.01f) {
            DrawTurned(tex, shown, r, go.GetComponent<RectTransform>(), turn, rendered, fill,
                       Pack(c, alpha));
        } else if (shown.width > 0 && shown.height > 0) {
            auto id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex ? tex->id : 0));
            // Slicing divides by the texture's size, hence the checks on it. A partly filled
            // sliced picture is fitted whole into the shown width and so keeps both its ends.
            if (tex && !rendered && img->border > 0 && tex->width > 0 && tex->height > 0)
                DrawSliced(id, shown, img->border, *tex, Pack(c, alpha));
            else if (tex)
                back_->AddImage(id, Min(shown), Max(shown), Uv(*tex, 0, rendered ? 1.0f : 0.0f),
                                Uv(*tex, fill, rendered ? 0.0f : 1.0f), Pack(c, alpha));
            else
                back_->AddRectFilled(Min(shown), Max(shown), Pack(c, alpha));
        }
        ++drawn_;
    }

    // Without an enabled control the pointer is null, and a dynamic_cast of null gives null, so
    // this whole chain falls through. So does a control of none of these kinds.
    if (auto* slider = dynamic_cast<Slider*>(control)) {
        float t = slider->normalizedValue();
        float barH = std::max(2.0f, r.height * 0.35f);
        Rect bar{r.x, r.y + (r.height - barH) * 0.5f, r.width, barH};
        back_->AddRectFilled(Min(bar), Max(bar),
                             Pack(Tinted({0.75f, 0.75f, 0.75f, 1}, tint), alpha), barH * 0.5f);
        back_->AddRectFilled(Min(bar), {bar.x + bar.width * t, bar.yMax()},
                             Pack(Tinted(kAccent, tint), alpha), barH * 0.5f);
        // The knob's centre runs from edge to edge of the rectangle, so at either end it sticks
        // out by its radius: 9 for a slider 20 high.
        ImVec2 knob{r.x + r.width * t, r.y + r.height * 0.5f};
        float rad = std::max(3.0f, r.height * 0.45f);
        back_->AddCircleFilled(knob, rad, Pack(Tinted({1, 1, 1, 1}, tint), alpha), 24);
        back_->AddCircle(knob, rad, Pack(Tinted({0.45f, 0.45f, 0.45f, 1}, tint), alpha), 24,
                         std::max(1.0f, rad * 0.12f));
    } else if (auto* toggle = dynamic_cast<Toggle*>(control)) {
        float side = std::min(r.width, r.height);
        Rect box{r.x, r.y + (r.height - side) * 0.5f, side, side};
        // An image on the same object takes the place of the box, and only the tick is added.
        if (!go.GetComponent<Image>()) {
            back_->AddRectFilled(Min(box), Max(box), Pack(Tinted({1, 1, 1, 1}, tint), alpha),
                                 side * 0.12f);
            back_->AddRect(Min(box), Max(box), Pack(Tinted({0.45f, 0.45f, 0.45f, 1}, tint), alpha),
                           side * 0.12f, 0, std::max(1.0f, side * 0.06f));
        }
        if (toggle->isOn) {
            ImVec2 pts[3] = {{box.x + side * 0.22f, box.y + side * 0.52f},
                             {box.x + side * 0.42f, box.y + side * 0.72f},
                             {box.x + side * 0.78f, box.y + side * 0.28f}};
            back_->AddPolyline(pts, 3, Pack(Tinted({0.12f, 0.55f, 0.22f, 1}, tint), alpha), 0,
                               std::max(1.5f, side * 0.13f));
        }
    } else if (auto* dd = dynamic_cast<Dropdown*>(control)) {
        float pad = r.height * 0.3f;
        // Leaves room for the arrow. In a box 200 × 40 the text runs from 12 to 168 and the arrow
        // from 172 to 184.
        Rect text{r.x + pad, r.y, r.width - pad * 2 - r.height * 0.5f, r.height};
        DrawText(back_, dd->captionText(), text, r.height * 0.5f, Pack(kInk, alpha),
                 Text::MiddleLeft, false);
        float ax = r.xMax() - pad - r.height * 0.25f, ay = r.y + r.height * 0.5f,
              as = r.height * 0.15f;
        back_->AddTriangleFilled({ax - as, ay - as * 0.6f}, {ax + as, ay - as * 0.6f},
                                 {ax, ay + as * 0.7f}, Pack(kInk, alpha));
    } else if (auto* field = dynamic_cast<InputField*>(control)) {
        float pad = r.height * 0.25f;
        Rect text{r.x + pad, r.y, r.width - pad * 2, r.height};
        float px = r.height * 0.5f;
        // The text is kept on one line, so a long entry has to be cut at the edge of the field.
        back_->PushClipRect(Min(r), Max(r), true);
        if (field->text.empty() && !field->isFocused() && !field->placeholder.empty())
            DrawText(back_, field->placeholder, text, px, Pack(kPlaceholderInk, alpha),
                     Text::MiddleLeft, false);
        else
            DrawText(back_, field->text, text, px, Pack(kInk, alpha), Text::MiddleLeft, false);
        // The caret shows for the first half of every second.
        if (field->isFocused() && std::fmod(state_.time, 1.0f) < 0.5f) {
            ImFont* font = fonts_.For(px);
            // Measured with the font and size that DrawText uses, so the caret lands just after
            // the last letter. For text longer than the field it stops at the right edge of the
            // text area.
            float w = font->CalcTextSizeA(px, FLT_MAX, 0, field->text.c_str()).x;
            float cx = std::min(text.x + w + 1, text.xMax());
            back_->AddLine({cx, r.y + r.height * 0.22f}, {cx, r.yMax() - r.height * 0.22f},
                           Pack(kInk, alpha), std::max(1.0f, px * 0.08f));
        }
        back_->PopClipRect();
    }

    if (auto* text = go.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
        // Font sizes are in canvas units, so the scale turns them into screen size.
        DrawText(back_, text->text, r, static_cast<float>(std::max(1, text->fontSize)) * scale_,
                 Pack(text->color, alpha), text->alignment, true, text->bold);
        ++drawn_;
    }
}

void UiRenderer::DrawSliced(void* id, const Rect& r, float border, const GpuTexture& tex,
                            unsigned color) {
    // At most half the sprite; corners stay square on screen: the border in canvas units,
    // shrunk to fit the rectangle.
    float b = std::min({border, tex.width * 0.5f, tex.height * 0.5f});
    // A border of 16 on a 64 × 64 sprite at scale 2 wants corners of 32. In a rectangle 200 × 50
    // they shrink to 25, half its height, while the texture is still cut at 16 / 64 = 0.25.
    float c = std::min({b * scale_, r.width * 0.5f, r.height * 0.5f});
    float ub = b / static_cast<float>(tex.width);
    float vb = b / static_cast<float>(tex.height);
    const float xs[4] = {r.x, r.x + c, r.xMax() - c, r.xMax()};
    const float ys[4] = {r.y, r.y + c, r.yMax() - c, r.yMax()};
    const float us[4] = {0, ub, 1 - ub, 1};
    const float vs[4] = {0, vb, 1 - vb, 1};
    // Draws the grid of three by three pieces and skips the empty ones. In the example above the
    // middle row has no height, which leaves six.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                back_->AddImage(id, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, Uv(tex, us[i], vs[j]),
                                Uv(tex, us[i + 1], vs[j + 1]), color);
}

void UiRenderer::DrawTurned(const GpuTexture* tex, const Rect& shown, const Rect& r,
                            const RectTransform* rt, float degrees, bool rendered, float fill,
                            unsigned color) {
    // Corners of the shown part turned about the widget's pivot; y is down, so a positive
    // angle turns clockwise on screen.
    Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    // The pivot is taken from the full rectangle, not the filled part, so a bar that fills up
    // while turned keeps its place.
    float px = r.x + r.width * pivot.x, py = r.y + r.height * pivot.y;
    float a = degrees * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    // At 90 degrees a point 10 to the right of the pivot lands 10 below it.
    auto turned = [&](float x, float y) {
        float dx = x - px, dy = y - py;
        return ImVec2{px + dx * cs - dy * sn, py + dx * sn + dy * cs};
    };
    // Clockwise from the top left; the texture corners below must be given in the same order.
    ImVec2 p[4] = {turned(shown.x, shown.y), turned(shown.xMax(), shown.y),
                   turned(shown.xMax(), shown.yMax()), turned(shown.x, shown.yMax())};
    if (!tex) {
        back_->AddQuadFilled(p[0], p[1], p[2], p[3], color);
        return;
    }
    // A camera's picture has its rows bottom-up, so its v runs the other way.
    float v0 = rendered ? 1.0f : 0.0f, v1 = rendered ? 0.0f : 1.0f;
    back_->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex->id)), p[0],
                        p[1], p[2], p[3], Uv(*tex, 0, v0), Uv(*tex, fill, v0), Uv(*tex, fill, v1),
                        Uv(*tex, 0, v1), color);
}

void UiRenderer::DrawText(ImDrawList* list, const std::string& s, const Rect& r, float px,
                          unsigned color, int alignment, bool wrap, bool bold) {
    if (s.empty() || px < 1) return;
    ImFont* font = fonts_.For(px, bold);
    if (!font) return;
    // Word wrapping wants the size as a factor of the font's own, while measuring and drawing want
    // it in pixels.
    float scale = px / font->FontSize;
    // Break into lines: at newlines, and at word boundaries to fit the width when wrapping.
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    const char* p = s.c_str();
    const char* end = p + s.size();
    for (;;) {
        const char* nl = std::find(p, end, '\n');
        const char* stop = nl;
        if (wrap && r.width > 0) {
            const char* w = font->CalcWordWrapPositionA(scale, p, nl, r.width);
            // A break at p itself would make no progress and loop for ever, so in that case the
            // rest of the line stays whole.
            if (w > p && w < nl) stop = w;
        }
        lines.push_back({p, stop, font->CalcTextSizeA(px, FLT_MAX, 0, p, stop).x});
        if (stop < nl) {
            p = stop;
            while (p < nl && (*p == ' ' || *p == '\t'))
                ++p;  // a wrap eats its spaces
            // If only blanks were left before the newline, the line is finished and no empty one
            // is added for them.
            if (p < nl) continue;
        }
        // A newline at the very end still gives one empty last line, which counts towards the
        // height.
        if (nl == end) break;
        p = nl + 1;
    }
    // The alignment counts along rows of three: 5 gives 5 % 3 = 2 (right) and 5 / 3 = 1 (middle).
    // Values out of range are clamped to the nearest corner.
    int h = std::clamp(alignment, 0, 8) % 3;  // 0 left, 1 centre, 2 right
    int v = std::clamp(alignment, 0, 8) / 3;  // 0 top, 1 middle, 2 bottom
    float total = px * static_cast<float>(lines.size());
    // Each line is px high. Two lines of 20 centred in a height of 100 start 30 down.
    float y = r.y + (v == 0 ? 0 : v == 1 ? (r.height - total) * 0.5f : r.height - total);
    for (const Line& l : lines) {
        float x = r.x + (h == 0 ? 0 : h == 1 ? (r.width - l.width) * 0.5f : r.width - l.width);
        // An empty line draws nothing but still moves y on. Positions are rounded to whole pixels
        // to keep the letters sharp.
        if (l.end > l.begin)
            list->AddText(font, px, {std::round(x), std::round(y)}, color, l.begin, l.end);
        y += px;
    }
}

void UiRenderer::DrawDropdownList() {
    // Cleared before the early returns, so a closed list leaves no rows behind to be pressed.
    openRows_.clear();
    Dropdown* d = open_.get();
    if (!d) return;
    // A dropdown that is disabled while its list is open closes it.
    if (!d->IsInteractable() || !d->gameObject()->GetComponent<RectTransform>()) {
        open_.Reset();
        return;
    }
    Rect head = d->gameObject()->GetComponent<RectTransform>()->ScreenRect(state_.screen);
    openHeader_ = head;
    float rowH = head.height;
    float listH = rowH * static_cast<float>(d->options.size());
    float y0 = head.yMax();
    // Opens upwards only when the list does not fit below and does fit above. On a screen 720
    // high, a header at 600 with height 40 and four options would reach 800, so the list starts at
    // 440 instead.
    if (y0 + listH > state_.screen.y && head.y - listH >= 0) y0 = head.y - listH;
    Rect list{head.x, y0, head.width, listH};
    front_->AddRectFilled(Min(list), Max(list), Pack({1, 1, 1, 1}), 0);
    for (size_t i = 0; i < d->options.size(); ++i) {
        Rect row{head.x, y0 + rowH * static_cast<float>(i), head.width, rowH};
        openRows_.push_back(row);
        bool over = state_.mouseInside && row.Contains(state_.mouse);
        // The row under the pointer takes the hover colour even when it is also the chosen one.
        if (over || static_cast<int>(i) == d->value)
            front_->AddRectFilled(
                Min(row), Max(row),
                Pack(over ? Color{0.80f, 0.88f, 1, 1} : Color{0.92f, 0.92f, 0.92f, 1}));
        float pad = rowH * 0.3f;
        DrawText(front_, d->options[i], {row.x + pad, row.y, row.width - pad * 2, row.height},
                 rowH * 0.5f, Pack(kInk), Text::MiddleLeft, false);
    }
    front_->AddRect(Min(list), Max(list), Pack({0.55f, 0.55f, 0.55f, 1}));
}

// Any press closes the list. The result is true when the press landed on a row, which is then
// chosen, or on the header, which only closes it; elsewhere it is false.
bool UiRenderer::PressOnDropdownList(Vec2 point) {
    Dropdown* d = open_.get();
    if (!d) return false;
    open_.Reset();
    // The rows date from the last Draw and the options may have changed since, so both sizes limit
    // the search.
    for (size_t i = 0; i < openRows_.size() && i < d->options.size(); ++i)
        if (openRows_[i].Contains(point)) {
            d->SetValue(static_cast<int>(i));
            return true;
        }
    return openHeader_.Contains(point);
}

}  // namespace th
