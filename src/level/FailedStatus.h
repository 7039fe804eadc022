#pragma once
// An obstacle that counts hits. The count of hits left is shared by every obstacle of the scene;
// parking and timed parking reset it to 3 at level start, and the fourth hit fails the level.
// Also lights the result's stars on completion and records the best count per level (LevelStars).
#include "platform/engine/Registry.h"

namespace th {

class FailedStatus : public Component {
public:
    static Handle<FailedStatus> LocalInstance;
    static int i;  // hits left; 0 when the app starts

    float HitWarningYPos = 3;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

    // Lights the stars of the result panel for the hits left.
    void Stars();
    // The scene's obstacle counter (the cached one while it lives), or null.
    static FailedStatus* Find();

    static void Reflect(Fields<FailedStatus>& f) {
        f.field("HitWarningYPos", &FailedStatus::HitWarningYPos).op("Stars", &FailedStatus::Stars);
    }

private:
    void Hit();
    Routine HitSign();
    Routine LightStars(int count);
};

}  // namespace th
