#include "core/CoreTypes.h"

#include "core/ChangeQualitySetting.h"
#include "core/GameManager.h"
#include "core/Load.h"
#include "core/LoadingHandler.h"
#include "core/SplashManager.h"
#include "services/ServiceTypes.h"

namespace th {

void RegisterCoreTypes() {
    Registry& r = Registry::Get();
    r.Add<GameManager>("GameManager");
    r.Add<SplashManager>("SplashManager");
    r.Add<Load>("Load");
    r.Add<LoadingHandler>("LoadingHandler");
    r.Add<ChangeQualitySetting>("ChangeQualitySetting");
    // The app-wide objects of core's scenes carry the services' components too.
    RegisterServiceTypes();
}

}  // namespace th
