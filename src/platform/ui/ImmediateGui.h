#pragma once
// The interface pass's own drawing: OnGUI code draws pictures straight into screen rectangles
// (pixels, y down from the top-left corner), over the canvases. What one pass draws is shown
// until the next pass draws: the window draws the pictures of the latest pass, and a pass
// starts a new list as soon as it draws its first picture. Without a window the pictures are
// only kept (tests read them).
//
// `texture` names a picture as interface Images do: a sprite, "@<name>" for a camera's target
// texture, "@rt<serial>" for a RenderTexture.
#include <string>
#include <vector>

#include "platform/ui/Rect.h"

namespace th {

struct GuiPicture {
    Rect rect;
    std::string texture;
    Color tint{1, 1, 1, 1};
};

class ImmediateGui {
public:
    static void DrawTexture(const Rect& screen, const std::string& texture,
                            Color tint = {1, 1, 1, 1});
    // The latest pass's pictures and the frame it ran in (-1 before any).
    static const std::vector<GuiPicture>& pictures();
    static long frame();
    // The window's size in pixels (1920 × 1080 without a window); the window layer sets it.
    static Vec2 screenSize();
    static void SetScreenSize(Vec2 size);
    // Forgets every picture (a new engine).
    static void Clear();
};

// The primary pointer over the window (the mouse, or the first touch), for scene code that
// reads it directly: painting, drag-to-spin. The window layer writes it every frame.
class ScreenPointer {
public:
    static bool held();
    static Vec2 position();  // pixels, y down
    // Movement this frame, in pixels.
    static Vec2 delta();
    // "Mouse X" and "Mouse Y": this frame's movement × 0.1 (y up), as a mouse axis reads; 0
    // for another name.
    static float Axis(const std::string& name);

    // ---- written by the window layer (and by tests) ----
    static void NewFrame();
    static void Set(Vec2 position, bool held);
};

}  // namespace th
