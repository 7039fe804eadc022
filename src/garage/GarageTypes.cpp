/*
 * Registers the tween types first, then adds both garage components by name.
 */
#include "garage/GarageTypes.h"

#include "garage/ShopMenu.h"
#include "garage/Turntable.h"
#include "platform/tween/TweenTypes.h"

namespace th {

void RegisterGarageTypes() {
    RegisterTweenTypes();
    Registry::Get().Add<ShopMenu>("ShopMenu");
    Registry::Get().Add<Turntable>("Turntable");
}

}  // namespace th
