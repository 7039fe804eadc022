/*
 * Reports the first tagged arrival in the trigger to the GameHandler as a win or a loss.
 */
#include "racing/EndRace.h"

#include "platform/physics/Collider.h"
#include "racing/GameHandler.h"

namespace th {

void EndRace::Finish(bool playerWin) {
    GameHandler* gh = GameHandler::Instance();
    if (!gh) return;
    if (playerWin)
        gh->WinResult();
    else
        gh->FailedResult();
}

void EndRace::OnTriggerEnter(Collider& other) {
    if (count != 0) return;
    GameObject* go = other.gameObject();
    if (go->CompareTag("Player")) {
        // Set before reporting, so the arrival is used up even if no GameHandler exists.
        count = 1;
        Finish(true);
    } else if (go->CompareTag("AI")) {
        count = 1;
        Finish(false);
    }
}

}  // namespace th
