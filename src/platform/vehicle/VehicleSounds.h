#pragma once
// A car's sounds, on the car's root object next to its CarController, playing through sources
// under its "All Audio Sources" child (so turning that child off silences the car):
// - the engine loop, whose pitch and volume follow the controller's engine sound figures (RPM
//   and throttle within its engine sound volume and pitch ranges);
// - a tyre squeal loop from the wheels' sideways slip and a skid loop from their forward slip
//   (locked or spinning wheels);
// - an impact one-shot for each hit harder than minImpactSpeed, louder the harder the hit (the
//   closing speed along the contact normal, which for one car is in proportion to the impulse),
//   the hard clip above hardImpactSpeed;
// - a splash when the car enters a trigger on the Water layer.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"

namespace th {

class CarController;

class VehicleSounds : public Component {
public:
    Handle<AudioSource> engineSource;
    Handle<AudioSource> squealSource;
    Handle<AudioSource> skidSource;
    Handle<AudioSource> effectsSource;  // impacts and splashes
    std::string impactClip = "impact";
    std::string hardImpactClip = "impact_hard";
    std::string splashClip = "splash";
    float squealSlip = 2.0f;      // m/s of slip where the tyres start to be heard
    float fullSquealSlip = 6.0f;  // m/s of slip at full tyre volume
    float engineVolume = 0.6f;    // scales the controller's engine sound volume
    float tyreVolume = 0.5f;
    float minImpactSpeed = 1.5f;  // m/s
    float hardImpactSpeed = 7.0f;
    float fullImpactSpeed = 12.0f;
    float impactInterval = 0.2f;  // s between two impact sounds

    // What the tyres make of a slip speed: 0 below squealSlip, up to tyreVolume at fullSquealSlip.
    float TyreVolumeFor(float slip) const;
    // Volume of an impact at a closing speed (0: not heard).
    float ImpactVolumeFor(float speed) const;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(Fields<VehicleSounds>& f) {
        f.field("engineSource", &VehicleSounds::engineSource)
            .field("squealSource", &VehicleSounds::squealSource)
            .field("skidSource", &VehicleSounds::skidSource)
            .field("effectsSource", &VehicleSounds::effectsSource)
            .field("impactClip", &VehicleSounds::impactClip)
            .field("hardImpactClip", &VehicleSounds::hardImpactClip)
            .field("splashClip", &VehicleSounds::splashClip)
            .field("squealSlip", &VehicleSounds::squealSlip)
            .field("fullSquealSlip", &VehicleSounds::fullSquealSlip)
            .field("engineVolume", &VehicleSounds::engineVolume)
            .field("tyreVolume", &VehicleSounds::tyreVolume)
            .field("minImpactSpeed", &VehicleSounds::minImpactSpeed)
            .field("hardImpactSpeed", &VehicleSounds::hardImpactSpeed)
            .field("fullImpactSpeed", &VehicleSounds::fullImpactSpeed)
            .field("impactInterval", &VehicleSounds::impactInterval);
    }

private:
    CarController* car_ = nullptr;
    double lastImpact_ = -1e9;
};

}  // namespace th
