#pragma once
// A scrolling texture (a conveyor, a stream): each frame the offsets grow by the frame time ×
// their speeds and the renderer's "_MainTex" offset follows.
#include "platform/engine/Registry.h"
#include "platform/render/MeshRenderer.h"

namespace th {

class AnimatedUVs : public Component {
public:
    float speedY = 0.5f;
    float speedx = 0;
    float offsety = 0;
    float offsetx = 0;
    Handle<MeshRenderer> rend;

    void Start() override;
    void Update() override;

    static void Reflect(Fields<AnimatedUVs>& f) {
        f.field("speedY", &AnimatedUVs::speedY)
            .field("speedx", &AnimatedUVs::speedx)
            .field("offsety", &AnimatedUVs::offsety)
            .field("offsetx", &AnimatedUVs::offsetx)
            .field("rend", &AnimatedUVs::rend);
    }
};

// Moving water: each frame the renderer's "_MainTex" offset is (game time × speed, 0).
class WaterEffect : public Component {
public:
    float speed = 0.1f;
    Handle<MeshRenderer> rend;

    void Start() override;
    void Update() override;

    static void Reflect(Fields<WaterEffect>& f) {
        f.field("speed", &WaterEffect::speed).field("rend", &WaterEffect::rend);
    }
};

// Moving direction arrows: each physics step TileOffset.x = game time × scrollSpeed, and the
// arrow renderer's "_MainTex" offset = TileOffset (its y stays as authored).
class ArrowMove : public Component {
public:
    Handle<MeshRenderer> arrowMat;  // the renderer whose material scrolls
    Vec2 TileOffset;
    float scrollSpeed = 0;

    void FixedUpdate() override;

    static void Reflect(Fields<ArrowMove>& f) {
        f.field("arrowMat", &ArrowMove::arrowMat)
            .field("TileOffset", &ArrowMove::TileOffset)
            .field("scrollSpeed", &ArrowMove::scrollSpeed);
    }
};

// Faces the way the main camera looks, every frame.
class BillBoard : public Component {
public:
    void Update() override;
    static void Reflect(Fields<BillBoard>&) {}
};

}  // namespace th
