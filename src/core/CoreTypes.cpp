#include "core/CoreTypes.h"

#include "core/GameManager.h"

namespace th {

void RegisterCoreTypes() {
    Registry::Get().Add<GameManager>("GameManager");
}

}  // namespace th
