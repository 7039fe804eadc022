#pragma once
// One race level's shift table, authored per level: window entry i runs from
// (max RPM - higherRPM[i]) to (max RPM - lowerRPM[i]), both ends included; `negativeRPM` is the
// raw engine speed the engine drops to at the launch and after every upshift.
//
// The entry in use follows the gearbox: gear 0 in neutral is entry 0, gear 0 in drive 1, gears
// 1, 2 and 3 entries 2, 3 and 4; from gear 4 on there is none (shifting ends there).
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

enum class ShiftVerdict { Perfect, Early, Late, None };

struct LevelShift {
    std::vector<int> lowerRPM;
    std::vector<int> higherRPM;
    int negativeRPM = 0;

    static constexpr int kNoEntry = -1;
    static int WindowEntry(int gear, bool neutral) {
        if (gear == 0) return neutral ? 0 : 1;
        if (gear >= 1 && gear <= 3) return gear + 1;
        return kNoEntry;
    }
    // Perfect inside [max - higher, max - lower]; Early below, Late above; None for an RPM that
    // compares with nothing (not a number).
    static ShiftVerdict Judge(float rpm, float max, float lower, float higher) {
        if (max - higher <= rpm && rpm <= max - lower) return ShiftVerdict::Perfect;
        if (rpm < max - higher) return ShiftVerdict::Early;
        if (rpm > max - lower) return ShiftVerdict::Late;
        return ShiftVerdict::None;
    }
    bool HasEntry(int e) const {
        return e >= 0 && e < static_cast<int>(lowerRPM.size()) &&
               e < static_cast<int>(higherRPM.size());
    }

    static void Reflect(Fields<LevelShift>& f) {
        f.field("lowerRPM", &LevelShift::lowerRPM)
            .field("higherRPM", &LevelShift::higherRPM)
            .field("negativeRPM", &LevelShift::negativeRPM);
    }
};

}  // namespace th
