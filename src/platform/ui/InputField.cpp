#include "platform/ui/InputField.h"

namespace th {

std::string InputField::Limited(std::string t) const {
    if (characterLimit <= 0) return t;
    // Cut before the first byte of code point number characterLimit; continuation bytes
    // (10xxxxxx) belong to the code point before them.
    int count = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if ((static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) continue;
        if (count == characterLimit) {
            t.resize(i);
            break;
        }
        ++count;
    }
    return t;
}

void InputField::SetText(std::string t) {
    std::string next = Limited(std::move(t));
    if (next == text) return;
    text = std::move(next);
    onValueChanged.Invoke(text);
}

void InputField::EndEdit() {
    editing_ = false;
    onEndEdit.Invoke(text);
}

void InputField::LateUpdate() {
    if (characterLimit > 0) SetTextWithoutNotify(text);
}

void InputField::OnDeselect() {
    if (editing_) EndEdit();
}

}  // namespace th
