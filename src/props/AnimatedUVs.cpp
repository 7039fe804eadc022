/*
 * Scrolls textures by moving a material's offset, and turns billboards to match the main camera's
 * rotation.
 */
#include "props/AnimatedUVs.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Time.h"

namespace th {

void AnimatedUVs::Start() {
    rend = Handle<MeshRenderer>(gameObject()->GetComponent<MeshRenderer>());
}

void AnimatedUVs::Update() {
    // Adding up per frame keeps the offset continuous when a speed changes. WaterEffect multiplies
    // the total time instead, so at 100 s a change from 0.1 to 0.2 jumps from 10 to 20.
    offsety += Time::deltaTime() * speedY;
    offsetx += Time::deltaTime() * speedx;
    if (MeshRenderer* r = rend.get()) r->material.SetTextureOffset("_MainTex", {offsetx, offsety});
}

void WaterEffect::Start() {
    rend = Handle<MeshRenderer>(gameObject()->GetComponent<MeshRenderer>());
}

void WaterEffect::Update() {
    if (MeshRenderer* r = rend.get())
        r->material.SetTextureOffset("_MainTex", {Time::time() * speed, 0});
}

void ArrowMove::FixedUpdate() {
    TileOffset.x = Time::time() * scrollSpeed;
    if (MeshRenderer* r = arrowMat.get()) r->material.SetTextureOffset("_MainTex", TileOffset);
}

void BillBoard::Update() {
    if (Camera* cam = Camera::main()) transform().SetRotation(cam->transform().rotation());
}

}  // namespace th
