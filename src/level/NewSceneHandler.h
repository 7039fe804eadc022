#pragma once
// The gameplay scene's table of modes and levels. At level start it takes the choice of mode,
// level and vehicle from GameManager (GameManager::Playing() names it from then on), activates
// that mode's and level's objects, applies the mode's follow-camera preset and places the chosen
// vehicle at the level's spawn point.
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

struct Level {
    Handle<GameObject> LevelHandler;  // the level's course, goal and obstacles
    Handle<GameObject> SpawnPoint;    // where (and facing which way) the vehicle starts
    static void Reflect(Fields<Level>& f) {
        f.field("LevelHandler", &Level::LevelHandler).field("SpawnPoint", &Level::SpawnPoint);
    }
};

struct Modes {
    Handle<GameObject> ModeHandler;  // the mode's shared logic
    std::vector<Level> Levels;
    static void Reflect(Fields<Modes>& f) {
        f.field("ModeHandler", &Modes::ModeHandler).field("Levels", &Modes::Levels);
    }
};

class NewSceneHandler : public Component {
public:
    static Handle<NewSceneHandler> instance;

    std::vector<Modes> Mode;                           // by mode index 0..6
    std::vector<Handle<GameObject>> Cars;              // player vehicles by vehicle index
    std::vector<Handle<GameObject>> BagAndGrill;       // per-vehicle luggage shown off-road
    std::vector<Handle<GameObject>> TrollyConnection;  // per-vehicle hitch point
    Template HitWarningSign;
    Handle<GameObject> ReverseIndicator;
    bool isTrollyAttached = false;
    bool IsLevelFail = false;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    void SpawnCar();
    // Sets the follow camera's distance, height, rotation damping, minimum field of view and
    // pitch angle.
    void SetCamera(int _TPSDistance, int _TPSHieght, float _TPSRotationDamping, int _TPSMinimumFOV,
                   int _TPSPitchAngle);
    void DeactivatePromptTextMessage();
    void DeactivateConnectedPrompt();
    void FreeMode() { _FreeMode(); }
    // Gives the chosen mode's level entry the spawn point of the city's level of the same index
    // (free drive starts where that city level starts; in city driving nothing changes).
    void _FreeMode();

    // The vehicle being played, or null.
    GameObject* ChosenCar() const;
    // Number of levels of a mode (0 for an unknown mode).
    int LevelCount(int mode) const;

    static void Reflect(Fields<NewSceneHandler>& f);
};

}  // namespace th
