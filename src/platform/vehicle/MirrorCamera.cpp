#include "platform/vehicle/MirrorCamera.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/vehicle/CarController.h"

namespace th {

void MirrorCamera::Awake() {
    SetOpen(false);
}

bool MirrorCamera::isOpen() const {
    const Camera* cam = gameObject()->GetComponent<Camera>();
    return cam && cam->enabled();
}

void MirrorCamera::SetOpen(bool open) {
    if (Camera* cam = gameObject()->GetComponent<Camera>()) cam->SetEnabled(open);
    if (GameObject* s = screen.get()) s->SetActive(open);
}

void MirrorCamera::Close() {
    SetOpen(false);
}

void MirrorCamera::Toggle() {
    bool open = !isOpen();
    if (open)
        for (MirrorCamera* other : Engine::Get().FindObjectsOfType<MirrorCamera>())
            if (other != this) other->Close();
    SetOpen(open);
    if (open) LateUpdate();
}

void MirrorCamera::LateUpdate() {
    if (!isOpen()) return;
    // Its picture hidden by someone else (the tutorial's reset, a panel closing): stop drawing.
    if (GameObject* s = screen.get(); s && !s->activeInHierarchy()) {
        Close();
        return;
    }
    GameObject* car = target.get();
    if (!car)
        if (CarController* p = CarController::FindPlayer()) car = p->gameObject();
    if (!car) return;
    const Transform& t = car->transform();
    Vec3 local;
    Quat look;
    if (view == "top") {
        local = {0, 13, 0.5f};
        look = Quat::Euler(90, 0, 0);  // straight down, the car's nose at the top of the view
    } else {
        float side = view == "left" ? -1.0f : 1.0f;
        local = {side * 1.15f, 1.25f, 0.9f};
        look = Quat::Euler(8, 180 - side * 12, 0);  // back along the flank, a little down
    }
    transform().SetPositionAndRotation(t.TransformPoint(local), t.rotation() * look);
}

}  // namespace th
