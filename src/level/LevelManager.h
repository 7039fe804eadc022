#pragma once
// The level list that city driving uses to find the running level's object.
#include <vector>

#include "level/RouteTaskList.h"
#include "platform/engine/Registry.h"

namespace th {

class LevelManager : public Component {
public:
    std::vector<Handle<GameObject>> Levels;  // by 0-based level index
    Handle<GameObject> currentLevel;

    // Picks the running level's object (by the level index of GameManager); does not activate it.
    void ActivateLevel();
    // The task list on the running level's object, or null.
    RouteTaskList* GetCurrentLevelIndicationsInstance() const;
    // Its briefing text ("" without one).
    std::string GetCurrentLevelIndications() const;

    static void Reflect(Fields<LevelManager>& f) {
        f.field("Levels", &LevelManager::Levels)
            .field("currentLevel", &LevelManager::currentLevel)
            .op("ActivateLevel", &LevelManager::ActivateLevel);
    }
};

}  // namespace th
