#pragma once
// Calls a bound operation of a component type that the menu does not build against (the
// matchmaking screen), by name, the way a control bound in the scene file would. A type that is
// not in this build, or no instance of it in the scene, skips the call; a type that is there but
// has no such operation is reported (Registry::ReportMissingCall): an error in the game, a
// failed test in the test binary.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"

namespace th {

class BoundCall {
public:
    // On a given component. Returns whether it ran.
    static bool On(Component* c, const std::string& opName, const OpArg& arg = {}) {
        if (!c) return false;
        const Operation* op = c->type().Op(opName);
        if (!op) {
            Registry::ReportMissingCall(c->type().name + "." + opName);
            return false;
        }
        op->call(*c, arg);
        return true;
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
