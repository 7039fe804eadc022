#pragma once
// A smooth third-person camera behind the player's car, placed every LateUpdate: `distance`
// behind and `height` above the car, turning after the car's heading with `rotationDamping`
// (and rising or falling with `heightDamping`), aimed `heightOffset` above the car's origin and
// tipped down by a further `pitchAngle` degrees. The field of view of a Camera on the same
// object widens from minimumFOV at rest to maximumFOV at the car's top speed. Without a
// `playerCar` it follows the player's CarController.
#include "platform/engine/Registry.h"

namespace th {

class FollowCamera : public Component {
public:
    Handle<GameObject> playerCar;
    float distance = 6.5f;
    float height = 2.2f;
    float heightOffset = 1.0f;
    float rotationDamping = 3.0f;
    float heightDamping = 2.0f;
    float minimumFOV = 55.0f;
    float maximumFOV = 70.0f;
    float pitchAngle = 4.0f;

    // Puts the camera straight where it wants to be (after a teleport or a scene load).
    void Snap() { placed_ = false; }

    void LateUpdate() override;

    static void Reflect(Fields<FollowCamera>& f) {
        f.field("playerCar", &FollowCamera::playerCar)
            .field("distance", &FollowCamera::distance)
            .field("height", &FollowCamera::height)
            .field("heightOffset", &FollowCamera::heightOffset)
            .field("rotationDamping", &FollowCamera::rotationDamping)
            .field("heightDamping", &FollowCamera::heightDamping)
            .field("minimumFOV", &FollowCamera::minimumFOV)
            .field("maximumFOV", &FollowCamera::maximumFOV)
            .field("pitchAngle", &FollowCamera::pitchAngle)
            .op("Snap", &FollowCamera::Snap);
    }

private:
    bool placed_ = false;
    float angle_ = 0;
    float height_ = 0;
};

}  // namespace th
