#pragma once
// A single line of editable text. The window layer forwards typing as SetText with the whole
// new text (only while the field is selected and interactable) and calls EndEdit on Enter.
//
// characterLimit counts characters (UTF-8 code points), 0 or less meaning no limit; longer text
// is cut at SetText and, for text written straight into the field, at Awake and every
// LateUpdate. onValueChanged fires when SetText changes the text. onEndEdit fires on EndEdit,
// and when the field loses the selection while being edited.
#include <string>

#include "platform/ui/Selectable.h"

namespace th {

class InputField : public Selectable {
public:
    std::string text;
    std::string placeholder;  // shown, dimmed, while the text is empty and the field not edited
    int characterLimit = 0;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    void SetText(std::string t);
    void SetTextWithoutNotify(std::string t) { text = Limited(std::move(t)); }
    void EndEdit();
    // Being edited: selected and not yet ended.
    bool isFocused() const { return editing_ && IsSelected(); }

    void Awake() override { SetTextWithoutNotify(text); }
    void LateUpdate() override;
    // A click selects the field, which starts editing.
    void OnPointerClick(const PointerEvent& /*e*/) override { Select(); }
    void OnSelect() override { editing_ = true; }
    void OnDeselect() override;

    static void Reflect(Fields<InputField>& f) {
        f.base<Selectable>();
        f.field("text", &InputField::text);
        f.field("placeholder", &InputField::placeholder);
        f.field("characterLimit", &InputField::characterLimit);
        f.field("onValueChanged", &InputField::onValueChanged);
        f.field("onEndEdit", &InputField::onEndEdit);
        f.op("SetText", &InputField::SetText);
        f.op("EndEdit", &InputField::EndEdit);
    }

private:
    std::string Limited(std::string t) const;
    bool editing_ = false;
};

}  // namespace th
