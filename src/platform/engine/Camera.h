#pragma once
// A camera: where the 3D scene is seen from. The renderer draws the window from the enabled
// camera with the highest depth (ties: the first made) among those without a target texture.
// A camera with `targetTexture` draws into a picture of targetSize pixels instead, every frame
// while it is enabled, which an interface Image shows as the sprite "@<targetTexture>" (mirror
// views, previews). Without a window it is only data.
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

    // The camera the scene is drawn from, or null.
    static Camera* main();

    static void Reflect(Fields<Camera>& f) {
        f.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("depth", &Camera::depth)
            .field("backgroundColor", &Camera::backgroundColor)
            .field("targetTexture", &Camera::targetTexture)
            .field("targetSize", &Camera::targetSize);
    }
};

// Registers the engine's own component types (Camera).
void RegisterEngineTypes();

}  // namespace th
