#include "platform/vehicle/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/CarController.h"

namespace th {

namespace {
float LerpAngle(float from, float to, float t) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return from + d * Clamp01(t);
}
}  // namespace

void FollowCamera::LateUpdate() {
    GameObject* target = playerCar.get();
    if (!target) {
        if (CarController* p = CarController::FindPlayer()) {
            target = p->gameObject();
            playerCar = target;
        }
    }
    if (!target) return;
    const Transform& car = target->transform();
    Vec3 carPos = car.position();
    float wantAngle = car.heading();
    float wantHeight = carPos.y + height;
    float dt = Time::deltaTime();
    if (!placed_) {
        angle_ = wantAngle;
        height_ = wantHeight;
        placed_ = true;
    } else {
        angle_ = Repeat360(LerpAngle(angle_, wantAngle, rotationDamping * dt));
        height_ = Lerp(height_, wantHeight, heightDamping * dt);
    }
    Vec3 back = Quat::Euler(0, angle_, 0) * Vec3::Forward();
    Vec3 pos = carPos - back * distance;
    pos.y = height_;
    transform().SetPosition(pos);
    transform().LookAt(carPos + Vec3::Up() * heightOffset);
    transform().SetRotation(transform().rotation() * Quat::Euler(pitchAngle, 0, 0));

    if (Camera* cam = gameObject()->GetComponent<Camera>()) {
        float top = 1.0f;
        float speed = 0;
        if (auto* c = target->GetComponent<CarController>()) {
            top = std::max(1.0f, c->maxspeed);
            speed = c->speed;
        }
        cam->fieldOfView = minimumFOV + (maximumFOV - minimumFOV) * Clamp01(speed / top);
    }
}

}  // namespace th
