#pragma once
// The first race's two hints: the throttle hint holds the countdown until it is answered, and
// the gear hint (raised once by the tachometer, inside the shift window) freezes the race until
// the gear button is pressed. Once answered, "RacingTutorial" is stored and neither shows again.
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

class RacingModeTutorial : public Component {
public:
    static Handle<RacingModeTutorial> Instance;

    std::vector<Handle<GameObject>> tutorialPanels;  // 0 throttle hint, 1 gear hint
    Handle<GameObject> gasBtn;
    Handle<GameObject> gearBtn;
    Handle<GameObject> countDown;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void PlayTutorial();
    void PlayRace();
    void GearTutorial();
    void EnableRace();

    static void Reflect(Fields<RacingModeTutorial>& f) {
        f.field("tutorialPanels", &RacingModeTutorial::tutorialPanels)
            .field("gasBtn", &RacingModeTutorial::gasBtn)
            .field("gearBtn", &RacingModeTutorial::gearBtn)
            .field("countDown", &RacingModeTutorial::countDown)
            .op("PlayTutorial", &RacingModeTutorial::PlayTutorial)
            .op("PlayRace", &RacingModeTutorial::PlayRace)
            .op("GearTutorial", &RacingModeTutorial::GearTutorial)
            .op("EnableRace", &RacingModeTutorial::EnableRace);
    }
};

}  // namespace th
