/*
 * Both readers prefer the scene's own copy once choiceTaken is set, then GameManager's current
 * field, then 0, so a 0 can also mean that neither object exists.
 */
#include "level/LevelChoice.h"

#include "core/GameManager.h"
#include "level/NewSceneHandler.h"

namespace th {

int LevelChoice::Mode() {
    if (NewSceneHandler* nsh = NewSceneHandler::instance.get(); nsh && nsh->choiceTaken)
        return nsh->ModeSelected;
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->ModeSelected : 0;
}

int LevelChoice::Level() {
    if (NewSceneHandler* nsh = NewSceneHandler::instance.get(); nsh && nsh->choiceTaken)
        return nsh->LevelSelected;
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->LevelSelected : 0;
}

}  // namespace th
