#pragma once
// Gives a container its normal material back when the player's vehicle drives in here, undoing
// the see-through look its own trigger applied.
#include "platform/engine/Registry.h"
#include "platform/render/MeshRenderer.h"

namespace th {

class exittrigger : public Component {
public:
    Handle<MeshRenderer> TransContainer;
    Material Org_Material;
    void OnTriggerEnter(Collider& other) override;
    static void Reflect(Fields<exittrigger>& f) {
        f.field("TransContainer", &exittrigger::TransContainer)
            .field("Org_Material", &exittrigger::Org_Material);
    }
};

}  // namespace th
