/*
 * Binds scene prop classes to their text names in the Registry, as one flat list. A header may
 * supply several of the types, as AnimatedUVs.h does with four, so the list is longer than the
 * includes.
 */
#include "props/PropsTypes.h"

#include "platform/engine/Registry.h"
#include "props/AnimalMovement.h"
#include "props/AnimatedUVs.h"
#include "props/CarLights.h"
#include "props/DrawWithMouse.h"
#include "props/LevelLighting.h"
#include "props/LightBlink.h"
#include "props/SceneTools.h"
#include "props/Skidmark.h"
#include "props/Terrain.h"
#include "props/WheelTracks.h"
#include "props/brakeLightController.h"
#include "props/hitWarningLookAt.h"

namespace th {

void RegisterPropsTypes() {
    Registry& r = Registry::Get();
    // The string is separate from the type argument and the compiler does not compare them, so a
    // class renamed in code keeps its old text here until the string is changed too.
    r.Add<CarLights>("CarLights");
    r.Add<LightBlink>("LightBlink");
    r.Add<brakeLightController>("brakeLightController");
    r.Add<Skidmark>("Skidmark");
    r.Add<WheelTracks>("WheelTracks");
    r.Add<AnimatedUVs>("AnimatedUVs");
    r.Add<WaterEffect>("WaterEffect");
    r.Add<Terrain>("Terrain");
    r.Add<ArrowMove>("ArrowMove");
    r.Add<BillBoard>("BillBoard");
    r.Add<hitWarningLookAt>("hitWarningLookAt");
    r.Add<AnimalMovement>("AnimalMovement");
    r.Add<MonkeyBehaviour>("MonkeyBehaviour");
    r.Add<Player>("Player");
    r.Add<FollowCharacter>("FollowCharacter");
    r.Add<CameraRotation>("CameraRotation");
    r.Add<GUIManager>("GUIManager");
    r.Add<Rotator>("Rotator");
    r.Add<DrawWithMouse>("DrawWithMouse");
    r.Add<Replacer>("Replacer");
    r.Add<CAmeraTest>("CAmeraTest");
    r.Add<LevelLighting>("LevelLighting");
}

}  // namespace th
