#pragma once
// The paint test surface: on start a 1024 × 1024 float splat map goes to its own material as
// "_Splat", with a red brush; while the primary pointer is held, the ray from `cam` through the
// pointer paints a stamp where it meets this surface, as WheelTracks does. Every interface pass
// shows the map in a 256 × 256 square at the top-left corner.
#include <memory>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Registry.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace th {

class DrawWithMouse : public Component {
public:
    Handle<Camera> cam;
    std::string drawShader = "SplatBrush";
    float brushSize = 12;
    float brushStrength = 0.5f;
    std::shared_ptr<RenderTexture> splatMap;
    Material* snowMaterial = nullptr;  // its own material, taken on start
    Material drawMaterial;
    RaycastHit hit;

    void Start() override;
    void Update() override;
    void OnGUI() override;
    // Paints where the ray through a viewport point meets this surface; false when it misses.
    bool PaintAtViewport(Vec2 viewport);

    static void Reflect(Fields<DrawWithMouse>& f) {
        f.field("cam", &DrawWithMouse::cam)
            .field("drawShader", &DrawWithMouse::drawShader)
            .field("brushSize", &DrawWithMouse::brushSize)
            .field("brushStrength", &DrawWithMouse::brushStrength);
    }

private:
    bool brushOk_ = false;
};

}  // namespace th
