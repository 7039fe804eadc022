#pragma once
// Weak references between engine objects. A Handle reads as null once its target has been
// destroyed (or its scene unloaded); it never dangles. Fields that point at other objects or
// components are Handles.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace th {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the run; never reused.
    std::uint64_t instanceId() const { return id_; }
    // True once Destroy was called; the object goes away at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

private:
    friend class Engine;
    std::uint64_t id_;
    bool destroyPending_ = false;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : weak_(o.weak_), raw_(o.raw_) {}

    void Reset(T* p = nullptr) {
        raw_ = p;
        if (p)
            weak_ = static_cast<const Object*>(p)->weak_from_this();
        else
            weak_.reset();
    }
    T* get() const { return weak_.expired() ? nullptr : raw_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U>
    friend class Handle;
    std::weak_ptr<const Object> weak_;
    T* raw_ = nullptr;
};

}  // namespace th
