#pragma once
// One checkpoint of a city route, on an object with a trigger volume. The player's vehicle
// passing it moves the chain on (and, when isGenerateNewTask is set, the task list too); it
// fires once, its trigger volume being switched off after the first entry.
#include "platform/engine/Registry.h"

namespace th {

class CheckPointsTriggered : public Component {
public:
    bool isGenerateNewTask = false;

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(Fields<CheckPointsTriggered>& f) {
        f.field("isGenerateNewTask", &CheckPointsTriggered::isGenerateNewTask);
    }
};

}  // namespace th
