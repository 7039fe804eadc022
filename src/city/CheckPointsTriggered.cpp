/*
 * Filters trigger entries down to the player's first one, then reports it to the
 * CheckPointsHandler found among the parents and, if asked, to CityHandler.
 */
#include "city/CheckPointsTriggered.h"

#include "city/CheckPointsHandler.h"
#include "city/CityHandler.h"
#include "platform/physics/Collider.h"

namespace th {

void CheckPointsTriggered::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    Collider* own = gameObject()->GetComponent<Collider>();
    // A vehicle with several colliders can enter more than once; without this check each entry
    // would advance the chain.
    if (own && !own->enabled()) return;  // already passed
    if (auto* chain = gameObject()->GetComponentInParent<CheckPointsHandler>())
        chain->OnCheckPointComplete();
    if (own) own->SetEnabled(false);
    if (isGenerateNewTask)
        if (CityHandler* city = CityHandler::Instance.get()) city->UpdateNewTask();
}

}  // namespace th
