#include "garage/GarageTypes.h"

#include "garage/ShopMenu.h"
#include "platform/tween/TweenTypes.h"

namespace th {

void RegisterGarageTypes() {
    RegisterTweenTypes();
    Registry::Get().Add<ShopMenu>("ShopMenu");
}

}  // namespace th
