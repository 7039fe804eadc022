/*
 * Picks the running level's object by index and reads its task list and briefing; the getters look
 * only at currentLevel, so ActivateLevel comes first.
 */
#include "level/LevelManager.h"

#include "core/GameManager.h"

namespace th {

void LevelManager::ActivateLevel() {
    int i = GameManager::Playing().level;
    // An index outside the list leaves currentLevel unchanged.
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
