#include "city/DoubleLineChecker.h"

#include "city/CityHandler.h"
#include "platform/physics/Collider.h"

namespace th {

void DoubleLineChecker::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (CityHandler* city = CityHandler::Instance.get())
        city->CountChallan(CityHandler::WrongLaneChallan);
}

}  // namespace th
