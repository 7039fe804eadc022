#pragma once
// Something on screen that says a scene is loading: its children are active only while a scene
// switch is pending (Engine::sceneSwitchPending), checked when it is enabled and every
// LateUpdate, so the message never outlives the load it is about.
#include "platform/engine/Registry.h"

namespace th {

class LoadingIndicator : public Component {
public:
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

    static void Reflect(Fields<LoadingIndicator>&) {}

private:
    void Refresh();
};

}  // namespace th
