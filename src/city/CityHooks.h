#pragma once
// Calls from the intro into the city controller, made by operation name through the component
// registry, so the intro needs no header of the controller: the call reaches the first
// `CityHandler` in the scene once that type is registered with the operation named here.
#include <string>

namespace th {

struct CityHooks {
    // Runs operation `op` (no argument) of the first `type` component of an active object.
    // Returns false, and logs why, when there is none.
    static bool Call(const std::string& type, const std::string& op);
    // CityHandler.ActivateGameplayUI: the city display and the start-engine prompt.
    static void ActivateGameplayUI() { Call("CityHandler", "ActivateGameplayUI"); }
};

}  // namespace th
