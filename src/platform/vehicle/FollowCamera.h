#pragma once
// A smooth third-person camera behind the player's car, placed every LateUpdate: `distance`
// behind and `height` above the car, turning after the car's heading with `rotationDamping`
// (and rising or falling with `heightDamping`). It aims at the point `heightOffset` above the
// car's origin and then raises its view by `pitchAngle` degrees, so the car sits that far below
// the middle of the picture with the way ahead above it - on slopes, ramps and lifts alike,
// since the aim follows the car. Between the car and where the camera wants to be it casts a
// ray against the level (not vehicles or triggers) and pulls in in front of whatever is there,
// and it never goes below the ground under it. Its rays see the world as the physics last
// stepped it and change nothing, so the camera never changes what is played (headless frames
// leave it out). The field of view of a Camera on the same
// object widens from minimumFOV at rest to maximumFOV at the car's top speed. Without a
// `playerCar` it follows the player's CarController.
#include "platform/engine/Registry.h"

namespace th {

class FollowCamera : public Component {
public:
    static constexpr bool kViewOnly = true;  // it only places the camera
    Handle<GameObject> playerCar;
    float distance = 6.5f;
    float height = 2.2f;
    float heightOffset = 1.0f;
    float rotationDamping = 3.0f;
    float heightDamping = 2.0f;
    float minimumFOV = 55.0f;
    float maximumFOV = 70.0f;
    float pitchAngle = 7.0f;
    float clearance = 0.35f;  // metres kept between the camera and a wall or the ground

    // Puts the camera straight where it wants to be (after a teleport or a scene load).
    void Snap() { placed_ = false; }

    void LateUpdate() override;

    // Where the camera may stand when it wants to be at `wanted` looking at `target`: pulled in
    // in front of the first obstacle between them and lifted above the ground below it.
    Vec3 Unblocked(Vec3 target, Vec3 wanted) const;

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
            .field("clearance", &FollowCamera::clearance)
            .op("Snap", &FollowCamera::Snap);
    }

private:
    bool placed_ = false;
    float angle_ = 0;
    float height_ = 0;
};

}  // namespace th
