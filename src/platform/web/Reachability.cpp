/*
 * Decides from the device's state and the parsed host; an address that cannot be parsed gets the
 * device's network answer.
 */
#include "platform/web/Reachability.h"

#include "platform/device/Device.h"
#include "platform/web/Url.h"

namespace th {

bool Reachable(const std::string& url) {
    if (Device::ForcedOffline()) return false;
    UrlParts p;
    if (ParseUrl(url, &p) && IsLoopbackHost(p.host)) return true;
    return Device::InternetReachable();
}

}  // namespace th
