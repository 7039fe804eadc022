/*
 * Holds the component descriptors that are looked up by registered name or by C++ class. The Add
 * template fills a descriptor and passes it to Insert, which enters it in both maps; the Find
 * overloads then read them. Lookups by name give null for an unknown name, whereas
 * ComponentTypeOfIndex ends the program for an unknown class.
 */
#include "platform/engine/Registry.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/Log.h"

namespace th {

const char* KindName(ValueKind k) {
    switch (k) {
        case ValueKind::None:
            return "none";
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::Bool:
            return "bool";
        case ValueKind::String:
            return "string";
        case ValueKind::Vec2:
            return "Vec2";
        case ValueKind::Vec3:
            return "Vec3";
        case ValueKind::Color:
            return "Color";
        case ValueKind::ObjectRef:
            return "object";
        case ValueKind::ComponentRef:
            return "component";
        case ValueKind::Template:
            return "template";
        case ValueKind::Event:
            return "event";
        case ValueKind::List:
            return "list";
        case ValueKind::Record:
            return "record";
    }
    return "?";
}

// The first match in declaration order wins, so a field declared before base() hides a base field
// of the same name.
const FieldDesc* TypeDesc::Field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const Operation* ComponentType::Op(const std::string& n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

Registry& Registry::Get() {
    static Registry r;
    return r;
}

namespace {
Registry::MissingCallHandler& MissingCall() {
    static Registry::MissingCallHandler h;
    return h;
}
}  // namespace

void Registry::SetMissingCallHandler(MissingCallHandler handler) {
    MissingCall() = std::move(handler);
}

void Registry::ReportMissingCall(const std::string& what) {
    // An empty std::function tests false, so setting a null handler brings back the logged error.
    if (MissingCall())
        MissingCall()(what);
    else
        Log::Error("call by name found nothing: " + what);
}

const ComponentType* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// Add asks this first, so adding a class again returns its existing descriptor, even under a
// different name.
const ComponentType* Registry::Find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

// The map is sorted, so the types come out in name order, not in order of registration.
std::vector<const ComponentType*> Registry::All() const {
    std::vector<const ComponentType*> out;
    for (auto& [n, t] : byName_)
        out.push_back(t.get());
    return out;
}

const ComponentType& Registry::Insert(std::unique_ptr<ComponentType> ct) {
    // Taken before the move empties ct; the object itself stays where it is. byName_ owns it and
    // byType_ only points at it.
    ComponentType* raw = ct.get();
    byType_[raw->type] = raw;
    byName_[raw->name] = std::move(ct);
    return *raw;
}

// Returns a reference, so there is no null to report a missing type with: the class must be
// registered before this call.
const ComponentType& ComponentTypeOfIndex(std::type_index t) {
    const ComponentType* ct = Registry::Get().Find(t);
    if (!ct) {
        std::fprintf(stderr, "component class %s was never registered\n", t.name());
        std::abort();
    }
    return *ct;
}

}  // namespace th
