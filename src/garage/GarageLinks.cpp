/*
 * Defines the two slots, both empty until something assigns them.
 */
#include "garage/GarageLinks.h"

namespace th {

std::function<void()> GarageLinks::CoinsText;
std::function<void(const std::string&)> GarageLinks::ShowRewardedVideoAd;

}  // namespace th
