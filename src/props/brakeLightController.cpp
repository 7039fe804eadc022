/*
 * Keeps a static handle to the latest instance to awake, cleared only by that same instance.
 */
#include "props/brakeLightController.h"

namespace th {

Handle<brakeLightController> brakeLightController::instance;

void brakeLightController::Awake() {
    instance = Handle<brakeLightController>(this);
}

void brakeLightController::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

}  // namespace th
