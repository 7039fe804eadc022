#pragma once
// The ad mediation SDK as the game calls it: set the key and initialise (with an "initialised"
// callback), then per ad kind load, show and ask whether one is ready (full-screen kinds), or
// create, show and hide (banner and medium rectangle), with the callbacks of AdCallbacks.
// All calls and callbacks happen on the engine's main loop.
#include <array>
#include <string>

#include "platform/ads/AdCallbacks.h"
#include "platform/ads/AdTypes.h"
#include "platform/engine/Event.h"

namespace th {

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // The network in use: the one installed, else the local network.
    static AdNetwork& Get();
    // Null puts the local network back. The installed network must outlive its use.
    static void Install(AdNetwork* network);

    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts the SDK; `initialized` is raised once it is ready.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    Event<> initialized;

    // Full-screen kinds.
    virtual void Load(AdKind kind, const std::string& adUnitId) = 0;
    virtual void Show(AdKind kind, const std::string& adUnitId) = 0;
    virtual bool IsReady(AdKind kind, const std::string& adUnitId) = 0;
    // Banner and medium rectangle: created hidden, loaded and refreshed by the network itself;
    // Show and Hide change whether they are on screen.
    virtual void Create(AdKind kind, const std::string& adUnitId, AdPosition position) = 0;
    virtual void Hide(AdKind kind, const std::string& adUnitId) = 0;

    AdCallbacks& callbacks(AdKind kind) { return callbacks_[static_cast<size_t>(kind)]; }

protected:
    std::array<AdCallbacks, kAdKindCount> callbacks_;
};

}  // namespace th
