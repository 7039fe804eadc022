#pragma once
// A virtual camera: a camera pose the CameraBrain on the main camera can take. It sits
// `followOffset` from its `follow` target (in the target's heading, so it swings round with a
// car) and aims at `lookAt` (raised by `lookOffset`); without targets it keeps its own transform.
// The live virtual camera of highest `priority` is the one shown; on a tie the one enabled last.
// `blendTime` is how long the brain blends into this camera (negative: the brain's default;
// 0: a cut).
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

class VirtualCamera : public Component {
public:
    int priority = 10;
    Handle<GameObject> follow;
    Handle<GameObject> lookAt;
    Vec3 followOffset{0, 3, -8};
    Vec3 lookOffset{0, 1, 0};
    float damping = 0;  // seconds to close most of the gap to the follow point; 0: rigid
    float fieldOfView = 55;
    float blendTime = -1;

    void Follow(GameObject* target) { follow = Handle<GameObject>(target); }
    void LookAt(GameObject* target) { lookAt = Handle<GameObject>(target); }
    // Moves the camera's transform to where it wants to be this frame.
    void UpdatePose(float dt);
    long activation() const { return activation_; }

    // The enabled virtual cameras of active objects, in no order.
    static const std::vector<VirtualCamera*>& Live();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

    static void Reflect(Fields<VirtualCamera>& f) {
        f.field("priority", &VirtualCamera::priority)
            .field("follow", &VirtualCamera::follow)
            .field("lookAt", &VirtualCamera::lookAt)
            .field("followOffset", &VirtualCamera::followOffset)
            .field("lookOffset", &VirtualCamera::lookOffset)
            .field("damping", &VirtualCamera::damping)
            .field("fieldOfView", &VirtualCamera::fieldOfView)
            .field("blendTime", &VirtualCamera::blendTime);
    }

private:
    long activation_ = 0;
    bool placed_ = false;
};

// On the main camera: shows the live virtual camera of highest priority, cutting or blending
// (smooth in and out over the blend time) when that changes. With no live virtual camera it
// leaves the camera to whatever else moves it (the follow camera). Runs in LateUpdate, so put
// it after other camera movers on the same object.
class CameraBrain : public Component {
public:
    float defaultBlend = 1.0f;

    // State, readable by the console: the shown camera's object name ("" for none).
    std::string activeCamera;
    bool isBlending = false;
    float blendProgress = 0;  // 0..1 through the blend in progress

    VirtualCamera* Active() const { return active_.get(); }
    void LateUpdate() override;

    static void Reflect(Fields<CameraBrain>& f) {
        f.field("defaultBlend", &CameraBrain::defaultBlend)
            .field("activeCamera", &CameraBrain::activeCamera)
            .field("isBlending", &CameraBrain::isBlending)
            .field("blendProgress", &CameraBrain::blendProgress);
    }

private:
    Handle<VirtualCamera> active_;
    float blendTotal_ = 0;
    float blendElapsed_ = 0;
    Vec3 fromPos_;
    Quat fromRot_;
    float fromFov_ = 55;
};

}  // namespace th
