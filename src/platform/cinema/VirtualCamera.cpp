/*
 * Keeps a shared list of enabled virtual cameras and moves the real camera to the best of them.
 * Enabling a camera adds it to the list with a rising activation number; each LateUpdate the brain
 * poses every listed camera, picks one, then cuts or blends to it.
 */
#include "platform/cinema/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Time.h"

namespace th {

namespace {
std::vector<VirtualCamera*>& LiveList() {
    static std::vector<VirtualCamera*> live;
    return live;
}
long g_activations = 0;

// Yaw only, so a target's pitch and roll do not swing the offset. A target facing straight up or
// down gives the identity rotation.
Quat Heading(const Transform& t) {
    Vec3 f = t.forward();
    f.y = 0;
    if (f.Length() < 1e-4f) return Quat();
    return Quat::LookRotation(f.Normalized());
}
}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::Live() {
    return LiveList();
}

void VirtualCamera::OnEnable() {
    activation_ = ++g_activations;
    // The first pose after enabling snaps to the follow point instead of gliding from an old
    // position.
    placed_ = false;
    LiveList().push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(LiveList(), this);
}

void VirtualCamera::UpdatePose(float dt) {
    Transform& t = transform();
    if (GameObject* f = follow.get()) {
        const Transform& ft = f->transform();
        Vec3 want = ft.position() + Heading(ft) * followOffset;
        if (!placed_ || damping <= 0)
            t.SetPosition(want);
        else
            t.SetPosition(Vec3::Lerp(t.position(), want, 1 - std::exp(-3 * dt / damping)));
    }
    placed_ = true;
    if (GameObject* l = lookAt.get()) {
        // Aims from the position just set above; a target almost on the camera leaves the rotation
        // alone.
        Vec3 dir = l->transform().position() + lookOffset - t.position();
        if (dir.Length() > 1e-3f) t.SetRotation(Quat::LookRotation(dir.Normalized()));
    }
}

void CameraBrain::LateUpdate() {
    float dt = Time::deltaTime();
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : VirtualCamera::Live()) {
        // Cameras not shown are posed too, so a damped one has kept up when it is chosen.
        v->UpdatePose(dt);
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activation() > best->activation()))
            best = v;
    }
    Transform& me = transform();
    Camera* cam = gameObject()->GetComponent<Camera>();
    if (best != active_.get()) {
        VirtualCamera* was = active_.get();
        active_ = Handle<VirtualCamera>(best);
        activeCamera = best ? best->gameObject()->name : "";
        float blend = best ? (best->blendTime >= 0 ? best->blendTime : defaultBlend) : 0;
        // Blends start from where the camera is shown now; from no virtual camera it cuts.
        if (was && best && blend > 0) {
            isBlending = true;
            blendTotal_ = blend;
            blendElapsed_ = 0;
            // Taking the shown pose lets a new blend interrupt a running one without a jump.
            fromPos_ = me.position();
            fromRot_ = me.rotation();
            fromFov_ = cam ? cam->fieldOfView : best->fieldOfView;
        } else {
            isBlending = false;
        }
    }
    if (!best) {
        isBlending = false;
        blendProgress = 0;
        return;
    }
    Vec3 pos = best->transform().position();
    Quat rot = best->transform().rotation();
    float fov = best->fieldOfView;
    if (isBlending) {
        blendElapsed_ += dt;
        blendProgress = Clamp01(blendElapsed_ / blendTotal_);
        // Smoothstep: progress 0.25 gives 0.156 and 0.5 gives 0.5. The end pose is read afresh
        // each frame, so the blend follows a moving camera.
        float s = blendProgress * blendProgress * (3 - 2 * blendProgress);
        pos = Vec3::Lerp(fromPos_, pos, s);
        rot = Quat::Slerp(fromRot_, rot, s);
        fov = Lerp(fromFov_, fov, s);
        if (blendProgress >= 1) isBlending = false;
    } else {
        blendProgress = 0;
    }
    me.SetPositionAndRotation(pos, rot);
    if (cam) cam->fieldOfView = fov;
}

}  // namespace th
