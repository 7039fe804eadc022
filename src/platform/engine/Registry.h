#pragma once
// The component registry: every component type declares its fields (name -> member) and its
// bound operations (name -> method taking at most one int, float, bool or string argument).
// Scene files set fields and bind controls by these names; the script console reads, writes and
// calls through them. Plain structs nested in fields (records) declare their fields the same way.
//
//   struct Level { Handle<GameObject> LevelHandler; ...
//       static void Reflect(Fields<Level>& f) { f.field("LevelHandler", &Level::LevelHandler); } };
//   class UIManager : public Component { ...
//       static void Reflect(Fields<UIManager>& f) { f.field("Fail", &UIManager::Fail);
//                                                  f.op("btnNext", &UIManager::btnNext); } };
//   Registry::Get().Add<UIManager>("UIManager");
#include <cassert>
#include <cfloat>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Template.h"

namespace th {

enum class ValueKind {
    None,  // operations without an argument
    Int,
    Float,
    Bool,
    String,
    Vec2,
    Vec3,
    Color,
    ObjectRef,     // Handle<GameObject>
    ComponentRef,  // Handle<SomeComponent>
    Template,      // an object template made into objects at run time
    Event,         // an Event<...> whose persistent calls a scene binds
    List,          // std::vector<...>
    Record,        // a struct with declared fields
};

const char* KindName(ValueKind k);

// The argument of a bound operation (or of a persistent event call).
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;

struct TypeDesc;

struct FieldDesc {
    std::string name;
    const TypeDesc* type = nullptr;
    std::function<void*(void*)> access;  // owner -> field
    // The sane range of a number field (each member of a vector); scene files outside it fail.
    float min = -FLT_MAX;
    float max = FLT_MAX;
};

struct Operation {
    std::string name;
    ValueKind arg = ValueKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

// Binds one persistent call into an Event field: `call` runs the operation with the authored
// argument, or with the event's own argument when none was authored.
using PersistentCall = std::function<void(const OpArg& eventArg)>;

struct TypeDesc {
    ValueKind kind = ValueKind::None;
    std::string name;
    // List
    const TypeDesc* element = nullptr;
    std::function<size_t(const void*)> size;
    std::function<void*(void*, size_t)> at;
    std::function<void(void*, size_t)> resize;
    // Record (and component types)
    std::vector<FieldDesc> fields;
    const FieldDesc* Field(const std::string& n) const;
    // ComponentRef: the target class, read and write through Component*.
    std::type_index target = std::type_index(typeid(void));
    std::function<Component*(const void*)> getComponent;
    std::function<bool(void*, Component*)> setComponent;  // false when of another type
    // Event: the argument kind it passes (None for Event<>), and a way to add a bound call.
    ValueKind eventArg = ValueKind::None;
    std::function<void(void*, PersistentCall)> addPersistent;
};

struct ComponentType {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::shared_ptr<Component>()> create;
    TypeDesc record;
    std::vector<Operation> ops;
    const Operation* Op(const std::string& n) const;

    // The frame callbacks the class overrides, so that the frame loop makes no empty calls.
    enum Callback : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kOnGUI = 8 };
    unsigned callbacks = kFixedUpdate | kUpdate | kLateUpdate | kOnGUI;
    // The class declares `static constexpr bool kViewOnly = true` (see Component.h).
    bool viewOnly = false;
};

// The callbacks of ComponentType::Callback that T (or a base between it and Component)
// overrides.
template <class T>
constexpr unsigned FrameCallbacksOf() {
    using Empty = void (Component::*)();
    unsigned m = 0;
    if (!std::is_same_v<decltype(&T::FixedUpdate), Empty>) m |= ComponentType::kFixedUpdate;
    if (!std::is_same_v<decltype(&T::Update), Empty>) m |= ComponentType::kUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), Empty>) m |= ComponentType::kLateUpdate;
    if (!std::is_same_v<decltype(&T::OnGUI), Empty>) m |= ComponentType::kOnGUI;
    return m;
}

template <class T>
const TypeDesc& TypeOf();

template <class T>
class Fields {
public:
    explicit Fields(TypeDesc& d, std::vector<Operation>* ops = nullptr) : d_(d), ops_(ops) {}

    template <class F>
    Fields& field(const char* name, F T::*member) {
        d_.fields.push_back({name, &TypeOf<F>(), [member](void* o) -> void* {
                                 return &(static_cast<T*>(o)->*member);
                             }});
        return *this;
    }

    // Limits the field declared last to [lo, hi] (see FieldDesc).
    Fields& range(float lo, float hi) {
        assert(!d_.fields.empty());
        d_.fields.back().min = lo;
        d_.fields.back().max = hi;
        return *this;
    }

    // Fields and operations of a base class registered the same way.
    template <class B>
    Fields& base() {
        static_assert(std::is_base_of_v<B, T>);
        TypeDesc bd;
        std::vector<Operation> bops;
        Fields<B> bf(bd, &bops);
        B::Reflect(bf);
        for (auto& f : bd.fields) {
            auto acc = f.access;
            d_.fields.push_back(
                {f.name, f.type,
                 [acc](void* o) -> void* { return acc(static_cast<B*>(static_cast<T*>(o))); },
                 f.min, f.max});
        }
        if (ops_)
            for (auto& op : bops)
                ops_->push_back(op);
        return *this;
    }

    Fields& op(const char* name, void (T::*fn)()) {
        assert(ops_ && "operations belong to component types");
        ops_->push_back({name, ValueKind::None,
                         [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class A>
    Fields& op(const char* name, void (T::*fn)(A)) {
        assert(ops_ && "operations belong to component types");
        using V = std::remove_cvref_t<A>;
        constexpr ValueKind k = std::is_same_v<V, int>           ? ValueKind::Int
                                : std::is_same_v<V, float>       ? ValueKind::Float
                                : std::is_same_v<V, bool>        ? ValueKind::Bool
                                : std::is_same_v<V, std::string> ? ValueKind::String
                                : std::is_enum_v<V>              ? ValueKind::Int
                                                                 : ValueKind::None;
        static_assert(k != ValueKind::None,
                      "bound operations take int, float, bool, string or an enumeration");
        ops_->push_back({name, k, [fn](Component& c, const OpArg& a) {
                             if constexpr (std::is_enum_v<V>)
                                 (static_cast<T&>(c).*fn)(static_cast<V>(std::get<int>(a)));
                             else
                                 (static_cast<T&>(c).*fn)(std::get<V>(a));
                         }});
        return *this;
    }

private:
    TypeDesc& d_;
    std::vector<Operation>* ops_;
};

class Registry {
public:
    static Registry& Get();

    template <class T>
    const ComponentType& Add(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        if (auto* t = Find(std::type_index(typeid(T)))) return *t;
        auto ct = std::make_unique<ComponentType>();
        ct->name = name;
        ct->type = std::type_index(typeid(T));
        ct->create = [] { return std::make_shared<T>(); };
        ct->callbacks = FrameCallbacksOf<T>();
        if constexpr (requires { T::kViewOnly; }) ct->viewOnly = T::kViewOnly;
        ct->record.kind = ValueKind::Record;
        ct->record.name = name;
        Fields<T> f(ct->record, &ct->ops);
        T::Reflect(f);
        return Insert(std::move(ct));
    }

    const ComponentType* Find(const std::string& name) const;
    const ComponentType* Find(std::type_index t) const;
    std::vector<const ComponentType*> All() const;

    // Code that calls an operation by its name (not a scene file or the console, which report
    // their own errors) and finds no such operation on the type reports it here: the game logs an
    // error, and the test binary installs a handler that fails the running test, so a renamed
    // operation cannot go quiet.
    using MissingCallHandler = std::function<void(const std::string& what)>;
    static void SetMissingCallHandler(MissingCallHandler handler);  // null: log an error
    static void ReportMissingCall(const std::string& what);

private:
    const ComponentType& Insert(std::unique_ptr<ComponentType> ct);
    std::map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::map<std::type_index, ComponentType*> byType_;
};

// ---- TypeOf<T>: the descriptor of every field type a scene can set ----

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
    using Elem = E;
};
template <class T>
struct IsHandle : std::false_type {};
template <class U>
struct IsHandle<Handle<U>> : std::true_type {
    using Target = U;
};
template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<Event<A...>> : std::true_type {};

template <class A>
constexpr ValueKind ArgKind() {
    if constexpr (std::is_same_v<A, int>)
        return ValueKind::Int;
    else if constexpr (std::is_same_v<A, float>)
        return ValueKind::Float;
    else if constexpr (std::is_same_v<A, bool>)
        return ValueKind::Bool;
    else if constexpr (std::is_same_v<A, std::string>)
        return ValueKind::String;
    else
        return ValueKind::None;
}

template <class T>
TypeDesc MakeDesc() {
    TypeDesc d;
    if constexpr (std::is_same_v<T, int>) {
        d.kind = ValueKind::Int, d.name = "int";
    } else if constexpr (std::is_same_v<T, float>) {
        d.kind = ValueKind::Float, d.name = "float";
    } else if constexpr (std::is_same_v<T, bool>) {
        d.kind = ValueKind::Bool, d.name = "bool";
    } else if constexpr (std::is_same_v<T, std::string>) {
        d.kind = ValueKind::String, d.name = "string";
    } else if constexpr (std::is_enum_v<T>) {
        // Enumerations over int are read and written as their number.
        static_assert(std::is_same_v<std::underlying_type_t<T>, int>, "enum fields are over int");
        d.kind = ValueKind::Int, d.name = "int";
    } else if constexpr (std::is_same_v<T, Vec2>) {
        d.kind = ValueKind::Vec2, d.name = "Vec2";
    } else if constexpr (std::is_same_v<T, Vec3>) {
        d.kind = ValueKind::Vec3, d.name = "Vec3";
    } else if constexpr (std::is_same_v<T, Color>) {
        d.kind = ValueKind::Color, d.name = "Color";
    } else if constexpr (std::is_same_v<T, Template>) {
        d.kind = ValueKind::Template, d.name = "Template";
    } else if constexpr (std::is_same_v<T, Handle<GameObject>>) {
        d.kind = ValueKind::ObjectRef, d.name = "GameObject";
    } else if constexpr (IsHandle<T>::value) {
        using U = typename IsHandle<T>::Target;
        static_assert(std::is_base_of_v<Component, U>, "handles in fields point at components");
        d.kind = ValueKind::ComponentRef;
        d.target = std::type_index(typeid(U));
        d.getComponent = [](const void* p) -> Component* {
            return static_cast<const Handle<U>*>(p)->get();
        };
        d.setComponent = [](void* p, Component* c) {
            U* u = c ? dynamic_cast<U*>(c) : nullptr;
            if (c && !u) return false;
            static_cast<Handle<U>*>(p)->Reset(u);
            return true;
        };
    } else if constexpr (IsEvent<T>::value) {
        d.kind = ValueKind::Event, d.name = "Event";
        if constexpr (std::is_same_v<T, Event<>>) {
            d.eventArg = ValueKind::None;
            d.addPersistent = [](void* p, PersistentCall call) {
                static_cast<T*>(p)->AddPersistent([call] { call(OpArg{}); });
            };
        } else {
            []<class A>(TypeDesc& dd, Event<A>*) {
                dd.eventArg = ArgKind<A>();
                dd.addPersistent = [](void* p, PersistentCall call) {
                    static_cast<Event<A>*>(p)->AddPersistent([call](A a) { call(OpArg{a}); });
                };
            }(d, static_cast<T*>(nullptr));
        }
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Elem;
        d.kind = ValueKind::List;
        d.element = &TypeOf<E>();
        d.name = "list of " + d.element->name;
        d.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
        d.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        d.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
    } else {
        static_assert(std::is_class_v<T>, "unsupported field type");
        d.kind = ValueKind::Record;
        Fields<T> f(d);
        T::Reflect(f);
    }
    return d;
}
}  // namespace detail

template <class T>
const TypeDesc& TypeOf() {
    static const TypeDesc d = detail::MakeDesc<T>();
    return d;
}

}  // namespace th
