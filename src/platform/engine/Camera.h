#pragma once
// A camera: where the 3D scene is seen from. The renderer draws the window from the enabled
// camera with the highest depth (ties: the first made) among those without a target texture.
// A camera with `targetTexture` draws into a picture of targetSize pixels instead, every
// `renderEvery` frames while it is enabled, which an interface Image shows as the sprite
// "@<targetTexture>" (mirror views, previews, the mini-map). Without a window it is only data.
#include <string>

#include "platform/engine/Registry.h"

namespace th {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    Color backgroundColor{0.53f, 0.72f, 0.9f, 1.0f};
    std::string targetTexture;
    Vec2 targetSize{512, 256};
    // Width over height of the picture it was last drawn into (the renderer keeps it current);
    // 16:9 until it is drawn.
    float aspect = 16.0f / 9.0f;
    // A camera with a target texture draws it every that many frames and keeps the last picture
    // in between (a mini-map needs no new picture every frame); 1 draws every frame.
    int renderEvery = 1;

    // Where a world point shows in this camera's picture: x from 0 at the left edge to 1 at
    // the right, y from 0 at the top to 1 at the bottom (the interface's y-down anchors), z the
    // distance in front of the camera along its view axis. A point behind the camera (negative
    // z) gets the x and y of its mirror image in front, so it stays on its own side.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // The ray from the camera through a viewport point (x, y as WorldToViewportPoint gives
    // them): the camera's position and a unit direction.
    void ViewportPointToRay(Vec2 viewport, Vec3* origin, Vec3* direction) const;

    // The camera the scene is drawn from, or null.
    static Camera* main();

    static void Reflect(Fields<Camera>& f) {
        f.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("depth", &Camera::depth)
            .field("backgroundColor", &Camera::backgroundColor)
            .field("targetTexture", &Camera::targetTexture)
            .field("targetSize", &Camera::targetSize)
            .field("renderEvery", &Camera::renderEvery);
    }
};

// Registers the engine's own component types (Camera).
void RegisterEngineTypes();

}  // namespace th
