#pragma once
// The energy meter: the stored points ("Energy") and a timed refill. While the points differ
// from maxEnergy, one point is added each time maxTimeToWait milliseconds have passed since the
// last refill, whose wall-clock time is stored under "EnergyTime" (see EnergyClock), so the
// wait survives restarts. The display shows the points and a countdown ("0h:04m:60s"), or
// "00:00:00" at the maximum.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"

namespace th {

class EnergyManager : public Component {
public:
    // The most recently created manager.
    static Handle<EnergyManager> Instance;

    Handle<Text> energyText;
    std::vector<Handle<Text>> timerText;
    int maxEnergy = 5;
    float maxTimeToWait = 5000;    // milliseconds per point
    std::uint64_t lastEnergy = 0;  // ticks of the last refill
    std::uint64_t diff = 0;        // ticks since then, as last computed
    std::uint64_t m = 0;           // the same in whole milliseconds
    float secondLeft = 0;          // seconds to the next point (then the part below an hour)
    std::string r;                 // the countdown text
    int hours = 0;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    void SetEnergyValueText();
    void ResetTime();
    void Timer();

    static void Reflect(Fields<EnergyManager>& f);

private:
    // Marks `now` (a clock reading already taken) as the last refill.
    void MarkRefill(std::uint64_t now);
};

}  // namespace th
