/*
 * ActivateLevel stores the running level's object in currentLevel, and both getters work from that
 * field alone, so it has to be set before they are asked.
 */
#include "level/LevelManager.h"

#include "level/LevelChoice.h"

namespace th {

void LevelManager::ActivateLevel() {
    int i = LevelChoice::Level();
    // An index outside the list leaves currentLevel as it was.
    if (i < 0 || i >= static_cast<int>(Levels.size())) return;
    currentLevel = Levels[static_cast<size_t>(i)];
}

RouteTaskList* LevelManager::GetCurrentLevelIndicationsInstance() const {
    GameObject* level = currentLevel.get();
    return level ? level->GetComponent<RouteTaskList>() : nullptr;
}

std::string LevelManager::GetCurrentLevelIndications() const {
    RouteTaskList* tasks = GetCurrentLevelIndicationsInstance();
    return tasks ? tasks->GetAllTaskString() : std::string();
}

}  // namespace th
