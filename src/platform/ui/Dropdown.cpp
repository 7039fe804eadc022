/*
 * Keeps the chosen index within the option list; SetValue and captionText both go through
 * Constrained.
 */
#include "platform/ui/Dropdown.h"

namespace th {

int Dropdown::Constrained(int index) const {
    if (options.empty() || index < 0) return 0;
    int last = static_cast<int>(options.size()) - 1;
    return index > last ? last : index;
}

void Dropdown::SetValue(int index) {
    int next = Constrained(index);
    // Compared after constraining: with three options and value 2, SetValue(7) notifies nobody.
    if (next == value) return;
    value = next;
    onValueChanged.Invoke(value);
}

std::string Dropdown::captionText() const {
    // Constrained again because value can be written directly between two LateUpdates.
    int i = Constrained(value);
    return options.empty() ? std::string() : options[static_cast<size_t>(i)];
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
}

}  // namespace th
