/*
 * Reads JSON scene files and templates and builds trees of game objects with their components. For
 * a scene, the parser drives a Streamer, which hands each finished piece to a Builder; templates
 * are kept as JSON and built from that tree each time one is needed. References, bound calls and
 * template fields cannot be settled while objects are still being read, so the Builder queues them
 * and settles them afterwards, FinishTemplates first and ResolveAll second. A PathTracker follows
 * the parser so that an error can name the JSON path. Problems are thrown as LoadError and become
 * a message plus a false or null result in Build and BuildTemplate.
 */
#include "platform/engine/SceneLoader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldPath.h"
#include "platform/engine/Files.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"

namespace th {

using json = nlohmann::json;

// What a Template points to. The node stays as unbuilt JSON, so each build from it gives a fresh
// set of objects; `file` is the file the node was read from and is used in error messages.
struct TemplateData {
    std::string name;
    std::string file;
    json node;
};

// Returns a reference, so an empty template needs a string that outlives the call; the static one
// serves for that.
const std::string& Template::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

// The component keeps plain pointers to its object and its type description, so the description
// must outlive it. Components are appended, which keeps them in the order the file lists them.
void SceneLoader::AddComponentTo(GameObject& go, std::shared_ptr<Component> c,
                                 const ComponentType& t) {
    c->go_ = &go;
    c->type_ = &t;
    go.components_.push_back(std::move(c));
}

// The parent shares ownership of the child, while the child points back with a plain pointer, so
// the two do not keep each other alive.
void SceneLoader::AddChildTo(GameObject& parent, std::shared_ptr<GameObject> child) {
    child->parent_ = &parent;
    parent.children_.push_back(std::move(child));
}

namespace {

// Carries a finished message, with file and path already in it. It does not derive from
// std::exception, so it passes through the library's catch clauses in Sax unchanged and needs its
// own clause in Build and BuildTemplate.
struct LoadError {
    std::string message;
};

// Bounds on what one content file may ask of the loader. Shipped content stays far below them
// (nesting 23, 600 KB, a few thousand objects); anything past them is a broken or hostile file.
constexpr std::size_t kMaxFileBytes = 32u << 20;
// Counted by each PathTracker from zero, so an included file has its own 128 levels. One child
// object uses two of them: its "children" list and itself.
constexpr std::size_t kMaxNesting = 128;     // arrays and objects inside each other
// Counted in the Builder. Included files share the Builder of the file that includes them, so they
// add to the same count.
constexpr std::size_t kMaxObjects = 200000;  // objects built by one load, includes counted
constexpr float kMaxCoordinate = 1e5f;       // metres from the origin
constexpr float kMaxScale = 1e4f;

// The JSON path of the value being parsed, kept up to date as the parser reports each value,
// so that a number too large for the parser (or nesting too deep) is reported where it is.
class PathTracker {
public:
    // A container is itself an element of the array around it, so that array's index moves on
    // first. The new level starts at -1 because none of its own elements has been read. The limit
    // is tested before the level is added: 128 levels are accepted and the 129th throws.
    void Start(bool array) {
        Element();
        if (levels_.size() >= kMaxNesting) throw Nested{};
        levels_.push_back({array, -1, {}});
    }
    void End() {
        if (!levels_.empty()) levels_.pop_back();
    }
    void Key(const std::string& key) {
        if (!levels_.empty()) levels_.back().key = key;
    }
    void Value() { Element(); }

    // The path of the value the parser is at (the next element of an array).
    std::string Path() const {
        // Outer arrays show the element being read; the innermost shows the next one, because a
        // value the parser refuses was never counted. For {"objects": [{}, {"position": [1, 2,
        // 1e999]}]} the outer index is 1 and the inner one is 1 after two values, which gives
        // "/objects/1/position/2". An innermost object whose first key has not been read adds
        // nothing.
        std::string path;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const Level& l = levels_[i];
            const bool last = i + 1 == levels_.size();
            if (l.array)
                path += "/" + std::to_string(last ? l.index + 1 : l.index);
            else if (!l.key.empty() || !last)
                path += "/" + l.key;
        }
        return path.empty() ? "/" : path;
    }

    // Thrown without a message, because the tracker does not know the file name; Sax catches it
    // and adds the file and the path.
    struct Nested {};

private:
    // Only arrays need counting. Inside an object the last key already tells where the parser is.
    void Element() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
    }
    struct Level {
        bool array;
        long index;
        std::string key;
    };
    std::vector<Level> levels_;
};

// Builds the document with the library's plain tree builder and tells `where` about each value
// on the way. (The library's filtering parser would do both, but it searches the whole parent
// list at the end of every object, which makes a list of n objects cost n squared.)
class TrackingBuilder {
public:
    TrackingBuilder(json& out, PathTracker& where) : dom_(out), where_(where) {}

    bool null() { return Value(dom_.null()); }
    bool boolean(bool v) { return Value(dom_.boolean(v)); }
    bool number_integer(json::number_integer_t v) { return Value(dom_.number_integer(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Value(dom_.number_unsigned(v)); }
    bool number_float(json::number_float_t v, const json::string_t& text) {
        return Value(dom_.number_float(v, text));
    }
    bool string(json::string_t& v) { return Value(dom_.string(v)); }
    bool binary(json::binary_t& v) { return Value(dom_.binary(v)); }
    // The tracker goes first, so nesting past the limit is refused before the document grows by
    // another level.
    bool start_object(std::size_t n) {
        where_.Start(false);
        return dom_.start_object(n);
    }
    bool key(json::string_t& k) {
        where_.Key(k);
        return dom_.key(k);
    }
    bool end_object() {
        where_.End();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        where_.Start(true);
        return dom_.start_array(n);
    }
    bool end_array() {
        where_.End();
        return dom_.end_array();
    }
    // Throws the library's exception, of its own type.
    template <class Exception>
    bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
        return dom_.parse_error(at, token, e);
    }

private:
    // The argument has been evaluated by the time this runs, so the value is in the document
    // before the tracker moves past it.
    bool Value(bool ok) {
        where_.Value();
        return ok;
    }
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    PathTracker& where_;
};

// The texts carry their own article so that they fit straight after "found " in a message. The two
// integer types read the same, since the sign makes no difference to the reader.
std::string Describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        default:
            return "a value";
    }
}

// A reference waiting for ResolveAll. `ptr` points straight into a component's field, so that
// storage must not move or be resized between LoadValue and ResolveAll. `unitRoot` is the object
// that "." and "./" start from.
struct RefFix {
    void* ptr;
    const TypeDesc* desc;
    std::string ref;
    GameObject* unitRoot;
    std::string where;  // "file: path" for messages
};

// A bound call waiting for ResolveAll. Type and operation are looked up when the file is read;
// only the target has to wait for the objects. When `hasArg` is false, the operation is given the
// event's own argument.
struct BindFix {
    void* event;
    const TypeDesc* desc;
    const ComponentType* type;
    const Operation* op;
    OpArg arg;
    bool hasArg;
    std::string target;  // empty: the first active instance when called
    GameObject* unitRoot;
    std::string where;
};

// A template field waiting for FinishTemplates, which looks the name up among the scene's
// templates and writes to `field`.
struct TemplateFix {
    Template* field;
    std::string name;
    std::string where;
};

// Holds what one load has pending and turns JSON nodes into objects, components and field values.
// Included files are read through the same Builder, so their references and bindings are settled
// together with those of the file around them. A null `newRoots` means a template is being built,
// which changes where Resolve looks.
class Builder {
public:
    Builder(const std::string& contentDir, Scene& scene,
            std::vector<std::shared_ptr<GameObject>>* newRoots)
        : contentDir_(contentDir), scene_(scene), newRoots_(newRoots) {}

    // Being noreturn lets callers go on as if the check had passed, and lets ReadArg end its
    // default case without a return value.
    [[noreturn]] void Fail(const std::string& file, const std::string& path,
                           const std::string& why) {
        throw LoadError{file + ": " + (path.empty() ? "/" : path) + ": " + why};
    }

    // A failure is reported at the place in `fromFile` that names the file, since that is the line
    // a content author has to correct.
    std::string ReadText(const std::string& rel, const std::string& fromFile,
                         const std::string& path) {
        std::string text, why;
        if (!ReadRegularFile(contentDir_ + "/" + rel, &text, &why))
            Fail(fromFile, path, "cannot read included file '" + rel + "'");
        return text;
    }

    json ReadFile(const std::string& rel, const std::string& fromFile, const std::string& path) {
        return Parse(ReadText(rel, fromFile, path), rel);
    }

    // The builder and Sax must be given the same tracker, or errors would carry a path that never
    // moves. This reads the whole tree into memory and serves template files; scenes and other
    // includes go through a Streamer.
    json Parse(const std::string& text, const std::string& file) {
        PathTracker where;
        json doc;
        TrackingBuilder builder(doc, where);
        Sax(text, file, builder, where);
        return doc;
    }

    // Runs the parser over `text` with `handler`, which tells `where` about each value; what the
    // parser refuses is reported at the path it was at.
    template <class Handler>
    void Sax(const std::string& text, const std::string& file, Handler& handler,
             const PathTracker& where) {
        // Tested before parsing, so an oversized file costs no parsing time. The shift turns the
        // limit back into megabytes: (32 << 20) >> 20 is 32.
        if (text.size() > kMaxFileBytes)
            throw LoadError{file + ": /: the file is larger than " +
                            std::to_string(kMaxFileBytes >> 20) + " MB"};
        // parse_error and out_of_range derive from json::exception, so they must be caught ahead
        // of it to get their own messages. A LoadError thrown by the handler matches none of these
        // clauses, so an error inside an included file keeps the inner file's name on its way out.
        try {
            json::sax_parse(text, &handler);
        } catch (const PathTracker::Nested&) {
            Fail(file, where.Path(),
                 "nested more than " + std::to_string(kMaxNesting) + " levels deep");
        } catch (const json::parse_error& e) {
            Fail(file, where.Path(), "not valid JSON at byte " + std::to_string(e.byte));
        } catch (const json::out_of_range&) {
            Fail(file, where.Path(), "a number too large to read");
        } catch (const json::exception& e) {
            Fail(file, where.Path(), std::string("not valid JSON: ") + e.what());
        }
    }

    // Integers are accepted as well as fractions. The value is read as a double and compared with
    // FLT_MAX before it is narrowed, because converting a double outside float's range is
    // undefined: 1e39 fits a double but is refused here.
    float Number(const json& j, const std::string& file, const std::string& path) {
        if (!j.is_number()) Fail(file, path, "expected a number, found " + Describe(j));
        const double v = j.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
            Fail(file, path, "the number " + j.dump() + " is out of range");
        return static_cast<float>(v);
    }

    // `what` completes the sentence "expected ...". A number written as 3.0 is a float to the JSON
    // library and is refused.
    int Integer(const json& j, const std::string& file, const std::string& path, const char* what) {
        if (!j.is_number_integer()) Fail(file, path, std::string("expected ") + what);
        // Read wide: the JSON library holds any 64-bit integer; an int field holds less.
        const bool fits =
            j.is_number_unsigned()
                ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                : j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
        // Without this test the cast below would wrap: 4294967297 would quietly become 1. Unsigned
        // values were compared as unsigned, so those above the signed 64-bit range are caught too.
        if (!fits) Fail(file, path, "the integer " + j.dump() + " is out of range");
        return static_cast<int>(j.get<std::int64_t>());
    }

    // A number field outside the range its type declares.
    void CheckRange(const void* p, const FieldDesc& f, const std::string& file,
                    const std::string& path) {
        // Limits spanning the whole float range exclude nothing, so there is nothing to check. The
        // check reads the stored value, so it must run after LoadValue has written the field. Both
        // limits are themselves allowed.
        if (f.min == -FLT_MAX && f.max == FLT_MAX) return;
        auto check = [&](float v, const std::string& at) {
            if (v < f.min || v > f.max)
                Fail(file, at,
                     "'" + f.name + "' must be from " + FormatFloat(f.min) + " to " +
                         FormatFloat(f.max) + ", found " + FormatFloat(v));
        };
        // Vector components are checked one at a time so that the message points at the one at
        // fault. Other kinds are left alone, though records inside a list still have their own
        // fields checked, because LoadValue calls this for each record field it reads.
        switch (f.type->kind) {
            case ValueKind::Int:
                check(static_cast<float>(*static_cast<const int*>(p)), path);
                return;
            case ValueKind::Float:
                check(*static_cast<const float*>(p), path);
                return;
            case ValueKind::Vec2: {
                const Vec2& v = *static_cast<const Vec2*>(p);
                check(v.x, path + "/0");
                check(v.y, path + "/1");
                return;
            }
            case ValueKind::Vec3: {
                const Vec3& v = *static_cast<const Vec3*>(p);
                check(v.x, path + "/0");
                check(v.y, path + "/1");
                check(v.z, path + "/2");
                return;
            }
            default:
                return;
        }
    }

    // The limit applies to each axis on its own, in both directions and inclusive: with 100000,
    // [0, 200000, 0] fails at index 1. The limit is cast to a whole number so that the message
    // reads 100000 without decimals.
    Vec3 ReadBounded(const json& j, const std::string& file, const std::string& path, float limit,
                     const char* what) {
        Vec3 v = ReadVec3(j, file, path);
        const float c[] = {v.x, v.y, v.z};
        for (int i = 0; i < 3; ++i)
            if (std::fabs(c[i]) > limit)
                Fail(file, path + "/" + std::to_string(i),
                     std::string(what) + " beyond " +
                         std::to_string(static_cast<long long>(limit)) + ", found " +
                         FormatFloat(c[i]));
        return v;
    }

    Vec3 ReadVec3(const json& j, const std::string& file, const std::string& path) {
        if (!j.is_array() || j.size() != 3) Fail(file, path, "expected [x, y, z]");
        return {Number(j[0], file, path + "/0"), Number(j[1], file, path + "/1"),
                Number(j[2], file, path + "/2")};
    }

    Color ReadColor(const json& j, const std::string& file, const std::string& path) {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            // Reads two hex digits as one byte and scales it to 0..1. In "#ff8000", hex(3) reads
            // "80": 8 * 16 + 0 = 128, and 128 / 255 is about 0.502. It does not test the length
            // itself.
            auto hex = [&](size_t at) {
                int v = 0;
                for (size_t i = at; i < at + 2; ++i) {
                    const char c = s[i];
                    const int d = c >= '0' && c <= '9'   ? c - '0'
                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
                    if (d < 0) Fail(file, path, "bad colour '" + s + "'");
                    v = v * 16 + d;
                }
                return static_cast<float>(v) / 255.0f;
            };
            // The length must be settled before hex runs, since hex indexes the string without a
            // bounds check. Seven characters leave alpha at 1; nine supply it from the last two.
            if (s.size() != 7 && s.size() != 9)
                Fail(file, path, "colours are \"#rrggbb\" or \"#rrggbbaa\"");
            if (s[0] != '#') Fail(file, path, "colours are \"#rrggbb\" or \"#rrggbbaa\"");
            return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        }
        if (!j.is_array() || (j.size() != 3 && j.size() != 4))
            Fail(file, path, "expected a colour [r, g, b] or [r, g, b, a]");
        auto channel = [&](size_t i) {
            const std::string at = path + "/" + std::to_string(i);
            const float v = Number(j[i], file, at);
            if (v < 0 || v > 1) Fail(file, at, "colour channels are from 0 to 1");
            return v;
        };
        return {channel(0), channel(1), channel(2), j.size() == 4 ? channel(3) : 1.0f};
    }

    // Insists on exactly one key, so a misspelt extra key is reported and not ignored. The
    // contains test must come first, because indexing a const JSON object with a missing key is
    // undefined.
    std::string RefText(const json& j, const std::string& file, const std::string& path) {
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() || j.size() != 1)
            Fail(file, path,
                 "expected a reference {\"ref\": \"path\"} or null, found " + Describe(j));
        return j["ref"].get<std::string>();
    }

    // Reads a fixed argument according to what the operation takes. An operation that takes none
    // ends in the default case, so giving it an "arg" is an error.
    OpArg ReadArg(ValueKind k, const json& j, const std::string& file, const std::string& path) {
        switch (k) {
            case ValueKind::Int:
                return Integer(j, file, path, "an integer argument");
            case ValueKind::Float:
                return Number(j, file, path);
            case ValueKind::Bool:
                if (!j.is_boolean()) Fail(file, path, "expected a boolean argument");
                return j.get<bool>();
            case ValueKind::String:
                if (!j.is_string()) Fail(file, path, "expected a string argument");
                return j.get<std::string>();
            default:
                Fail(file, path, "the operation takes no argument");
        }
    }

    // Writes the JSON value `j` into the storage at `p`, which must really be of the type `d`
    // describes, since the casts are unchecked. Lists and records recurse, extending the path as
    // they go. References, templates and event bindings are only queued here and take effect once
    // the file has been read.
    void LoadValue(const json& j, void* p, const TypeDesc& d, const std::string& file,
                   const std::string& path, GameObject* unit) {
        switch (d.kind) {
            case ValueKind::Int:
                *static_cast<int*>(p) =
                    Integer(j, file, path, ("an integer, found " + Describe(j)).c_str());
                return;
            case ValueKind::Float:
                *static_cast<float*>(p) = Number(j, file, path);
                return;
            case ValueKind::Bool:
                if (!j.is_boolean())
                    Fail(file, path, "expected true or false, found " + Describe(j));
                *static_cast<bool*>(p) = j.get<bool>();
                return;
            case ValueKind::String:
                if (!j.is_string()) Fail(file, path, "expected a string, found " + Describe(j));
                *static_cast<std::string*>(p) = j.get<std::string>();
                return;
            case ValueKind::Vec2:
                if (!j.is_array() || j.size() != 2) Fail(file, path, "expected [x, y]");
                *static_cast<Vec2*>(p) = {Number(j[0], file, path + "/0"),
                                          Number(j[1], file, path + "/1")};
                return;
            case ValueKind::Vec3:
                *static_cast<Vec3*>(p) = ReadVec3(j, file, path);
                return;
            case ValueKind::Color:
                *static_cast<Color*>(p) = ReadColor(j, file, path);
                return;
            case ValueKind::ObjectRef:
            case ValueKind::ComponentRef:
                // Null leaves the field as the component was created with it, and queues nothing.
                // Otherwise the address of the field and its description are stored for
                // ResolveAll.
                if (j.is_null()) return;
                refs_.push_back({p, &d, RefText(j, file, path), unit, file + ": " + path});
                return;
            case ValueKind::Template: {
                if (j.is_null()) return;
                if (!j.is_object() || !j.contains("template") || !j["template"].is_string())
                    Fail(file, path, "expected a template {\"template\": \"name\"} or null");
                // Set once the whole file is read: its templates may come after its objects.
                templateFixes_.push_back({static_cast<Template*>(p),
                                          j["template"].get<std::string>(), file + ": " + path});
                return;
            }
            // Each list element is one bound call. All are queued against the same event, in file
            // order.
            case ValueKind::Event: {
                if (!j.is_array()) Fail(file, path, "expected a list of bound calls");
                for (size_t i = 0; i < j.size(); ++i)
                    LoadBinding(j[i], p, d, file, path + "/" + std::to_string(i), unit);
                return;
            }
            case ValueKind::List: {
                if (!j.is_array()) Fail(file, path, "expected a list, found " + Describe(j));
                // The list gets its final size before any element is loaded. Elements may queue
                // their own addresses for later, and growing the list afterwards could move them.
                d.resize(p, j.size());
                for (size_t i = 0; i < j.size(); ++i)
                    LoadValue(j[i], d.at(p, i), *d.element, file, path + "/" + std::to_string(i),
                              unit);
                return;
            }
            case ValueKind::Record: {
                if (!j.is_object()) Fail(file, path, "expected an object, found " + Describe(j));
                // Fields the file does not mention keep the value they already have. Each value is
                // stored first and range-checked second, because CheckRange looks at the field and
                // not at the JSON.
                for (auto& [k, v] : j.items()) {
                    const FieldDesc* f = d.Field(k);
                    if (!f) Fail(file, path + "/" + k, "'" + d.name + "' has no field '" + k + "'");
                    LoadValue(v, f->access(p), *f->type, file, path + "/" + k, unit);
                    CheckRange(f->access(p), *f, file, path + "/" + k);
                }
                return;
            }
            case ValueKind::None:
                Fail(file, path, "field of no kind");
        }
    }

    void LoadBinding(const json& b, void* event, const TypeDesc& d, const std::string& file,
                     const std::string& path, GameObject* unit) {
        if (!b.is_object() || !b.contains("call") || !b["call"].is_string())
            Fail(file, path, "expected {\"call\": \"Type.operation\"}");
        // Unknown keys are refused so that a misspelt "arg" or "target" does not silently change
        // what the call does.
        for (auto& [k, v] : b.items())
            if (k != "call" && k != "arg" && k != "target")
                Fail(file, path + "/" + k, "unknown key '" + k + "'");
        std::string call = b["call"].get<std::string>();
        // Split at the first dot: "Door.Open" gives the type "Door" and the operation "Open".
        // Anything after a second dot belongs to the operation's name.
        auto dot = call.find('.');
        if (dot == std::string::npos) Fail(file, path + "/call", "expected \"Type.operation\"");
        const ComponentType* type = Registry::Get().Find(call.substr(0, dot));
        if (!type)
            Fail(file, path + "/call", "unknown component type '" + call.substr(0, dot) + "'");
        const Operation* op = type->Op(call.substr(dot + 1));
        if (!op)
            Fail(file, path + "/call",
                 "'" + type->name + "' has no operation '" + call.substr(dot + 1) + "'");
        BindFix fix{event, &d, type, op, {}, false, "", unit, file + ": " + path};
        // Three cases. A given "arg" is fixed now and used on each call. Without one, an operation
        // taking nothing is fine, and so is one whose argument kind equals the event's: a Float
        // operation on a Float event receives the event's value. In other cases there would be
        // nothing to pass, so the load fails.
        if (b.contains("arg")) {
            fix.arg = ReadArg(op->arg, b["arg"], file, path + "/arg");
            fix.hasArg = true;
        } else if (op->arg != ValueKind::None && op->arg != d.eventArg) {
            Fail(file, path, "'" + call + "' needs an argument (\"arg\")");
        }
        // Only the text is stored; the object it names may come later in the file. ResolveAll
        // looks it up.
        if (b.contains("target")) {
            if (!b["target"].is_string()) Fail(file, path + "/target", "expected a path");
            fix.target = b["target"].get<std::string>();
        }
        binds_.push_back(std::move(fix));
    }

    // A new object, counted against the bound on one load.
    std::shared_ptr<GameObject> NewObject(const std::string& file, const std::string& path) {
        // Counts before creating, so the 200000th object is made and the next one fails.
        if (++objects_ > kMaxObjects)
            Fail(file, path, "more than " + std::to_string(kMaxObjects) + " objects in one load");
        return std::make_shared<GameObject>("GameObject");
    }

    // Builds from a tree already in memory, which is how templates are made; the Streamer does the
    // same work for files as they are parsed. A null `unit` makes this object the start for "./"
    // references of everything below it. `depth` counts includes and not children, so it is passed
    // on unchanged.
    std::shared_ptr<GameObject> BuildObject(const json& j, const std::string& file,
                                            const std::string& path, GameObject* unit, int depth) {
        if (!j.is_object()) Fail(file, path, "expected an object, found " + Describe(j));
        // An include takes neither `unit` nor "children" from here: the included file's root
        // becomes the unit for its own contents.
        if (j.contains("include")) return BuildInclude(j, file, path, depth);
        auto go = NewObject(file, path);
        if (!unit) unit = go.get();
        ApplyFields(*go, j, file, path, unit);
        if (j.contains("children")) {
            const json& ch = j["children"];
            if (!ch.is_array()) Fail(file, path + "/children", "expected a list");
            for (size_t i = 0; i < ch.size(); ++i)
                SceneLoader::AddChildTo(
                    *go,
                    BuildObject(ch[i], file, path + "/children/" + std::to_string(i), unit, depth));
        }
        return go;
    }

    // An object's keys other than its children.
    void ApplyFields(GameObject& go, const json& j, const std::string& file,
                     const std::string& path, GameObject* unit) {
        // "children" is accepted here but left to the caller. "include" is not in the list because
        // callers send such objects to BuildInclude.
        static const char* kKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                      "rotation", "scale", "components", "children"};
        for (auto& [k, v] : j.items()) {
            bool known = false;
            for (auto* kk : kKeys)
                known = known || k == kk;
            if (!known) Fail(file, path + "/" + k, "unknown key '" + k + "' of an object");
        }
        if (j.contains("name")) {
            if (!j["name"].is_string()) Fail(file, path + "/name", "expected a string");
            go.name = j["name"].get<std::string>();
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) Fail(file, path + "/tag", "expected a string");
            go.tag = j["tag"].get<std::string>();
        }
        if (j.contains("layer")) {
            const json& l = j["layer"];
            // A layer is either a number from 0 to 31 or a known name. The number is read as 64
            // bits so that a huge one fails the test and is not cut down to a valid layer.
            if (l.is_number_integer() && l.get<std::int64_t>() >= 0 && l.get<std::int64_t>() < 32) {
                go.layer = static_cast<int>(l.get<std::int64_t>());
            } else if (l.is_string() && Layers::NameToLayer(l.get<std::string>()) >= 0) {
                go.layer = Layers::NameToLayer(l.get<std::string>());
            } else {
                Fail(file, path + "/layer", "unknown layer");
            }
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) Fail(file, path + "/active", "expected true or false");
            SceneLoader::SetActiveFlag(go, j["active"].get<bool>());
        }
        ApplyPlacement(go, j, file, path);
        if (j.contains("components")) {
            const json& cs = j["components"];
            if (!cs.is_array()) Fail(file, path + "/components", "expected a list");
            for (size_t i = 0; i < cs.size(); ++i)
                BuildComponent(go, cs[i], file, path + "/components/" + std::to_string(i), unit);
        }
    }

    // Touches only the parts that are present. BuildInclude relies on this: the included root
    // keeps its own rotation when the including object gives just a position. The Streamer relies
    // on it too, applying an object's keys in two rounds when it has children.
    void ApplyPlacement(GameObject& go, const json& j, const std::string& file,
                        const std::string& path) {
        if (j.contains("position"))
            go.transform().localPosition =
                ReadBounded(j["position"], file, path + "/position", kMaxCoordinate, "a position");
        if (j.contains("rotation"))
            go.transform().localRotation =
                Quat::Euler(ReadVec3(j["rotation"], file, path + "/rotation"));
        if (j.contains("scale"))
            go.transform().localScale =
                ReadBounded(j["scale"], file, path + "/scale", kMaxScale, "a scale");
    }

    std::shared_ptr<GameObject> BuildInclude(const json& j, const std::string& file,
                                             const std::string& path, int depth);

    void BuildComponent(GameObject& go, const json& c, const std::string& file,
                        const std::string& path, GameObject* unit) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail(file, path, "expected a component {\"type\": \"Name\", ...}");
        std::string typeName = c["type"].get<std::string>();
        const ComponentType* t = Registry::Get().Find(typeName);
        if (!t) Fail(file, path + "/type", "unknown component type '" + typeName + "'");
        auto comp = t->create();
        // A field set twice (directly and under "fields") is refused: the second value would
        // replace storage that the first one's pending references still point into.
        std::vector<const FieldDesc*> set;
        // Serves both fields written directly in the record and those under "fields". Repeats are
        // found by comparing field descriptions, so one field given in both places is caught.
        auto setField = [&](const std::string& k, const json& v, const std::string& at) {
            const FieldDesc* f = t->record.Field(k);
            if (!f) Fail(file, at, "'" + typeName + "' has no field '" + k + "'");
            if (std::find(set.begin(), set.end(), f) != set.end())
                Fail(file, at, "'" + k + "' is set twice");
            set.push_back(f);
            LoadValue(v, f->access(comp.get()), *f->type, file, at, unit);
            CheckRange(f->access(comp.get()), *f, file, at);
        };
        for (auto& [k, v] : c.items()) {
            if (k == "type") continue;
            if (k == "enabled") {
                if (!v.is_boolean()) Fail(file, path + "/enabled", "expected true or false");
                SceneLoader::SetEnabledFlag(*comp, v.get<bool>());
                continue;
            }
            if (k == "fields") {
                // Fields by name, for those whose names the component record itself uses.
                if (!v.is_object()) Fail(file, path + "/fields", "expected {\"<field>\": <value>}");
                for (auto& [fk, fv] : v.items())
                    setField(fk, fv, path + "/fields/" + fk);
                continue;
            }
            setField(k, v, path + "/" + k);
        }
        // Attached only once its fields have loaded. The object takes the pointer, not a copy, so
        // addresses queued while loading the fields still point into this component.
        SceneLoader::AddComponentTo(go, std::move(comp), *t);
    }

    // Three forms: "." is the unit itself, "./A/B" is searched for below the unit, and anything
    // else starts from a root object's name. Returns null when nothing matches; callers turn that
    // into an error.
    GameObject* Resolve(const std::string& ref, GameObject* unit) {
        if (ref == ".") return unit;
        if (ref.rfind("./", 0) == 0) {
            if (!unit) return nullptr;
            Transform* t = unit->transform().Find(ref.substr(2));
            return t ? t->gameObject() : nullptr;
        }
        // While a scene loads, its roots are still in this list and have not been handed to the
        // caller, so they are searched here and not through the engine.
        if (newRoots_) {
            auto slash = ref.find('/');
            std::string first = ref.substr(0, slash);
            // Root names may repeat. For "A/B", a first root "A" without a "B" below it is passed
            // over and the next "A" is tried; for plain "A", the first one wins.
            for (auto& r : *newRoots_) {
                if (r->name != first) continue;
                if (slash == std::string::npos) return r.get();
                if (Transform* t = r->transform().Find(ref.substr(slash + 1)))
                    return t->gameObject();
            }
            return nullptr;
        }
        // A template has no roots of its own to search, so a path that does not start at the unit
        // is looked up among the objects the engine knows.
        return Engine::Get().FindPath(ref);
    }

    // A scene file's "name" and "templates". Each template is built once here, so that a broken
    // one fails the scene load and not the Instantiate call later.
    void ApplySceneName(const json& name, const std::string& file) {
        if (!name.is_string()) throw LoadError{file + ": /name: expected a string"};
        // The file's name is applied only to a scene with a negative build index; other scenes
        // keep the name they were made with.
        if (scene_.buildIndex() < 0) SceneLoader::SetSceneName(scene_, name.get<std::string>());
    }

    void LoadTemplates(const json& ts, const std::string& file) {
        if (!ts.is_object()) throw LoadError{file + ": /templates: expected an object"};
        // Every template of the file is stored before the loop below builds one, so a template may
        // name another that is listed after it.
        for (auto& [name, node] : ts.items()) {
            auto d = std::make_shared<TemplateData>();
            d->name = name;
            d->file = file;
            d->node = node;
            // A template that is nothing but an include is replaced by that file's content now, so
            // building it later does not read this file again. `file` changes along with it, so
            // messages name the file the content came from. An include with further keys stays as
            // it is and goes through BuildInclude on each build.
            if (node.is_object() && node.contains("include") && node.size() == 1 &&
                node["include"].is_string()) {
                d->file = node["include"].get<std::string>();
                d->node = ReadFile(d->file, file, "/templates/" + name);
            }
            scene_.templates()[name] = Template(d);
        }
        // Each trial build gets its own Builder, so its pending lists and object count stay apart
        // from the scene's. ResolveAll is not called, so references and call targets are not
        // looked up until BuildTemplate. A template taken from its own file is reported from that
        // file's root, hence the empty path.
        for (auto& [name, t] : scene_.templates()) {
            Builder tb(contentDir_, scene_, nullptr);
            tb.BuildObject(t.data()->node, t.data()->file,
                           t.data()->file == file ? "/templates/" + name : "", nullptr, 0);
            tb.FinishTemplates();
        }
    }

    // Must run after the whole file has been read, since "templates" may follow "objects".
    // Clearing the list keeps a second call from writing to the same fields again.
    void FinishTemplates() {
        for (auto& f : templateFixes_) {
            const Template* t = scene_.FindTemplate(f.name);
            if (!t) throw LoadError{f.where + ": no template named '" + f.name + "'"};
            *f.field = *t;
        }
        templateFixes_.clear();
    }

    // Must run when all objects of the load exist and are attached to their parents, because paths
    // are followed through the tree. The first reference or target that cannot be found ends the
    // load.
    void ResolveAll() {
        for (auto& f : refs_) {
            GameObject* go = Resolve(f.ref, f.unitRoot);
            if (!go) throw LoadError{f.where + ": no object at '" + f.ref + "'"};
            if (f.desc->kind == ValueKind::ObjectRef) {
                static_cast<Handle<GameObject>*>(f.ptr)->Reset(go);
                continue;
            }
            bool set = false;
            // Components are tried in the order they were added, and the first that the field's
            // type accepts is taken. setComponent both tests the type and stores the handle.
            for (auto& c : go->components())
                if (f.desc->setComponent(f.ptr, c.get())) {
                    set = true;
                    break;
                }
            if (!set) {
                const ComponentType* want = Registry::Get().Find(f.desc->target);
                throw LoadError{f.where + ": '" + f.ref + "' has no " +
                                (want ? want->name : std::string("component of that type"))};
            }
        }
        for (auto& b : binds_) {
            Handle<Component> target;
            // A named target is found once, here, and the closure keeps a handle to it. Without
            // one, a component of the type is looked up each time the event fires.
            if (!b.target.empty()) {
                GameObject* go = Resolve(b.target, b.unitRoot);
                if (!go) throw LoadError{b.where + "/target: no object at '" + b.target + "'"};
                Component* c = go->GetComponentByTypeName(b.type->name);
                if (!c)
                    throw LoadError{b.where + "/target: '" + b.target + "' has no " + b.type->name};
                target.Reset(c);
            }
            // Copied into locals because the closure captures by value and goes on living after
            // this Builder and its queue are gone. The type and operation are captured as
            // pointers, so those descriptions must outlive the event.
            const ComponentType* type = b.type;
            const Operation* op = b.op;
            OpArg arg = b.arg;
            bool hasArg = b.hasArg;
            bool targeted = !b.target.empty();
            b.desc->addPersistent(b.event, [=](const OpArg& eventArg) {
                Component* c = targeted ? target.get() : Engine::Get().FindComponent(*type);
                // A named target that no longer exists makes the call do nothing, without a
                // message; failing to find an unnamed one is logged.
                if (!c) {
                    if (!targeted) Log::Warning("no active " + type->name + " for " + op->name);
                    return;
                }
                // An argument fixed in the file takes precedence over the one the event carries.
                op->call(*c, hasArg ? arg : eventArg);
            });
        }
    }

private:
    const std::string& contentDir_;
    Scene& scene_;
    std::vector<std::shared_ptr<GameObject>>* newRoots_;
    std::vector<RefFix> refs_;
    std::vector<BindFix> binds_;
    std::vector<TemplateFix> templateFixes_;
    std::size_t objects_ = 0;
};

// Builds objects while the parser reads a file, so that the file's whole tree is never held:
// an object's keys other than "children" are kept as a small tree and applied when its children
// start and when it ends; each child is built as it is read and hung under its parent. A list of
// n objects costs in proportion to n. A scene file's "name" and "templates" are kept as trees
// and applied as soon as each has been read.
class Streamer {
public:
    // `roots` receives a scene file's root objects; null for a file holding one object.
    Streamer(Builder& b, const std::string& file, int depth,
             std::vector<std::shared_ptr<GameObject>>* roots)
        : b_(b), file_(file), depth_(depth), roots_(roots) {}

    const PathTracker& where() const { return where_; }
    // The file's object, once parsed (a file holding one object).
    std::shared_ptr<GameObject> root;

    bool null() { return Scalar(json(nullptr)); }
    bool boolean(bool v) { return Scalar(json(v)); }
    bool number_integer(json::number_integer_t v) { return Scalar(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Scalar(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Scalar(json(v)); }
    bool string(json::string_t& v) { return Scalar(json(std::move(v))); }
    bool binary(json::binary_t& v) { return Scalar(json(json::binary_t(std::move(v)))); }

    // What an opening brace means depends on where it stands: part of a value being kept, the
    // file's root, the next object of a list, or the start of a new kept value.
    bool start_object(std::size_t) {
        where_.Start(false);
        if (Capturing()) return Open(json::object());
        if (frames_.empty()) {
            // With a list of roots to fill, the outermost object is the scene; without one it is
            // itself the object to build.
            if (roots_) {
                frames_.push_back({Kind::Scene, "", nullptr, nullptr, json::object(), 0});
            } else {
                frames_.push_back({Kind::Object, "", nullptr, nullptr, json::object(), 0});
            }
            return true;
        }
        Frame& top = frames_.back();
        if (top.kind == Kind::List) {
            // The count is both this element's index in the path and the number read so far. Path
            // and unit are copied out first because adding a frame may move the others and leave
            // `top` dangling.
            const std::string path = top.path + "/" + std::to_string(top.count++);
            GameObject* unit = top.unit;
            frames_.push_back({Kind::Object, path, nullptr, unit, json::object(), 0});
            return true;
        }
        if (listNext_) ExpectedList();
        return Open(json::object());
    }

    bool key(json::string_t& k) {
        where_.Key(k);
        // Keys inside a kept value must not reach the checks below: a "children" key there is
        // plain data.
        if (Capturing()) {
            key_ = k;
            return true;
        }
        Frame& top = frames_.back();
        if (top.kind == Kind::Scene) {
            if (k != "name" && k != "objects" && k != "templates")
                throw LoadError{file_ + ": /" + k + ": unknown key '" + k + "' of a scene"};
            listNext_ = k == "objects";
        } else {
            listNext_ = k == "children";
            // Fields read so far are applied at the key itself, before the list opens, so the
            // object exists when its first child needs a parent and a unit.
            if (listNext_) StartChildren(top);
        }
        field_ = k;
        // Makes an entry for the key and remembers where its value goes. The entry must stay in
        // place until the value is complete; a repeated key reuses it, so the last value holds.
        if (!listNext_) target_ = &top.fields[k];
        return true;
    }

    bool end_object() {
        where_.End();
        if (Capturing()) return Close();
        Frame& top = frames_.back();
        // A scene frame has nothing left to do at its end: its name, templates and objects were
        // each dealt with as they were read.
        if (top.kind == Kind::Object)
            FinishObject();
        else
            frames_.pop_back();
        return true;
    }

    bool start_array(std::size_t) {
        where_.Start(true);
        if (Capturing()) return Open(json::array());
        if (frames_.empty()) return RootNotObject(json::array());
        Frame& top = frames_.back();
        if (top.kind == Kind::List)
            b_.Fail(file_, top.path + "/" + std::to_string(top.count),
                    "expected an object, found a list");
        if (!listNext_) return Open(json::array());
        // Cleared as soon as the list opens, because the flag belongs to the value just reached
        // and not to what is inside it.
        listNext_ = false;
        const std::string path = top.kind == Kind::Scene ? "/objects" : top.path + "/children";
        if (top.kind == Kind::Scene) roots_->clear();  // a repeated key: the last one holds
        frames_.push_back({Kind::List, path, nullptr, top.unit, json(), 0});
        return true;
    }

    bool end_array() {
        where_.End();
        if (Capturing()) return Close();
        frames_.pop_back();  // a list of objects, each already in place
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        // Exception is the library's concrete type, so the copy thrown here is not sliced and Sax
        // can still tell a syntax error from a number that is too large.
        throw e;
    }

private:
    enum class Kind { Scene, List, Object };
    // One level of the file that is being built and not kept as JSON. Frames alternate: the scene
    // or an object, then its List, then an object of that list. FinishObject counts on this to
    // find the parent.
    struct Frame {
        Kind kind;
        std::string path;
        std::shared_ptr<GameObject> go;  // an object's, made when its children start or it ends
        GameObject* unit;                // the root of the file, for "./" references
        json fields;                     // keys read and not yet applied
        long count;                      // a list's elements so far
    };

    // True while inside a kept array or object. Each parser callback tests this first, since the
    // frames take no part until that value is complete.
    bool Capturing() const { return !open_.empty(); }

    // A value that is not a list of objects: kept whole in the frame's fields.
    bool Scalar(json v) {
        where_.Value();
        if (Capturing()) {
            Insert(std::move(v));
            return true;
        }
        if (frames_.empty()) return RootNotObject(v);
        Frame& top = frames_.back();
        if (top.kind == Kind::List)
            b_.Fail(file_, top.path + "/" + std::to_string(top.count),
                    "expected an object, found " + Describe(v));
        if (listNext_) ExpectedList();
        *target_ = std::move(v);
        Captured();
        return true;
    }

    json& Insert(json v) {
        // The pointers in `open_` lead from the outermost kept container to the current one.
        // Appending may move an array's elements, but an open container is always the last one in
        // its parent, and the parent gets nothing new until it closes, so the pointers stay valid.
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return parent.back();
        }
        // One key for all depths is enough: it is used here the moment its value begins, before
        // any nested key can overwrite it.
        return parent[key_] = std::move(v);
    }

    bool Open(json container) {
        if (Capturing()) {
            open_.push_back(&Insert(std::move(container)));
        } else {
            *target_ = std::move(container);
            open_.push_back(target_);
        }
        return true;
    }

    bool Close() {
        open_.pop_back();
        // Only closing the outermost container completes the field; inner ones merely step back to
        // their parent.
        if (!Capturing()) Captured();
        return true;
    }

    // A value of the top frame's key has been read whole.
    void Captured() {
        Frame& top = frames_.back();
        // An object's fields wait for StartChildren or FinishObject, but a scene's are applied at
        // once. Erasing them afterwards frees the tree before the rest of the file is read.
        if (top.kind != Kind::Scene) return;
        if (field_ == "name") b_.ApplySceneName(top.fields["name"], file_);
        if (field_ == "templates") b_.LoadTemplates(top.fields["templates"], file_);
        top.fields.erase(field_);
    }

    [[noreturn]] bool RootNotObject(const json& v) {
        if (roots_) throw LoadError{file_ + ": /: a scene file is an object"};
        b_.Fail(file_, "", "expected an object, found " + Describe(v));
    }

    [[noreturn]] void ExpectedList() {
        const Frame& top = frames_.back();
        if (top.kind == Kind::Scene) throw LoadError{file_ + ": /objects: expected a list"};
        b_.Fail(file_, top.path + "/children", "expected a list");
    }

    static bool IsInclude(const Frame& f) { return f.fields.contains("include"); }

    [[noreturn]] void IncludeWithChildren(const Frame& f) {
        b_.Fail(file_, f.path + "/children",
                "an include takes only name, active, position and rotation");
    }

    // Creates the object on first need, from StartChildren or from FinishObject. An object without
    // a unit is the root of its file, or a root of the scene, and becomes its own unit; the List
    // frame then passes that on to its children.
    void Make(Frame& f) {
        if (f.go) return;
        f.go = b_.NewObject(file_, f.path);
        if (!f.unit) f.unit = f.go.get();
    }

    // The fields before the children are applied first, so that components are made before the
    // objects under them, as they are listed.
    void StartChildren(Frame& f) {
        // Catches "include" written before "children". The opposite order is caught in
        // FinishObject.
        if (IsInclude(f)) IncludeWithChildren(f);
        Make(f);
        b_.ApplyFields(*f.go, f.fields, file_, f.path, f.unit);
        // Emptied so that FinishObject applies only the keys that follow the children. Applying
        // the same "components" twice would add each component twice.
        f.fields = json::object();
        SceneLoader::ClearChildren(*f.go);  // a repeated key: the last one holds
    }

    void FinishObject() {
        // Taken out of the stack whole, so that the top is now the list this object belongs to, or
        // nothing if it was the file's root.
        Frame f = std::move(frames_.back());
        frames_.pop_back();
        std::shared_ptr<GameObject> go;
        if (IsInclude(f)) {
            // An object already exists only if "children" came first, so the include was written
            // after it.
            if (f.go) IncludeWithChildren(f);
            go = b_.BuildInclude(f.fields, file_, f.path, depth_);
        } else {
            Make(f);
            b_.ApplyFields(*f.go, f.fields, file_, f.path, f.unit);
            go = std::move(f.go);
        }
        if (frames_.empty()) {
            root = std::move(go);
            return;
        }
        // The top frame is the list, and the one under it owns the list. With Scene, List, Object
        // A and List left, index 4 - 2 = 2 is A. Its object was made when its "children" key was
        // read, so `owner.go` is set.
        const Frame& owner = frames_[frames_.size() - 2];
        if (owner.kind == Kind::Scene)
            roots_->push_back(std::move(go));
        else
            SceneLoader::AddChildTo(*owner.go, std::move(go));
    }

    Builder& b_;
    // Held by reference, so the name passed to the constructor must outlive the Streamer.
    const std::string& file_;
    int depth_;
    std::vector<std::shared_ptr<GameObject>>* roots_;
    PathTracker where_;
    std::vector<Frame> frames_;
    bool listNext_ = false;    // the top frame's value being read is its list of objects
    json* target_ = nullptr;   // where the top frame's value being read goes
    std::string field_;        // the top frame's key being read
    std::string key_;          // the last key read inside a kept value
    std::vector<json*> open_;  // arrays and objects of a kept value being read
};

// Parses another file with the same Builder and returns its root, with this object's few keys laid
// over it. Callers must have checked that "include" is present.
std::shared_ptr<GameObject> Builder::BuildInclude(const json& j, const std::string& file,
                                                  const std::string& path, int depth) {
    // The outermost include has depth 0, so nine may be nested and the tenth fails. This is also
    // what ends a file that includes itself.
    if (depth > 8) Fail(file, path, "includes nested too deeply");
    for (auto& [k, v] : j.items())
        if (k != "include" && k != "name" && k != "active" && k != "position" && k != "rotation")
            Fail(file, path + "/" + k, "an include takes only name, active, position and rotation");
    if (!j["include"].is_string()) Fail(file, path + "/include", "expected a file name");
    std::string rel = j["include"].get<std::string>();
    const std::string text = ReadText(rel, file, path + "/include");
    // The included file's own root is the unit for its "./" references.
    Streamer included(*this, rel, depth + 1, nullptr);
    Sax(text, rel, included, included.where());
    // Set whenever Sax returns normally: a root that is not an object, or text that ends early,
    // throws instead.
    std::shared_ptr<GameObject> go = std::move(included.root);
    // Applied after the file has been built, so these values replace the ones its root gave
    // itself; keys left out here keep the file's values.
    if (j.contains("name")) {
        if (!j["name"].is_string()) Fail(file, path + "/name", "expected a string");
        go->name = j["name"].get<std::string>();
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) Fail(file, path + "/active", "expected true or false");
        SceneLoader::SetActiveFlag(*go, j["active"].get<bool>());
    }
    ApplyPlacement(*go, j, file, path);
    return go;
}

}  // namespace

bool SceneLoader::Build(const std::string& text, const std::string& fileName, Scene& scene,
                        std::vector<std::shared_ptr<GameObject>>& roots, std::string* error) {
    // The Streamer fills this list and the Builder searches it for references, so both must see
    // the same one. It is handed to the caller only on success, so `roots` is unchanged after a
    // failure. The scene's name and templates, by contrast, are written while the file is being
    // parsed.
    std::vector<std::shared_ptr<GameObject>> built;
    Builder b(contentDir_, scene, &built);
    try {
        Streamer stream(b, fileName, 0, &built);
        b.Sax(text, fileName, stream, stream.where());
        // Both steps need the finished parse: template names and object paths may point forward in
        // the file.
        b.FinishTemplates();
        b.ResolveAll();
    } catch (const LoadError& e) {
        if (error) *error = e.message;
        return false;
    } catch (const std::exception& e) {
        // Whatever else a broken file sets off stays a load error, never a crash.
        if (error) *error = fileName + ": /: cannot be loaded: " + e.what();
        return false;
    }
    roots = std::move(built);
    return true;
}

// Builds one new instance of the template, which must not be empty. Returns null on failure, with
// the message in `error` if the caller passed one.
std::shared_ptr<GameObject> SceneLoader::BuildTemplate(const Template& t, Scene& scene,
                                                       std::string* error) {
    Builder b(contentDir_, scene, nullptr);
    try {
        // Kept in `root` while the two steps below run, because the queued fixes write into the
        // fields of these objects' components.
        auto root =
            b.BuildObject(t.data()->node, t.data()->file, "/templates/" + t.name(), nullptr, 0);
        b.FinishTemplates();
        b.ResolveAll();
        return root;
    } catch (const LoadError& e) {
        if (error) *error = e.message;
        return nullptr;
    } catch (const std::exception& e) {
        if (error) *error = t.data()->file + ": /: cannot be loaded: " + e.what();
        return nullptr;
    }
}

}  // namespace th
