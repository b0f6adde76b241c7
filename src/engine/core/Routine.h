#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The web tool-chain's libc++ has the coroutine types only in std::experimental.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <exception>
#include <utility>

namespace engine {

class Component;

// What a suspended delayed step waits for.
enum class WaitKind { None, GameSeconds, RealSeconds, EndOfFrame, NextFrame };

// A delayed step: a C++20 coroutine owned by its component. Start it with Component::StartRoutine;
// it runs at once up to its first wait. It stops for good when its scene object is deactivated or
// destroyed; disabling only the component does not stop it.
class Routine {
public:
    struct promise_type {
        Component* owner = nullptr;
        WaitKind wait = WaitKind::None;
        double deadline = 0.0;  // seconds on the clock of the wait
        bool running = false;
        bool cancelled = false;
        bool scheduled = false;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    Handle Release() { return std::exchange(_handle, {}); }

private:
    Handle _handle;
};

namespace detail {
double NowOn(WaitKind kind);
struct WaitBase {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = kind;
        h.promise().deadline = NowOn(kind) + seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes once this many seconds of scaled game time have passed; stands still at time scale 0.
struct WaitGameSeconds : detail::WaitBase {
    explicit WaitGameSeconds(double s) : WaitBase{WaitKind::GameSeconds, s} {}
};
// Resumes after this many seconds of real time, whatever the time scale.
struct WaitRealSeconds : detail::WaitBase {
    explicit WaitRealSeconds(double s) : WaitBase{WaitKind::RealSeconds, s} {}
};
// Resumes after the current frame has been rendered, before any step of the next frame.
struct WaitEndOfFrame : detail::WaitBase {
    WaitEndOfFrame() : WaitBase{WaitKind::EndOfFrame, 0.0} {}
};
// Resumes in the next frame's resume phase.
struct WaitNextFrame : detail::WaitBase {
    WaitNextFrame() : WaitBase{WaitKind::NextFrame, 0.0} {}
};

}  // namespace engine
