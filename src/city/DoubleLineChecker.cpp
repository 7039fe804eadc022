/*
 * Fines the player's vehicle on entering the line's trigger, once touch_ accepts the collider.
 */
#include "city/DoubleLineChecker.h"

#include "city/CityHandler.h"
#include "platform/physics/Collider.h"

namespace th {

void DoubleLineChecker::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || !touch_.Enter(other)) return;
    if (CityHandler* city = CityHandler::Instance.get())
        city->CountChallan(CityHandler::WrongLaneChallan);
}

// Passes on every collider, without the tag test used on entry.
void DoubleLineChecker::OnTriggerExit(Collider& other) {
    touch_.Exit(other);
}

}  // namespace th
