/*
 * Finds a component and its operation by name and runs it, so a misspelt name shows up only as a
 * log line and a false result.
 */
#include "city/CityHooks.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"

namespace th {

bool CityHooks::Call(const std::string& type, const std::string& op) {
    const ComponentType* t = Registry::Get().Find(type);
    const Operation* o = t ? t->Op(op) : nullptr;
    Component* c = t && o && Engine::Exists() ? Engine::Get().FindComponent(*t) : nullptr;
    // Operations that take an argument are refused too.
    if (!c || o->arg != ValueKind::None) {
        Log::Info("city: no " + type + "." + op + " to call");
        return false;
    }
    o->call(*c, OpArg{});
    return true;
}

}  // namespace th
