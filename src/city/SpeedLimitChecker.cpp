/*
 * Splits the zone's work over three callbacks: entering only informs touch_, staying compares the
 * speed, and leaving pays the bonus. They share isChallaned, which stops further fines and the
 * bonus once set.
 */
#include "city/SpeedLimitChecker.h"

#include "city/CityHandler.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/CarController.h"

namespace th {

void SpeedLimitChecker::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->CompareTag("Player")) touch_.Enter(other);
}

void SpeedLimitChecker::OnTriggerStay(Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || isChallaned) return;
    CarController* car = CityHandler::PlayerCar();
    CityHandler* city = CityHandler::Instance.get();
    // The limit itself is allowed: with speedLimit 60, a speed of 60 passes and 60.5 is fined.
    if (!car || !city || !(car->speed > static_cast<float>(speedLimit))) return;
    city->CountChallan(CityHandler::SpeedLimitChallan);
    isChallaned = true;
}

void SpeedLimitChecker::OnTriggerExit(Collider& other) {
    // touch_.Exit is called before isChallaned is tested, so touch_ hears of the exit even after a
    // fine.
    if (!other.gameObject()->CompareTag("Player") || !touch_.Exit(other) || isChallaned) return;
    if (CityHandler* city = CityHandler::Instance.get())
        city->UpdateBonus(true, CityHandler::SpeedLimitBonus);
}

}  // namespace th
