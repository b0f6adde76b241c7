#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Errors.h"

namespace engine {

namespace detail {
struct Life {
    bool alive = true;
};
}  // namespace detail

// Base of scene objects and components: carries the liveness token that references watch.
class Object {
public:
    Object() : _life(std::make_shared<detail::Life>()) {}
    virtual ~Object() { _life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<detail::Life>& Life() const { return _life; }

private:
    std::shared_ptr<detail::Life> _life;
};

// A reference to a scene object or a component that reads as empty once its target is gone.
// Using an empty reference throws the engine's null-reference error, as a missing scene reference should.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit, like a null pointer
    Ref(T* target) {        // NOLINT: implicit, so components hand out references naturally
        if (target) {
            _target = target;
            _life = static_cast<const Object*>(target)->Life();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

    T* Get() const { return _life && _life->alive ? _target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    T& Require() const {
        T* t = Get();
        if (!t) throw NullReferenceError("Object reference not set to an instance of an object");
        return *t;
    }
    void Reset() {
        _target = nullptr;
        _life.reset();
    }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* _target = nullptr;
    std::shared_ptr<detail::Life> _life;
};

}  // namespace engine
