#pragma once
// Runs the intro cut-scene of a city level (and of free drive on the city map): picks the intro
// set of the level and the intro copy of the chosen vehicle, hands the copy its route, and at the
// route's end point or on skip covers the switch with the loading screen and starts play.
#include <string>
#include <vector>

#include "city/CinematicLevelManager.h"
#include "platform/engine/Registry.h"

namespace th {

class CinematicCameraManager : public Component {
public:
    static Handle<CinematicCameraManager> Instance;

    Handle<GameObject> indicationText;
    std::vector<Handle<GameObject>> allVehiclesCutScenes;  // by vehicle index
    std::vector<Handle<GameObject>> levels;                // intro sets, by level index
    Handle<GameObject> LoadingScreen;
    Handle<GameObject> CinematicWork;
    Handle<GameObject> Environment;
    Handle<GameObject> currentVehicle;
    Handle<CinematicLevelManager> levelManager;
    Handle<GameObject> currentLevel;

    // Bound to the skip control.
    void SkipButton();
    // Bound to signals of the intro timelines.
    void SetText(std::string text);
    void AcitivateVehicle();
    void AcitivateVehicleOnZebraCrossing();
    // Called by the stop points.
    void SetLoadingScreen(bool isActive);
    void ActivateGameplay();
    void DeactivateCinematicsGamePlay();

    // Freezes the intro vehicle (kinematic body, car controller off) / lets it drive again.
    static void StopVehicle(GameObject* vehicle);
    static void ReleaseVehicle(GameObject* vehicle);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(Fields<CinematicCameraManager>& f);

private:
    void Skip();
};

}  // namespace th
