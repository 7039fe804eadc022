#pragma once
// A general trigger: a body entering whose object carries TagToCheck fires EventAction, which the
// scene wires to whatever it needs.
#include <string>

#include "platform/engine/Registry.h"

namespace th {

class Trigger : public Component {
public:
    std::string TagToCheck;
    Event<> EventAction;
    void OnTriggerEnter(Collider& other) override;
    static void Reflect(Fields<Trigger>& f) {
        f.field("TagToCheck", &Trigger::TagToCheck).field("EventAction", &Trigger::EventAction);
    }
};

}  // namespace th
