#pragma once
#include <string>

namespace th {

// Whether `url` can be reached now: never while the device is forced offline; a loopback
// address always otherwise (development and tests run without internet); any other address
// when the device reports its network up.
bool Reachable(const std::string& url);

}  // namespace th
