#pragma once
// The parking goal: a marker that changes colour, an optional light, confetti, then the win.
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/render/MeshRenderer.h"

namespace th {

class CompleteStatus : public Component {
public:
    Handle<MeshRenderer> ColorMesh;  // the goal marker whose colour shows the state
    std::vector<Color> _Colors;      // 0 while waiting, 1 once reached
    Handle<GameObject> _arrow;
    Handle<GameObject> _light;
    std::vector<Handle<GameObject>> ConfetiParticles;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(Fields<CompleteStatus>& f) {
        f.field("ColorMesh", &CompleteStatus::ColorMesh)
            .field("_Colors", &CompleteStatus::_Colors)
            .field("_arrow", &CompleteStatus::_arrow)
            .field("_light", &CompleteStatus::_light)
            .field("ConfetiParticles", &CompleteStatus::ConfetiParticles);
    }

private:
    void SetColor(int index);
    Routine Completion();
    Routine Confetti();
};

}  // namespace th
