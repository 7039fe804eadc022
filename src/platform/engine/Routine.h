#pragma once
// Routines: C++20 coroutines that wait between their steps. A component starts one with
// StartCoroutine(SomeRoutine()); it runs at once up to its first wait. Waits:
//   co_await WaitForSeconds{t};          game time (scaled; stopped by a zero time scale)
//   co_await WaitForSecondsRealtime{t};  real time
//   co_await NextFrame{};                the next frame, after Update
//   co_await EndOfFrame{};               the end of this frame, after drawing
//   co_await WaitUntil{[&]{ return cond; }};  checked every frame after Update
// A routine stops (its frame is destroyed, never resumed) when its object is deactivated or its
// component destroyed.
#include <functional>
#ifdef __EMSCRIPTEN__
// Emscripten's C++ library has the coroutine support types only under std::experimental; the
// compiler finds them there, and the names are the same, so they are brought into std.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#else
#include <coroutine>
#endif

namespace th {

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Condition };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;            // GameTime / RealTime: the time to reach
    long frame = 0;              // the frame the wait began in
    std::function<bool()> cond;  // Condition
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        bool finished = false;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.promise().finished; }
    WaitState& wait() { return h_.promise().wait; }
    // Runs to the next wait (or the end).
    void Resume() {
        if (h_ && !h_.promise().finished) h_.resume();
    }

private:
    void Destroy() {
        if (h_) h_.destroy();
        h_ = nullptr;
    }
    Handle h_;
};

// Filled in by the engine: the clocks and frame number a new wait starts from.
double RoutineGameTime();
double RoutineRealTime();
long RoutineFrame();

namespace detail {
template <class Setup>
struct WaitAwaiter {
    Setup setup;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { setup(h.promise().wait); }
    void await_resume() const noexcept {}
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class Setup>
WaitAwaiter(Setup) -> WaitAwaiter<Setup>;
}  // namespace detail

struct WaitForSeconds {
    float seconds;
    auto operator co_await() const {
        auto s = seconds;
        return detail::WaitAwaiter{[s](WaitState& w) {
            w = {WaitKind::GameTime, RoutineGameTime() + s, RoutineFrame(), {}};
        }};
    }
};

struct WaitForSecondsRealtime {
    float seconds;
    auto operator co_await() const {
        auto s = seconds;
        return detail::WaitAwaiter{[s](WaitState& w) {
            w = {WaitKind::RealTime, RoutineRealTime() + s, RoutineFrame(), {}};
        }};
    }
};

struct NextFrame {
    auto operator co_await() const {
        return detail::WaitAwaiter{[](WaitState& w) {
            w = {WaitKind::NextFrame, 0, RoutineFrame(), {}};
        }};
    }
};

struct EndOfFrame {
    auto operator co_await() const {
        return detail::WaitAwaiter{[](WaitState& w) {
            w = {WaitKind::EndOfFrame, 0, RoutineFrame(), {}};
        }};
    }
};

struct WaitUntil {
    std::function<bool()> cond;
    auto operator co_await() const {
        auto c = cond;
        return detail::WaitAwaiter{[c](WaitState& w) {
            w = {WaitKind::Condition, 0, RoutineFrame(), c};
        }};
    }
};

}  // namespace th
