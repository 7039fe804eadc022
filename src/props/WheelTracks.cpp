/*
 * Finds the ground under each wheel and stamps a brush into a splat map that the terrain's
 * material was given. Start has to run before Update, since it makes the layer mask, the brush,
 * the material pointer and the map. Update then only moves the brush and stamps.
 */
#include "props/WheelTracks.h"

#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

namespace th {

bool MakeDrawMaterial(const std::string& shader, Material* out) {
    if (shader != "SplatBrush") return false;
    *out = Material::Brush();
    return true;
}

bool PaintAt(GameObject* surface, Vec3 point, float strength, float size, Material& brush,
             RenderTexture& map) {
    auto* mr = surface ? surface->GetComponent<MeshRenderer>() : nullptr;
    Vec2 uv;
    // Checked before the brush is touched, so a miss leaves its coordinate, strength and size as
    // they were.
    if (!mr || !mr->TextureCoordAt(point, &uv)) return false;
    brush.SetVector(Material::kCoordinate, {uv.x, uv.y, 0, 0});
    brush.SetFloat(Material::kStrength, strength);
    brush.SetFloat(Material::kSize, size);
    map.Stamp(brush);
    return true;
}

void WheelTracks::Start() {
    // Worked out on every start, so a layerMask set through Reflect is replaced here.
    layerMask = static_cast<int>(Layers::Mask(Layers::NameToLayer("Ground")));
    brushOk_ = MakeDrawMaterial(drawShader, &drawMaterial);
    if (!brushOk_)
        Log::Warning("WheelTracks on '" + gameObject()->Path() + "': no draw shader '" +
                     drawShader + "', painting nothing");
    GameObject* t = terrain.get();
    auto* mr = t ? t->GetComponent<MeshRenderer>() : nullptr;
    snowMaterial = mr ? &mr->material : nullptr;
    splatMap = std::make_shared<RenderTexture>(kMapSize, kMapSize, RenderTextureFormat::ARGBFloat);
    if (snowMaterial) snowMaterial->SetTexture("_Splat", splatMap);
}

void WheelTracks::Update() {
    GameObject* t = terrain.get();
    // Start sets snowMaterial and goes on to create splatMap, so past this check the map can be
    // dereferenced below.
    if (!t || !snowMaterial || !brushOk_) return;
    for (const Handle<GameObject>& w : wheels) {
        GameObject* wheel = w.get();
        if (!wheel || !wheel->activeInHierarchy()) continue;
        // Trigger volumes count: a patch of mud is one, so that it is no step for the wheels.
        if (!Physics::Raycast(wheel->transform().position(), {0, -1, 0}, kRayLength,
                              static_cast<unsigned>(layerMask), &groundHit, true))
            continue;
        // The hit's texture coordinate is the terrain's only when the ray met the terrain.
        if (!groundHit.collider || groundHit.collider->gameObject() != t) continue;
        PaintAt(t, groundHit.point, brushStrength, brushSize, drawMaterial, *splatMap);
    }
}

}  // namespace th
