#pragma once
// An on/off switch (check box). A click flips it; onValueChanged gets the new state, and only
// fires when the state actually changes.
#include "platform/ui/Selectable.h"

namespace th {

class Toggle : public Selectable {
public:
    bool isOn = false;
    Event<bool> onValueChanged;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn = on; }

    // Selects the toggle and flips it.
    void OnPointerClick(const PointerEvent& e) override;

    static void Reflect(Fields<Toggle>& f) {
        f.base<Selectable>();
        f.field("isOn", &Toggle::isOn);
        f.field("onValueChanged", &Toggle::onValueChanged);
        f.op("SetIsOn", &Toggle::SetIsOn);
    }
};

}  // namespace th
