/*
 * Adds the shared local network to the engine's modules in Awake and removes it in OnDestroy.
 */
#include "platform/ads/AdNetworkClock.h"

#include "platform/ads/LocalAdNetwork.h"
#include "platform/engine/Engine.h"

namespace th {

void AdNetworkClock::Awake() {
    Engine::Get().AddModule(&LocalAdNetwork::Get());
}

void AdNetworkClock::OnDestroy() {
    // The engine may already be gone when the component is destroyed.
    if (Engine::Exists()) Engine::Get().RemoveModule(&LocalAdNetwork::Get());
}

}  // namespace th
