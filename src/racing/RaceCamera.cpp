#include "racing/RaceCamera.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/CarController.h"
#include "racing/GameHandler.h"

namespace th {

float RaceCamera::PullBackFor(float gap) const {
    // Past the limit the rival is let go of at once rather than held at the picture's edge.
    if (gap <= 0 || gap > rivalWithin) return 0;
    return gap * pullShare;
}

void RaceCamera::LateUpdate() {
    GameHandler* gh = GameHandler::Instance();
    CarController* player = gh ? gh->GetPlayerVehicle() : nullptr;
    if (!player) return;
    Vec3 p = player->transform().position();
    GameObject* rival = gh->OpponentObject();
    bool withRival = rival && rival->activeInHierarchy();
    Vec3 r = withRival ? rival->transform().position() : p;

    const float gap = r.z - p.z;  // how far the rival trails (negative: ahead)
    float wantedPull = withRival ? PullBackFor(gap) : 0;
    // Between the lanes while the rival is in the picture, over the player's lane once not.
    float wantedShare = withRival && gap <= rivalWithin ? 0.5f : 0.0f;
    if (!placed_) {
        pull_ = wantedPull;
        share_ = wantedShare;
        placed_ = true;
    } else {
        float t = Clamp01(damping * Time::deltaTime());
        pull_ = Lerp(pull_, wantedPull, t);
        share_ = Lerp(share_, wantedShare, t);
    }
    float x = p.x + (r.x - p.x) * share_;
    Vec3 pos{x, p.y + height + pull_ * riseBy, p.z + distance + pull_};
    Vec3 aim{x, p.y + heightOffset, p.z};
    transform().SetPosition(pos);
    transform().LookAt(aim);
    transform().SetRotation(transform().rotation() * Quat::Euler(-pitchAngle, 0, 0));

    if (Camera* cam = gameObject()->GetComponent<Camera>()) {
        float top = std::max(1.0f, player->maxspeed);
        cam->fieldOfView = minimumFOV + (maximumFOV - minimumFOV) * Clamp01(player->speed / top);
    }
}

}  // namespace th
