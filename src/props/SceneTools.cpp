/*
 * Holds small scene helpers that work separately: an axis-driven mover, a follower that copies
 * position and heading, a steady spinner, a screen overlay, a body turned by dragging, and a tool
 * that gives one set of objects the poses of another. Rotator remembers a drag between frames in
 * dragging_.
 */
#include "props/SceneTools.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Input.h"
#include "platform/ui/ImmediateGui.h"

namespace th {

void Player::Update() {
    float dt = Time::deltaTime();
    transform().Rotate({0, Input::Axis("Horizontal") * turningSpeed * dt, 0});
    // The turn comes first, so forward already points along this frame's new heading.
    transform().Translate(transform().forward() * (Input::Axis("Vertical") * movementSpeed * dt));
}

void FollowCharacter::LateUpdate() {
    GameObject* target = MainTarget.get();
    if (!target) return;
    Vec3 at = target->transform().position();
    Vec3 own = transform().position();
    // Keeps its own height here and its own x and z angles below, taking only x, z and the y angle
    // from the target.
    transform().SetPosition({at.x, own.y, at.z});
    Vec3 e = transform().eulerAngles();
    transform().SetEulerAngles({e.x, target->transform().eulerAngles().y, e.z});
}

void CameraRotation::LateUpdate() {
    transform().Rotate({0, Speed * Time::unscaledDeltaTime(), 0});
}

void GUIManager::OnGUI() {
    Vec2 s = ImmediateGui::screenSize();
    // The rectangle is given in fractions of the screen: x 0.75 on a width of 1920 starts at 1440.
    ImmediateGui::DrawTexture({x * s.x, y * s.y, w * s.x, h * s.y}, MiniMapTexture,
                              MiniMapMaterial.color);
}

void Rotator::Start() {
    rb = Handle<Rigidbody>(gameObject()->GetComponent<Rigidbody>());
}

Vec3 Rotator::DragTorque(float mouseX, float dt) const {
    return Vec3{0, -1, 0} * (mouseX * static_cast<float>(rotationSpeed) * dt);
}

void Rotator::Update() {
    if (!ScreenPointer::held()) {
        dragging_ = false;
        return;
    }
    // Once a drag has begun the ray is no longer cast, so the pointer may leave the collider and
    // the torque goes on until release.
    if (!dragging_) {
        // A drag over the collider starts with the press on it.
        Camera* cam = Camera::main();
        Collider* own = gameObject()->GetComponent<Collider>();
        if (!cam || !own) return;
        Vec2 s = ImmediateGui::screenSize();
        Vec2 p = ScreenPointer::position();
        Vec3 origin, dir;
        cam->ViewportPointToRay({p.x / s.x, p.y / s.y}, &origin, &dir);
        RaycastHit hit;
        if (!Physics::Raycast(origin, dir, cam->farClipPlane, Physics::kDefaultRaycastLayers,
                              &hit) ||
            hit.collider != own)
            return;
        dragging_ = true;
    }
    if (Rigidbody* body = rb.get())
        body->AddTorque(DragTorque(ScreenPointer::Axis("Mouse X"), Time::deltaTime()));
}

void Replacer::ReplaceAll() {
    GameObject* ours = OurMainObjectsParent.get();
    GameObject* dummies = TemplateDummyObjectsParent.get();
    if (!ours || !dummies) return;
    int n = ours->transform().childCount();
    Log::Info(std::to_string(n));
    for (int i = 0; i < n; ++i) {
        Log::Info("Loop");
        if (dummies->transform().childCount() == 0) {
            Log::Warning("Replacer: '" + dummies->name + "' has no children left");
            return;
        }
        // Reparenting normally takes the child out of dummies, so index 0 is the next unused one.
        // With three of ours and two dummies, the names ending in _0 and _1 are given out and the
        // third pass warns and stops.
        Transform* t = dummies->transform().GetChild(0);
        Transform* from = ours->transform().GetChild(i);
        GameObject* parent = Parent.get();
        t->SetParent(parent ? &parent->transform() : nullptr, true);
        // These follow SetParent because keeping the world pose rewrites the local values. The
        // pose relative to ours becomes the same pose relative to Parent, or to no parent when
        // none is set.
        t->localRotation = from->localRotation;
        t->localPosition = from->localPosition;
        t->localScale = from->localScale;
        t->Touch();
        t->gameObject()->name = Name + "_" + std::to_string(i);
    }
}

}  // namespace th
