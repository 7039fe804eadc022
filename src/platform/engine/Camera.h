#pragma once
// A camera: where the 3D scene is seen from. The renderer draws from the enabled camera with the
// highest depth (ties: the first made); without a window it is only data.
#include "platform/engine/Registry.h"

namespace th {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    Color backgroundColor{0.53f, 0.72f, 0.9f, 1.0f};

    // The camera the scene is drawn from, or null.
    static Camera* main();

    static void Reflect(Fields<Camera>& f) {
        f.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("depth", &Camera::depth)
            .field("backgroundColor", &Camera::backgroundColor);
    }
};

// Registers the engine's own component types (Camera).
void RegisterEngineTypes();

}  // namespace th
