#pragma once
// Draws the interface model through Dear ImGui draw lists: every canvas in draw order, each
// widget in hierarchy order (parents under children, earlier siblings under later ones).
//   - Image: its sprite (content/sprites/<name>.png) or a plain rectangle in its colour,
//     cut to fillAmount from the left; a missing sprite is logged once and drawn plain. With a
//     border the sprite is nine-sliced (corners keep their size; see Image.h). An
//     object turned about its z axis (Transform) draws its Image turned about the widget's
//     pivot, clockwise on screen for a positive angle (needles, pointers); layout and pointer
//     hits stay those of the unturned rectangle.
//   - Text: DejaVu Sans (bold when asked) at fontSize times the canvas scale, wrapped to the
//     rectangle, aligned.
//   - Controls tint the Image on their object by state (normal, highlighted under the pointer,
//     pressed, selected, disabled) and draw their own parts: a slider's fill and handle, a
//     toggle's check mark, a dropdown's caption and open list, an input field's text and caret.
//   - CanvasGroup alpha fades whole subtrees; inactive objects and disabled components are
//     skipped. A ScrollRect lays out its content and clips it to its rectangle, then draws its
//     scroll bar and edge fades when it has them and its content overflows.
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/render/UiFrameState.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Rect.h"

struct ImDrawList;

namespace th {

class FontSet;
class GameObject;
class RectTransform;
class ScrollRect;
class SpriteAtlas;
class TextureCache;
struct GpuTexture;

class UiRenderer {
public:
    UiRenderer(FontSet& fonts, TextureCache& textures, const SpriteAtlas& atlas)
        : fonts_(fonts), textures_(textures), atlas_(atlas) {}

    // `back` receives the widgets, `front` the open dropdown list.
    void Draw(ImDrawList* back, ImDrawList* front, const UiFrameState& state,
              const std::string& contentDir);
    int widgetsDrawn() const { return drawn_; }

    // Every Image with a sprite drawn in the last frame, with the part of its rectangle that
    // showed (inside the screen and any scroll view's clip), in drawing order.
    struct Picture {
        std::string sprite;
        Rect rect;
    };
    const std::vector<Picture>& pictures() const { return pictures_; }

    // The dropdown whose option list is showing, or null.
    Dropdown* openDropdown() const { return open_.get(); }
    void OpenDropdown(Dropdown* d) { open_.Reset(d); }
    void CloseDropdown() { open_.Reset(); }
    // A pointer press while a list is open: on an option it picks it; anywhere it closes the
    // list. Returns true when the press landed on the list or its dropdown (nothing else should
    // get it).
    bool PressOnDropdownList(Vec2 point);

private:
    void DrawTree(GameObject& go, float parentAlpha, bool isCanvas);
    void DrawWidgets(GameObject& go, const Rect& r, float alpha);
    void DrawScrollHints(ScrollRect& scroll, const Rect& r, float alpha);
    void DrawTurned(const GpuTexture* tex, const Rect& shown, const Rect& r,
                    const RectTransform* rt, float degrees, bool rendered, float fill,
                    unsigned color);
    void DrawDropdownList();
    void DrawText(ImDrawList* list, const std::string& text, const Rect& r, float pixelSize,
                  unsigned color, int alignment, bool wrap, bool bold = false);
    void DrawSliced(void* textureId, const Rect& r, float border, const GpuTexture& tex,
                    unsigned color);

    FontSet& fonts_;
    TextureCache& textures_;
    const SpriteAtlas& atlas_;
    ImDrawList* back_ = nullptr;
    ImDrawList* front_ = nullptr;
    UiFrameState state_;
    std::string contentDir_;
    float scale_ = 1;  // of the canvas being drawn
    int drawn_ = 0;
    Handle<Dropdown> open_;
    Rect openHeader_;
    std::vector<Rect> openRows_;
    std::vector<Picture> pictures_;
};

}  // namespace th
