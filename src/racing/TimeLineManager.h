#pragma once
// Ends the race's intro cut-scene: the driving controls and the follow camera take over, the
// camera follows the player's vehicle, and (once the tutorial has been done) the countdown
// starts.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Registry.h"
#include "platform/vehicle/FollowCamera.h"

namespace th {

class TimeLineManager : public Component {
public:
    static Handle<TimeLineManager> Instance;

    Handle<GameObject> ControlsCanvas;
    Handle<GameObject> timeLine;
    Handle<GameObject> countDown;
    std::vector<Handle<Animator>> vehicles;
    std::vector<Handle<Animator>> Tyres;
    Handle<FollowCamera> followCam;

    void Start() override;
    void OnDestroy() override;
    void EndTimeLine();
    void DisableTyreAnimation();

    static void Reflect(Fields<TimeLineManager>& f) {
        f.field("ControlsCanvas", &TimeLineManager::ControlsCanvas)
            .field("timeLine", &TimeLineManager::timeLine)
            .field("countDown", &TimeLineManager::countDown)
            .field("vehicles", &TimeLineManager::vehicles)
            .field("Tyres", &TimeLineManager::Tyres)
            .field("followCam", &TimeLineManager::followCam)
            .op("EndTimeLine", &TimeLineManager::EndTimeLine)
            .op("DisableTyreAnimation", &TimeLineManager::DisableTyreAnimation);
    }
};

}  // namespace th
