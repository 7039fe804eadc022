/*
 * Start checks that the running level has a route and a vehicle, then adds a pilot component whose
 * RouteDriver sends its commands to DriveInput. Each FixedUpdate either ends the run, waits while
 * the vehicle is frozen, or advances the driver one step. The pilot destroys itself when the
 * vehicle is gone, the win panel shows or the driver stops, and OnDestroy then clears the input.
 */
#include "level/LevelAutopilot.h"

#include "core/GameManager.h"
#include "level/LevelVehicle.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Trace.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/DriveInput.h"

namespace th {

bool LevelAutopilot::Start(std::string* why) {
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    if (!nsh) {
        *why = "no level is running";
        return false;
    }
    const PlayChoice play = GameManager::Playing();
    const int mode = play.mode, index = play.level;
    if (mode < 0 || mode >= static_cast<int>(nsh->Mode.size())) {
        *why = "the running mode has no levels";
        return false;
    }
    auto& levels = nsh->Mode[static_cast<size_t>(mode)].Levels;
    if (index < 0 || index >= static_cast<int>(levels.size())) {
        *why = "the running level is not in the mode's list";
        return false;
    }
    GameObject* level = levels[static_cast<size_t>(index)].LevelHandler.get();
    Transform* route = level ? level->transform().Find("Route") : nullptr;
    GameObject* car = nsh->ChosenCar();
    if (!route || !car) {
        *why = route ? "the chosen vehicle is missing" : "the running level has no route";
        return false;
    }
    // Runs after the checks, so a Start that fails leaves a pilot already driving alone, and
    // before the new pilot exists, so it does not remove that one too.
    StopAll();
    auto* pilot = nsh->gameObject()->AddComponent<LevelAutopilot>();
    pilot->car_ = Handle<GameObject>(car);
    pilot->driver_ = std::make_unique<RouteDriver>(
        RouteDriver::FromRouteObject(*route->gameObject()),
        [](float t, float s, bool h) { DriveInput::SetDrive(t, s, h); });
    return true;
}

void LevelAutopilot::StopAll() {
    if (!Engine::Exists()) return;
    for (LevelAutopilot* p : Engine::Get().FindObjectsOfType<LevelAutopilot>(true))
        Engine::Get().Destroy(p);
}

void LevelAutopilot::FixedUpdate() {
    GameObject* car = car_.get();
    // A pilot already marked for destruction must not drive or trace a second result.
    if (!driver_ || destroyPending()) return;
    if (!car) {
        Trace::Emit("autopilot", "stuck");
        Engine::Get().Destroy(this);
        return;
    }
    Rigidbody* rb = BodyOf(car);
    // The level is won: the route is done.
    if (UIManager* ui = UIManager::instance.get();
        ui && ui->PanelAt(2) && ui->PanelAt(2)->activeSelf()) {
        Trace::Emit("autopilot", "arrived");
        Engine::Get().Destroy(this);
        return;
    }
    // Frozen by a goal or carried by a lift: wait until physics has the vehicle again.
    if (rb && rb->isKinematic) {
        // Neutral input keeps the last command from acting on the vehicle when it is released.
        DriveInput::SetDrive(0, 0, false);
        carried_ = true;
        return;
    }
    if (carried_) {
        carried_ = false;
        // Done once after a freeze, before the next Step, because a lift may have moved the
        // vehicle along or off its route meanwhile.
        driver_->SkipNear(car->transform().position(), 6.0f);
    }
    Vec3 v = rb ? rb->velocity() : Vec3{};
    if (!driver_->Step(*car, v, Time::fixedDeltaTime())) {
        Trace::Emit("autopilot", driver_->arrived() ? "arrived" : "stuck");
        Engine::Get().Destroy(this);
    }
}

void LevelAutopilot::OnDestroy() {
    // Without this the last command would stay set after the pilot has gone.
    if (driver_) DriveInput::SetDrive(0, 0, false);
}

}  // namespace th
