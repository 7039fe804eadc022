#pragma once
// A container that turns see-through while the player's vehicle is behind it, so the camera
// keeps the car in view.
#include "city/BodyTouch.h"
#include "platform/engine/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace th {

class TransparentContainer : public Component {
public:
    Handle<MeshRenderer> TransContainer;
    Material Trans_Material;
    Material temp;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(Fields<TransparentContainer>& f) {
        f.field("TransContainer", &TransparentContainer::TransContainer)
            .field("Trans_Material", &TransparentContainer::Trans_Material)
            .field("temp", &TransparentContainer::temp);
    }

private:
    BodyTouch touch_;
};

}  // namespace th
