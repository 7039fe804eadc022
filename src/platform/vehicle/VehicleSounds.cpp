/*
 * Turns a car's state into sound. Update sets the engine loop from the controller and the two tyre
 * loops from the largest slip among the grounded wheels, while the collision and trigger callbacks
 * play one-shots through the effects source. Start must have found the controller before Update
 * does anything.
 */
#include "platform/vehicle/VehicleSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/CarController.h"

namespace th {

namespace {

// Keeps a loop going while it is heard and stops it once it is not.
void Drive(AudioSource* s, float volume, float pitch = 1.0f) {
    if (!s || !s->isActiveAndEnabled()) return;
    s->volume = volume;
    s->pitch = pitch;
    // Play is called only on a stopped source, so a running loop isn't restarted every frame.
    if (volume > 0.005f && !s->isPlaying())
        s->Play();
    else if (volume <= 0.005f && s->isPlaying())
        s->Stop();
}

}  // namespace

float VehicleSounds::TyreVolumeFor(float slip) const {
    float range = fullSquealSlip - squealSlip;
    // With the defaults, a slip of 3 gives (3 - 2) / 4 = 0.25 and a volume of 0.125. An empty
    // range becomes a plain on/off step at squealSlip.
    float t = range > 0 ? (slip - squealSlip) / range : (slip >= squealSlip ? 1.0f : 0.0f);
    return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) * tyreVolume : 0.0f;
}

float VehicleSounds::ImpactVolumeFor(float speed) const {
    // Written as a negation so that a NaN speed also returns 0.
    if (!(speed >= minImpactSpeed)) return 0;
    float range = fullImpactSpeed - minImpactSpeed;
    float t = range > 0 ? (speed - minImpactSpeed) / range : 1.0f;
    // Even the softest audible hit gets 0.2 and the hardest 0.8; with the defaults, 6.75 m/s lies
    // halfway and gives 0.5.
    return 0.2f + 0.6f * std::clamp(t, 0.0f, 1.0f);
}

void VehicleSounds::Start() {
    car_ = gameObject()->GetComponent<CarController>();
}

void VehicleSounds::Update() {
    if (!car_) return;
    Drive(engineSource.get(), car_->engineRunning ? car_->engineSoundVolume * engineVolume : 0.0f,
          car_->engineSoundPitch);
    float side = 0, along = 0;
    for (WheelCollider* w : car_->wheels()) {
        WheelHit hit;
        if (!w->GetGroundHit(hit)) continue;
        side = std::max(side, std::fabs(hit.sidewaysSlip));
        along = std::max(along, std::fabs(hit.forwardSlip));
    }
    Drive(squealSource.get(), TyreVolumeFor(side));
    Drive(skidSource.get(), TyreVolumeFor(along));
}

void VehicleSounds::OnCollisionEnter(const Collision& collision) {
    AudioSource* fx = effectsSource.get();
    if (!fx || !fx->isActiveAndEnabled()) return;
    Vec3 v = collision.relativeVelocity;
    float speed = v.Length();
    // Only the part along the normal counts, so a fast scrape along a wall stays quieter than a
    // head-on hit.
    if (!collision.contacts.empty()) speed = std::fabs(Vec3::Dot(v, collision.contacts[0].normal));
    float volume = ImpactVolumeFor(speed);
    double now = Engine::Get().time().time;
    // Hits dropped here leave lastImpact_ alone, so they don't delay the next audible one.
    if (volume <= 0 || now - lastImpact_ < impactInterval) return;
    lastImpact_ = now;
    fx->PlayOneShot(speed >= hardImpactSpeed ? hardImpactClip : impactClip, volume);
}

void VehicleSounds::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->layer != Layers::Water) return;
    if (AudioSource* fx = effectsSource.get(); fx && fx->isActiveAndEnabled())
        fx->PlayOneShot(splashClip);
}

}  // namespace th
