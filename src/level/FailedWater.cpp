/*
 * Fails the level with the water hint when an object tagged Player enters the trigger.
 */
#include "level/FailedWater.h"

#include "level/UIManager.h"
#include "platform/physics/Collider.h"

namespace th {

void FailedWater::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (UIManager* ui = UIManager::instance.get()) ui->FailedWith(UIManager::kWaterHint);
}

}  // namespace th
