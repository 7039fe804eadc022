/*
 * Ties each drawing component's type to the string that scene files and the console look it up by.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/Atmosphere.h"
#include "platform/render/HeightFieldRenderer.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace th {

void RegisterRenderTypes() {
    Registry& r = Registry::Get();
    // Renaming a class can leave its string alone; changing a string breaks files that use it.
    r.Add<MeshRenderer>("MeshRenderer");
    r.Add<ModelRenderer>("ModelRenderer");
    r.Add<Light>("Light");
    r.Add<Atmosphere>("Atmosphere");
    r.Add<ParticleSystem>("ParticleSystem");
    r.Add<LensFlare>("LensFlare");
    r.Add<TrailRenderer>("TrailRenderer");
    r.Add<HeightFieldRenderer>("HeightFieldRenderer");
}

}  // namespace th
