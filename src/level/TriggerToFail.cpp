/*
 * Turns the player's entry into a failed level in one mode; in other modes it is just logged.
 */
#include "level/TriggerToFail.h"

#include "core/PlayerData.h"
#include "level/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"

namespace th {

void TriggerToFail::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (PlayerData::Mode() == "Mode2") {
        // Failed returns early once the level is over.
        if (UIManager* ui = UIManager::instance.get()) ui->Failed();
        Log::Info("Called1");
    }
    Log::Info("Called");
}

}  // namespace th
