#pragma once
// Calls a bound operation of a component type that the menu does not build against (the garage,
// the matchmaking screen, the app-wide manager's interstitial cadence), by name, the way a
// control bound in the scene file would. Missing types, operations or instances skip the call.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"

namespace th {

class BoundCall {
public:
    // On a given component, when it has that operation. Returns whether it ran.
    static bool On(Component* c, const std::string& opName, const OpArg& arg = {}) {
        if (!c) return false;
        const Operation* op = c->type().Op(opName);
        if (!op) return false;
        op->call(*c, arg);
        return true;
    }
    // On the object's component of that type.
    static bool On(GameObject* go, const std::string& typeName, const std::string& opName,
                   const OpArg& arg = {}) {
        return go && On(go->GetComponentByTypeName(typeName), opName, arg);
    }
    // On the first instance of that type in the loaded scenes (active ones first).
    static bool First(const std::string& typeName, const std::string& opName,
                      const OpArg& arg = {}) {
        return On(Instance(typeName), opName, arg);
    }
    static Component* Instance(const std::string& typeName) {
        if (!Engine::Exists()) return nullptr;
        const ComponentType* type = Registry::Get().Find(typeName);
        if (!type) return nullptr;
        Component* c = Engine::Get().FindComponent(*type, false);
        return c ? c : Engine::Get().FindComponent(*type, true);
    }
};

}  // namespace th
