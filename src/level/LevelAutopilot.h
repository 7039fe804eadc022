#pragma once
// Drives the running level's chosen vehicle along the level's "Route" to its goal (backing up to
// the trolley first where the route says so). Added to a scene object by the console's
// "autopilot goal" and by the content test; traces "autopilot: arrived" or "autopilot: stuck"
// and removes itself when done.
#include <memory>

#include "level/RouteDriver.h"
#include "platform/engine/Registry.h"

namespace th {

class LevelAutopilot : public Component {
public:
    // Starts driving the running level's route; false (with the reason) when there is none.
    static bool Start(std::string* why);
    static void StopAll();

    void FixedUpdate() override;
    void OnDestroy() override;
    static void Reflect(Fields<LevelAutopilot>&) {}

private:
    Handle<GameObject> car_;
    std::unique_ptr<RouteDriver> driver_;
    bool carried_ = false;
};

}  // namespace th
