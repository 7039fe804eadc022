#pragma once
// A choice of one option from a list. `value` is the index of the chosen option and is kept
// within the list (0 when it is empty); onValueChanged fires only when the index changes. An
// index written straight into the field (scene file, console) is brought back into the list
// without notification at Awake and every LateUpdate.
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"

namespace th {

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    int value = 0;
    Event<int> onValueChanged;

    void SetValue(int index);
    void SetValueWithoutNotify(int index) { value = Constrained(index); }
    // The chosen option's text, or "" when there are no options.
    std::string captionText() const;
    void AddOptions(const std::vector<std::string>& more);
    // Removes every option; the value goes to 0 without notification.
    void ClearOptions();

    void Awake() override { SetValueWithoutNotify(value); }
    void LateUpdate() override { SetValueWithoutNotify(value); }
    // A click selects the dropdown; the window layer shows the list and calls SetValue.
    void OnPointerClick(const PointerEvent& /*e*/) override { Select(); }

    static void Reflect(Fields<Dropdown>& f) {
        f.base<Selectable>();
        f.field("options", &Dropdown::options);
        f.field("value", &Dropdown::value);
        f.field("onValueChanged", &Dropdown::onValueChanged);
        f.op("SetValue", &Dropdown::SetValue);
    }

private:
    int Constrained(int index) const;
};

}  // namespace th
