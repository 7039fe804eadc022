#pragma once
// Shows and hides one object from a control bound in the scene (pop-up close buttons, overlays
// that open over a panel). The target defaults to the switch's own object.
#include "platform/engine/Registry.h"

namespace th {

class ActiveSwitch : public Component {
public:
    Handle<GameObject> target;

    void Show() { Set(true); }
    void Hide() { Set(false); }
    void Toggle() {
        if (GameObject* go = Target()) go->SetActive(!go->activeSelf());
    }

    static void Reflect(Fields<ActiveSwitch>& f) {
        f.field("target", &ActiveSwitch::target)
            .op("Show", &ActiveSwitch::Show)
            .op("Hide", &ActiveSwitch::Hide)
            .op("Toggle", &ActiveSwitch::Toggle);
    }

private:
    GameObject* Target() const { return target ? target.get() : gameObject(); }
    void Set(bool on) {
        if (GameObject* go = Target()) go->SetActive(on);
    }
};

}  // namespace th
