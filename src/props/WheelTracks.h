#pragma once
// Ruts in mud or snow: on start a 1024 × 1024 float splat map goes to the terrain's material as
// "_Splat"; each frame every wheel in `wheels` casts a ray straight down, at most 0.8 m, against
// the "Ground" layer (trigger volumes too), and where it meets the terrain the brush paints a stamp
// at that point's texture coordinate ("_Coordinate", "_Strength" = brushStrength, "_Size" =
// brushSize texels). The terrain's surface shows the map as darker, pressed-in ground. A wheel
// lifted higher, over another layer, over other ground than the terrain, or on an inactive object
// paints nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace th {

class WheelTracks : public Component {
public:
    std::string drawShader = "SplatBrush";
    Material* snowMaterial = nullptr;  // the terrain's own material, taken on start
    Material drawMaterial;
    Handle<GameObject> terrain;
    std::vector<Handle<GameObject>> wheels;
    float brushSize = 10;
    float brushStrength = 0.3f;
    RaycastHit groundHit;
    int layerMask = 0;
    std::shared_ptr<RenderTexture> splatMap;

    static constexpr float kRayLength = 0.8f;
    static constexpr int kMapSize = 1024;

    void Start() override;
    void Update() override;

    static void Reflect(Fields<WheelTracks>& f) {
        f.field("drawShader", &WheelTracks::drawShader)
            .field("terrain", &WheelTracks::terrain)
            .field("wheels", &WheelTracks::wheels)
            .field("brushSize", &WheelTracks::brushSize)
            .range(0, 1024)
            .field("brushStrength", &WheelTracks::brushStrength)
            .field("layerMask", &WheelTracks::layerMask);
    }

private:
    bool brushOk_ = false;
};

// The draw material of a named draw shader ("SplatBrush" is the one there is); false, with the
// material untouched, for another name.
bool MakeDrawMaterial(const std::string& shader, Material* out);

// Paints one stamp of `brush` into `map` where `point` lies on `surface`'s top face; false (and
// nothing painted) when the point is not on it.
bool PaintAt(GameObject* surface, Vec3 point, float strength, float size, Material& brush,
             RenderTexture& map);

}  // namespace th
