#pragma once
// A city route's chain of checkpoints, driven through in order: only the next one is active.
// Each one passed plays the "keep going" line and opens the next; the last completes the level
// with the well-done line and the confetti.
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

class CheckPointsHandler : public Component {
public:
    std::vector<Handle<GameObject>> checkPoints;
    int checkpointCounter = 0;

    void Start() override;
    void OnCheckPointComplete();

    static void Reflect(Fields<CheckPointsHandler>& f) {
        f.field("checkPoints", &CheckPointsHandler::checkPoints)
            .field("checkpointCounter", &CheckPointsHandler::checkpointCounter)
            .op("OnCheckPointComplete", &CheckPointsHandler::OnCheckPointComplete);
    }
};

}  // namespace th
