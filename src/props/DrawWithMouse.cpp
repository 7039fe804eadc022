/*
 * Paints on this object's surface under the held pointer. Start prepares the brush and a splat map
 * shared with the surface's material, Update turns the pointer position into a viewport point, and
 * PaintAtViewport stamps the map that OnGUI also displays.
 */
#include "props/DrawWithMouse.h"

#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SplatPainter.h"
#include "platform/ui/ImmediateGui.h"
#include "props/WheelTracks.h"

namespace th {

void DrawWithMouse::Start() {
    brushOk_ = MakeDrawMaterial(drawShader, &drawMaterial);
    if (!brushOk_)
        Log::Warning("DrawWithMouse on '" + gameObject()->Path() + "': no draw shader '" +
                     drawShader + "', painting nothing");
    drawMaterial.SetVector("_Color", {1, 0, 0, 1});
    auto* mr = gameObject()->GetComponent<MeshRenderer>();
    // Points into the renderer's material rather than owning a copy, so it is valid only while
    // that renderer lives.
    snowMaterial = mr ? &mr->material : nullptr;
    splatMap = std::make_shared<RenderTexture>(1024, 1024, RenderTextureFormat::ARGBFloat);
    if (snowMaterial) snowMaterial->SetTexture("_Splat", splatMap);
}

bool DrawWithMouse::PaintAtViewport(Vec2 viewport) {
    Camera* c = cam.get();
    if (!c || !brushOk_ || !splatMap) return false;
    Vec3 origin, dir;
    c->ViewportPointToRay(viewport, &origin, &dir);
    if (!Physics::Raycast(origin, dir, c->farClipPlane, Physics::kDefaultRaycastLayers, &hit))
        return false;
    // The ray's hit must be on this object; a hit on anything else paints nothing.
    if (!hit.collider || hit.collider->gameObject() != gameObject()) return false;
    return PaintAt(gameObject(), hit.point, brushStrength, brushSize, drawMaterial, *splatMap);
}

void DrawWithMouse::Update() {
    if (!ScreenPointer::held()) return;
    Vec2 s = ImmediateGui::screenSize();
    Vec2 p = ScreenPointer::position();
    // Pixels become fractions of the screen: x 480 on a width of 1920 gives 0.25.
    PaintAtViewport({p.x / s.x, p.y / s.y});
}

void DrawWithMouse::OnGUI() {
    if (splatMap) ImmediateGui::DrawTexture({0, 0, 256, 256}, SplatPainter::CacheName(*splatMap));
}

}  // namespace th
