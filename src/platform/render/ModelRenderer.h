#pragma once
// Draws a model file, or one node of it, at the object's transform:
//   {"type": "ModelRenderer", "model": "vehicles/pickup", "node": "Body",
//    "material": {"color": [0.2, 0.35, 0.7]}}
// `model` names content/models/<model>.glb. Without `node` every node of the file is drawn.
// The material's colour tints the parts painted with a "paint" material (a parked car's colour)
// and leaves the rest as modelled; its texture, if any, is not used. A model that does not load
// draws nothing and is logged once. Without a window a ModelRenderer is only data.
#include <string>

#include "platform/engine/Registry.h"
#include "platform/render/Material.h"

namespace th {

class ModelRenderer : public Component {
public:
    std::string model;
    std::string node;
    Material material{Color{1, 1, 1, 1}};
    bool castShadows = true;

    static void Reflect(Fields<ModelRenderer>& f) {
        f.field("model", &ModelRenderer::model)
            .field("node", &ModelRenderer::node)
            .field("material", &ModelRenderer::material)
            .field("castShadows", &ModelRenderer::castShadows);
    }
};

}  // namespace th
