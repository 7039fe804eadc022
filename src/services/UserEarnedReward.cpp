/*
 * Holds the one shared instance, constructed at the first Asset() call.
 */
#include "services/UserEarnedReward.h"

namespace th {

UserEarnedReward& UserEarnedReward::Asset() {
    static UserEarnedReward asset;
    return asset;
}

}  // namespace th
