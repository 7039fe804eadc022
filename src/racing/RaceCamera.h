#pragma once
// The race's view from behind the player's vehicle that keeps the rival in the picture: while
// the rival trails by up to `rivalWithin` metres the camera pulls back (by `pullShare` of the
// gap) and up, standing between the two lanes, so both vehicles stay in view, the rival near
// the picture's lower edge; a rival further back drops out and the camera closes in on the
// player again. A rival ahead is in view down the strip.
// The strip runs along world -Z, so "behind" is +Z. The field of view widens with speed from
// minimumFOV to maximumFOV. Without a race controller or a player vehicle it does nothing.
#include "platform/engine/Registry.h"

namespace th {

class RaceCamera : public Component {
public:
    float distance = 8.5f;      // behind the player, with the rival level or ahead
    float height = 2.6f;        // above the player's origin
    float heightOffset = 1.0f;  // the point aimed at above the vehicles' origins
    float pitchAngle = 4.0f;    // the view raised by this much: the road ahead above the car
    float rivalWithin = 24.0f;  // metres of trailing gap the camera pulls back to keep in view
    float pullShare = 0.9f;     // of that gap, how much the camera pulls back
    float riseBy = 0.06f;       // metres of height per metre of pulled-back gap
    float damping = 3.0f;       // how fast the pull-back follows the gap, per second
    float minimumFOV = 58.0f;
    float maximumFOV = 70.0f;

    // The pull-back (metres) for a rival trailing by `gap` metres (negative: ahead).
    float PullBackFor(float gap) const;

    void LateUpdate() override;

    static void Reflect(Fields<RaceCamera>& f) {
        f.field("distance", &RaceCamera::distance)
            .field("height", &RaceCamera::height)
            .field("heightOffset", &RaceCamera::heightOffset)
            .field("pitchAngle", &RaceCamera::pitchAngle)
            .field("rivalWithin", &RaceCamera::rivalWithin)
            .field("pullShare", &RaceCamera::pullShare)
            .field("riseBy", &RaceCamera::riseBy)
            .field("damping", &RaceCamera::damping)
            .field("minimumFOV", &RaceCamera::minimumFOV)
            .field("maximumFOV", &RaceCamera::maximumFOV);
    }

private:
    bool placed_ = false;
    float pull_ = 0;   // the pull-back applied, eased towards PullBackFor
    float share_ = 0;  // how far towards the rival's lane the camera stands, 0 to 0.5
};

}  // namespace th
