#pragma once
// A level's lighting preset beyond the plain day: placed on a dusk or night level's look (with
// its own sun and sky), it switches the vehicles' headlamps on while the level is active, and
// with them the headlamps' own spot lights (off in daylight, where they would only cost).
#include "platform/engine/Registry.h"

namespace th {

class LevelLighting : public Component {
public:
    bool headlights = true;

    void OnEnable() override;
    void Update() override;

    static void Reflect(Fields<LevelLighting>& f) {
        f.field("headlights", &LevelLighting::headlights);
    }
};

}  // namespace th
