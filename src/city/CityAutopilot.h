#pragma once
// Drives a city level for the console's "autopilot goal" and the content test: starts the
// engine and fastens the belt, then follows the level's "Route" (through its checkpoints)
// keeping the rules: indicates before each turn of the route and until the junction is left,
// waits at a red signal, keeps under every speed limit and stops for pedestrians ahead and for
// zebra crossings with someone on them. On request it breaks chosen rules instead
// (`rulesToBreak`, set by "autopilot break ...").
// Traces "autopilot: arrived" once the level is complete, or "autopilot: stuck".
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "level/RouteDriver.h"
#include "platform/engine/Registry.h"

namespace th {

class CarController;

class CityAutopilot : public Component {
public:
    // Rules the next drive breaks: "signal" (holds at each signal of the route until it shows
    // red, then drives through), "speed" (goes over each limit), "indicator" (never indicates).
    static std::set<std::string> rulesToBreak;
    static bool IsRule(const std::string& rule);

    static constexpr float kLawfulSpeed = 6.0f;  // m/s, 22 km/h, under every city limit
    static constexpr float kOverLimit = 15.0f;   // km/h above a limit when breaking it

    // Starts on the running city level; false (with the reason) when there is none.
    static bool Start(std::string* why);
    static void StopAll();

    void FixedUpdate() override;
    void OnDestroy() override;
    static void Reflect(Fields<CityAutopilot>&) {}

private:
    bool Breaks(const char* rule) const { return breaks_.count(rule) > 0; }
    // The indicator state the route asks for here: the side of a turn within reach ahead or
    // under way, or of one just taken while the car has not yet settled on the new road.
    int WantedIndicator(Vec3 at, Vec3 forward) const;
    void Indicate(CarController& car, int wanted);
    // Whether something ahead (a red signal's stop line, a pedestrian) asks the car to wait.
    bool MustWait(Vec3 at, Vec3 forward) const;
    // The speed to hold (m/s) at `at`, with the speed zones the car is in or close to.
    float SpeedAt(Vec3 at) const;

    struct RouteTurn {
        int first, last;  // route points of the curve
        int side;         // the indicator state it asks for
    };
    void FindTurns();

    std::vector<RouteTurn> turns_;
    Handle<GameObject> car_;
    std::unique_ptr<RouteDriver> driver_;
    std::vector<Vec3> points_;
    std::set<std::string> breaks_;
    float pressCooldown_ = 0;
    float beltWait_ = 0;
};

}  // namespace th
