/*
 * Resolves a textual path from a component to a value and prints it or overwrites it. The path is
 * cut into names and bracketed indexes, and a cursor node then moves one part at a time through
 * component fields, records, list elements, objects and references. Reading and writing share that
 * walk, so both reach the same place and report the same path errors. They differ at the end: a
 * read follows a final reference and formats whatever was reached, while a write accepts only a
 * typed int, float, bool or string stored in memory.
 */
#include "platform/engine/FieldPath.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/engine/Layers.h"
#include "platform/engine/NumberText.h"

namespace th {

std::string FormatFloat(float v) {
    char buf[64];
    auto r = FloatToChars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Brackets stay on index parts so that the walk can tell "[2]" from a field named "2". An
// unmatched '[' fails, and the parts cut before it stay in the vector.
bool SplitPath(const std::string& path, std::vector<std::string>* parts, std::string* error) {
    size_t i = 0;
    std::string cur;
    // Empty names are dropped, so the dot after a bracket adds nothing: "Mode[0].Levels" gives
    // "Mode", "[0]", "Levels".
    auto flush = [&] {
        if (!cur.empty()) parts->push_back(cur);
        cur.clear();
    };
    while (i < path.size()) {
        char ch = path[i];
        if (ch == '.') {
            flush();
            ++i;
        } else if (ch == '[') {
            flush();
            size_t close = path.find(']', i);
            if (close == std::string::npos) {
                *error = "missing ']' in '" + path + "'";
                return false;
            }
            parts->push_back(path.substr(i, close - i + 1));
            i = close + 1;
        } else {
            cur += ch;
            ++i;
        }
    }
    flush();
    return true;
}

namespace {

// A place reached while walking a path: a typed value, an object, or a component.
struct Node {
    // ptr and desc are set together and mean a value of that type at that address. A reference
    // field keeps this form until it is followed. Some nodes are built by position, as in
    // Node{ptr, desc}, so the order of the members matters.
    void* ptr = nullptr;
    const TypeDesc* desc = nullptr;
    GameObject* object = nullptr;    // when the node is an object
    Component* component = nullptr;  // when the node is a component
    bool null = false;               // a reference that points nowhere
    std::string special;             // a computed object property
};

std::string Vec(float a, float b) {
    return FormatFloat(a) + " " + FormatFloat(b);
}

std::string Format(const Node& n) {
    // Null, object and component nodes carry no desc, so they have to return before the switch
    // reads it.
    if (n.null) return "null";
    if (!n.special.empty()) return n.special;
    if (n.object) return n.object->name;
    if (n.component) return n.component->typeName() + "(" + n.component->gameObject()->name + ")";
    const TypeDesc& d = *n.desc;
    switch (d.kind) {
        case ValueKind::Int:
            return std::to_string(*static_cast<int*>(n.ptr));
        case ValueKind::Float:
            return FormatFloat(*static_cast<float*>(n.ptr));
        case ValueKind::Bool:
            return *static_cast<bool*>(n.ptr) ? "true" : "false";
        case ValueKind::String:
            return *static_cast<std::string*>(n.ptr);
        case ValueKind::Vec2: {
            auto v = *static_cast<Vec2*>(n.ptr);
            return Vec(v.x, v.y);
        }
        case ValueKind::Vec3: {
            auto v = *static_cast<Vec3*>(n.ptr);
            return Vec(v.x, v.y) + " " + FormatFloat(v.z);
        }
        case ValueKind::Color: {
            auto c = *static_cast<Color*>(n.ptr);
            return Vec(c.r, c.g) + " " + Vec(c.b, c.a);
        }
        case ValueKind::Template: {
            auto* t = static_cast<Template*>(n.ptr);
            return t->valid() ? t->name() : "null";
        }
        case ValueKind::List:
            return std::to_string(d.size(n.ptr));
        case ValueKind::Event:
            return "event";
        case ValueKind::Record:
            return d.name.empty() ? "record" : d.name;
        default:
            return "?";
    }
}

// Moves the node one part onward. On failure the node may already have been reset or dereferenced,
// so the caller must give it up.
bool Step(Node& n, const std::string& part, std::string* error) {
    if (n.null) {
        *error = "'" + part + "' of a null reference";
        return false;
    }
    // Dereference references before taking members.
    if (n.desc && n.desc->kind == ValueKind::ObjectRef) {
        // The target is fetched before the node is reset, because the reset discards the pointer
        // to the handle. The fresh node then holds just the object, which sends the part to the
        // object branch below.
        GameObject* go = static_cast<Handle<GameObject>*>(n.ptr)->get();
        n = Node{};
        if (!go) {
            *error = "'" + part + "' of a null reference";
            return false;
        }
        n.object = go;
    } else if (n.desc && n.desc->kind == ValueKind::ComponentRef) {
        Component* c = n.desc->getComponent(n.ptr);
        n = Node{};
        if (!c) {
            *error = "'" + part + "' of a null reference";
            return false;
        }
        n.component = c;
    }

    if (part.front() == '[') {
        if (!n.desc || n.desc->kind != ValueKind::List) {
            *error = "'" + part + "' of something that is not a list";
            return false;
        }
        char* end = nullptr;
        long idx = std::strtol(part.c_str() + 1, &end, 10);
        // "[]" leaves end on the first character and "[2x]" leaves it on the x, so both are
        // refused.
        if (end == part.c_str() + 1 || *end != ']') {
            *error = "bad index '" + part + "'";
            return false;
        }
        size_t size = n.desc->size(n.ptr);
        // strtol clamps a number too large for long, so such an index also ends up here as out of
        // range.
        if (idx < 0 || static_cast<size_t>(idx) >= size) {
            *error = "index " + std::to_string(idx) + " out of range (" + std::to_string(size) +
                     " items)";
            return false;
        }
        const TypeDesc* el = n.desc->element;
        n = Node{n.desc->at(n.ptr, static_cast<size_t>(idx)), el};
        return true;
    }

    if (n.object) {
        GameObject* go = n.object;
        Node out;
        // These property names are tried before component types, so a component type with one of
        // these names can't be reached through its object.
        if (part == "name")
            out.special = go->name;
        else if (part == "active")
            out.special = go->activeSelf() ? "true" : "false";
        else if (part == "activeInHierarchy")
            out.special = go->activeInHierarchy() ? "true" : "false";
        else if (part == "tag")
            out.special = go->tag;
        else if (part == "layer")
            out.special = std::to_string(go->layer);
        else if (part == "heading")
            out.special = FormatFloat(go->transform().heading());
        else if (part == "position") {
            Vec3 p = go->transform().position();
            out.special = Vec(p.x, p.y) + " " + FormatFloat(p.z);
        } else if (Component* c = go->GetComponentByTypeName(part)) {
            out.component = c;
        } else {
            *error = "object '" + go->name + "' has no property or component '" + part + "'";
            return false;
        }
        // Computed properties are kept as text with no desc. They can be read, but a further part
        // fails: "position.x" reports 'x' of a value.
        n = out;
        return true;
    }
    if (n.component) {
        Component* c = n.component;
        // Registered fields come first, so a field named "position" hides the object's position.
        const FieldDesc* f = c->type().record.Field(part);
        if (!f) {
            // Components lead on to their object's properties.
            Node obj;
            obj.object = c->gameObject();
            if (part == "active" || part == "activeInHierarchy" || part == "tag" ||
                part == "position" || part == "heading" || part == "name" || part == "layer" ||
                part == "gameObject") {
                n = obj;
                // The recursion goes one level deep, since obj is an object node and the object
                // branch settles the part.
                return part == "gameObject" ? true : Step(n, part, error);
            }
            if (part == "enabled") {
                n = Node{};
                n.special = c->enabled() ? "true" : "false";
                return true;
            }
            *error = "'" + c->typeName() + "' has no field '" + part + "'";
            return false;
        }
        n = Node{f->access(c), f->type};
        return true;
    }
    if (n.desc && n.desc->kind == ValueKind::Record) {
        const FieldDesc* f = n.desc->Field(part);
        if (!f) {
            *error = "'" + n.desc->name + "' has no field '" + part + "'";
            return false;
        }
        n = Node{f->access(n.ptr), f->type};
        return true;
    }
    // Count is matched on the list itself; an element's members need an index part first.
    if (n.desc && n.desc->kind == ValueKind::List && part == "Count") {
        Node out;
        out.special = std::to_string(n.desc->size(n.ptr));
        n = out;
        return true;
    }
    *error = "'" + part + "' of a " + (n.desc ? std::string(KindName(n.desc->kind)) : "value");
    return false;
}

// Starts at the component itself, so an empty path yields the component. The out node is written
// only on success.
bool Walk(Component& c, const std::string& path, Node* out, std::string* error) {
    std::vector<std::string> parts;
    if (!SplitPath(path, &parts, error)) return false;
    Node n;
    n.component = &c;
    for (auto& p : parts) {
        if (!Step(n, p, error)) return false;
        // A reference reached at the end is shown as what it points at.
    }
    // A dead reference at the end becomes a null node. A live one stays a typed reference, so that
    // a write can name its kind when refusing it.
    if (n.desc && n.desc->kind == ValueKind::ObjectRef) {
        GameObject* go = static_cast<Handle<GameObject>*>(n.ptr)->get();
        if (!go) {
            n = Node{};
            n.null = true;
        }
    } else if (n.desc && n.desc->kind == ValueKind::ComponentRef) {
        Component* t = n.desc->getComponent(n.ptr);
        if (!t) {
            n = Node{};
            n.null = true;
        }
    }
    *out = n;
    return true;
}

}  // namespace

InspectResult InspectGet(Component& c, const std::string& path) {
    InspectResult r;
    Node n;
    if (!Walk(c, path, &n, &r.error)) return r;
    // Swaps a live reference for its target, so that Format prints the object or component instead
    // of the reference's kind.
    if (n.desc && n.desc->kind == ValueKind::ObjectRef) {
        n = Node{nullptr, nullptr, static_cast<Handle<GameObject>*>(n.ptr)->get()};
    } else if (n.desc && n.desc->kind == ValueKind::ComponentRef) {
        n = Node{nullptr, nullptr, nullptr, n.desc->getComponent(n.ptr)};
    }
    r.value = Format(n);
    r.ok = true;
    return r;
}

InspectResult InspectSet(Component& c, const std::string& path, const std::string& text) {
    InspectResult r;
    Node n;
    if (!Walk(c, path, &n, &r.error)) return r;
    // Components, null references and computed properties have no typed storage to write to.
    if (!n.desc || !n.special.empty()) {
        r.error = "'" + path + "' cannot be written";
        return r;
    }
    const char* b = text.data();
    const char* e = text.data() + text.size();
    // Each case checks the whole text before it assigns, so refused text leaves the field as it
    // was.
    switch (n.desc->kind) {
        case ValueKind::Int: {
            int v = 0;
            auto res = std::from_chars(b, e, v);
            // The text must be used up to its end: "12a" stops at the a, "3.5" stops at the dot,
            // and both are refused, as are empty text and values outside int.
            if (res.ec != std::errc() || res.ptr != e) {
                r.error = "'" + text + "' is not an integer";
                return r;
            }
            *static_cast<int*>(n.ptr) = v;
            break;
        }
        case ValueKind::Float: {
            float v = 0;
            auto res = FloatFromChars(b, e, v);
            // Infinity and NaN are refused even if they parse.
            if (res.ec != std::errc() || res.ptr != e || !std::isfinite(v)) {
                r.error = "'" + text + "' is not a number";
                return r;
            }
            *static_cast<float*>(n.ptr) = v;
            break;
        }
        case ValueKind::Bool:
            if (text != "true" && text != "false") {
                r.error = "'" + text + "' is not true or false";
                return r;
            }
            *static_cast<bool*>(n.ptr) = text == "true";
            break;
        case ValueKind::String:
            *static_cast<std::string*>(n.ptr) = text;
            break;
        default:
            r.error = "'" + path + "' is a " + KindName(n.desc->kind) + ", not a plain value";
            return r;
    }
    r.ok = true;
    // The value returned is the text as given, so writing "1.50" returns "1.50" rather than a
    // reformatted number.
    r.value = text;
    return r;
}

}  // namespace th
