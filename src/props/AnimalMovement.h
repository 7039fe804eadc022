#pragma once
// An animal that idles beside the track and runs off when the player's vehicle comes near.
//
// On start: endPoint = runningPoint's local position − the animal's world position, startPoint =
// the animal's world position, then by `animalBehaviour`: SimpleWalk runs from the start
// ("isWalk"), Behaviour1 and Behaviour2 idle ("isIdle1", "isIdle2", kept in idleAnimName),
// Behaviour3 does nothing until something enters. A body tagged "Player" entering its trigger
// ends the idle and scares it ("isScared"); 4 s later StartMoving: the call stops, "isScared" goes
// off, "isWalk" on, and it runs. Each frame while running it turns towards the direction endPoint
// and moves towards the point endPoint, at most speed × frame time (one vector serves as both);
// within 1.5 m of runningPoint, runningPoint goes to startPoint and endPoint is worked out again,
// so it runs back and forth. PlayRoarSound (bound to an animation event) plays its call.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"

namespace th {

class AnimalMovement : public Component {
public:
    enum AnimalBehaviour : int { SimpleWalk = 0, Behaviour1 = 1, Behaviour2 = 2, Behaviour3 = 3 };

    float speed = 10;
    Handle<GameObject> runningPoint;
    AnimalBehaviour animalBehaviour = Behaviour1;
    Vec3 startPoint;
    Vec3 endPoint;
    Handle<Animator> anim;
    bool isScared = false;  // the animal is running
    Vec3 dampVelocity;      // not used
    Handle<AudioSource> audioSource;
    std::string idleAnimName;

    static constexpr float kScareDelay = 4.0f;
    static constexpr float kTurnRadius = 1.5f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void StartMoving();
    void PlayRoarSound();

    static void Reflect(Fields<AnimalMovement>& f) {
        f.field("speed", &AnimalMovement::speed)
            .field("runningPoint", &AnimalMovement::runningPoint)
            .field("animalBehaviour", &AnimalMovement::animalBehaviour)
            .field("startPoint", &AnimalMovement::startPoint)
            .field("endPoint", &AnimalMovement::endPoint)
            .field("isScared", &AnimalMovement::isScared)
            .field("dampVelocity", &AnimalMovement::dampVelocity)
            .field("idleAnimName", &AnimalMovement::idleAnimName)
            .op("StartMoving", &AnimalMovement::StartMoving)
            .op("PlayRoarSound", &AnimalMovement::PlayRoarSound);
    }

private:
    void SetBool(const std::string& name, bool value);
    void AimAtRunningPoint();
};

// A monkey that jumps onto the vehicle: when a body tagged "Player" enters its trigger, the
// monkey's object becomes a child of that body's object (it rides along, where it was) and its
// animator's "isJump" is set.
class MonkeyBehaviour : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    static void Reflect(Fields<MonkeyBehaviour>&) {}
};

}  // namespace th
