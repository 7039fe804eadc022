/*
 * Puts the vehicle component types into the type registry, each paired with the name string it is
 * registered under. The string is written out apart from the C++ type, so renaming a class here
 * leaves its registered name as it was.
 */
#include "platform/vehicle/VehicleTypes.h"

#include "platform/engine/Registry.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/IndicatorLamps.h"
#include "platform/vehicle/MirrorCamera.h"
#include "platform/vehicle/MobileController.h"
#include "platform/vehicle/ThrottleButton.h"
#include "platform/vehicle/Trailer.h"
#include "platform/vehicle/VehicleInfo.h"
#include "platform/vehicle/VehicleLights.h"
#include "platform/vehicle/VehicleModel.h"
#include "platform/vehicle/VehicleSounds.h"
#include "platform/vehicle/WheelCollider.h"
#include "platform/vehicle/WheelPose.h"

namespace th {

void RegisterVehicleTypes() {
    // The physics types go in through the same call, so a caller that wants vehicles need not
    // register them itself.
    RegisterPhysicsTypes();
    auto& r = Registry::Get();
    // A new vehicle component needs its header included above and a line in this list, since
    // nothing here finds types by itself.
    r.Add<WheelCollider>("WheelCollider");
    r.Add<CarController>("CarController");
    r.Add<VehicleSounds>("VehicleSounds");
    r.Add<AIDriver>("AIDriver");
    r.Add<DashboardDisplay>("DashboardDisplay");
    r.Add<ThrottleButton>("ThrottleButton");
    r.Add<MobileController>("MobileController");
    r.Add<FollowCamera>("FollowCamera");
    r.Add<MirrorCamera>("MirrorCamera");
    r.Add<Trailer>("Trailer");
    r.Add<VehicleLights>("VehicleLights");
    r.Add<IndicatorLamps>("IndicatorLamps");
    r.Add<VehicleModel>("VehicleModel");
    r.Add<VehicleInfo>("VehicleInfo");
    r.Add<WheelPose>("WheelPose");
}

}  // namespace th
