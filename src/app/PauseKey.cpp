/*
 * Tries a level's pause first, then a race's, and presses the topmost EscapeButton only when
 * neither can pause and the request came from Escape.
 */
#include "app/PauseKey.h"

#include "level/UIManager.h"
#include "platform/ui/EscapeButton.h"
#include "racing/GameHandler.h"

namespace th {

void PauseOrGoBack(bool escape) {
    if (UIManager* ui = UIManager::instance.get();
        ui && ui->PanelAt(0) && ui->PanelAt(0)->activeSelf()) {
        ui->btnPause();
        return;
    }
    if (GameHandler* race = GameHandler::Instance(); race && race->CanPauseRace()) {
        race->PauseRace();
        return;
    }
    if (escape) EscapeButton::PressTopmost();
}

}  // namespace th
