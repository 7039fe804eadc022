/*
 * Each frame eases a yaw and a height towards the car's, builds the wanted camera position from
 * them, and passes it through Unblocked before aiming. The eased values are kept apart from the
 * corrected position, so an obstacle never feeds back into the smoothing. Snap clears placed_,
 * which makes the next LateUpdate skip the easing once.
 */
#include "platform/vehicle/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/CarController.h"

namespace th {

namespace {
// Turns the short way round: from 350 to 10, fmod(200, 360) - 180 gives 20, not -340. The 540
// keeps the sum positive for angles within 0..360. The result may pass 360, so the caller wraps
// it.
float LerpAngle(float from, float to, float t) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return from + d * Clamp01(t);
}

// What the camera's rays see: the level, not cars, trailers, triggers or water.
constexpr unsigned kSolidLevel =
    ~(Layers::Mask(Layers::IgnoreRaycast) | Layers::Mask(Layers::Player) |
      Layers::Mask(Layers::Vehicle) | Layers::Mask(Layers::Trigger) | Layers::Mask(Layers::UI) |
      Layers::Mask(Layers::Water));
}  // namespace

Vec3 FollowCamera::Unblocked(Vec3 target, Vec3 wanted) const {
    Vec3 pos = wanted;
    Vec3 ray = wanted - target;
    float length = ray.Length();
    RaycastHit hit;
    // The ray runs past the wanted spot by the clearance, so a wall just behind it counts too. The
    // length check avoids dividing by zero.
    if (length > 0.01f &&
        Physics::RaycastAsStepped(target, ray / length, length + clearance, kSolidLevel, &hit)) {
        // With clearance 0.35, a hit at 4 m puts the camera at 3.65 m. The 0.3 m floor could
        // exceed a very short ray, hence the check that keep only shortens.
        float keep = std::max(0.3f, hit.distance - clearance);
        if (keep < length) pos = target + ray / length * keep;
    }
    // Never under the ground (or a roof edge): look down from above the camera.
    const float above = 3.0f;
    if (Physics::RaycastAsStepped(pos + Vec3::Up() * above, Vec3{0, -1, 0},
                                  above + clearance + 2.0f, kSolidLevel, &hit) &&
        hit.point.y > pos.y - clearance && hit.point.y < pos.y + above - 0.01f)
        pos.y = hit.point.y + clearance;
    return pos;
}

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
    // Without this first placement the camera would sweep in from angle 0 and height 0.
    if (!placed_) {
        angle_ = wantAngle;
        height_ = wantHeight;
        placed_ = true;
    } else {
        angle_ = Repeat360(LerpAngle(angle_, wantAngle, rotationDamping * dt));
        height_ = Lerp(height_, wantHeight, heightDamping * dt);
    }
    Vec3 back = Quat::Euler(0, angle_, 0) * Vec3::Forward();
    Vec3 aim = carPos + Vec3::Up() * heightOffset;
    Vec3 pos = carPos - back * distance;
    pos.y = height_;
    pos = Unblocked(aim, pos);
    transform().SetPosition(pos);
    transform().LookAt(aim);
    // Raise the view: the car shows below the middle, the road ahead above it.
    transform().SetRotation(transform().rotation() * Quat::Euler(-pitchAngle, 0, 0));

    if (Camera* cam = gameObject()->GetComponent<Camera>()) {
        float top = 1.0f;
        float speed = 0;
        if (auto* c = target->GetComponent<CarController>()) {
            // At least 1, so a zero maxspeed cannot divide by zero; reversing clamps to
            // minimumFOV.
            top = std::max(1.0f, c->maxspeed);
            speed = c->speed;
        }
        cam->fieldOfView = minimumFOV + (maximumFOV - minimumFOV) * Clamp01(speed / top);
    }
}

}  // namespace th
