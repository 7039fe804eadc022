#include "level/LevelManager.h"

#include "core/GameManager.h"

namespace th {

void LevelManager::ActivateLevel() {
    GameManager* gm = GameManager::instance.get();
    int i = gm ? gm->LevelSelected : 0;
    if (i < 0 || i >= static_cast<int>(Levels.size())) return;
    currentLevel = Levels[static_cast<size_t>(i)];
}

}  // namespace th
