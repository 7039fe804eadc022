// The frame loop: starts, fixed steps, updates, delayed calls and routines, in the order
// Engine.h lists.
#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/EngineInternals.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"

namespace th {

// ---- delayed calls and routines ----

void Engine::AddInvoke(Component& c, std::function<void()> fn, float delay, float repeat,
                       bool repeating) {
    in_->invokes.push_back({Handle<Component>(&c), std::move(fn),
                            time_.time + std::max(0.0f, delay), repeat, repeating,
                            in_->invokeSeq++});
}

long Engine::AddRoutine(Component& c, Routine r) {
    if (!r.valid()) return 0;
    if (!c.go_ || !c.go_->activeInHierarchy()) {
        Log::Warning("routine not started: " + c.go_->name + " is inactive");
        return 0;
    }
    auto e = std::make_unique<Internals::RoutineEntry>();
    e->owner = Handle<Component>(&c);
    e->ownerRaw = &c;
    e->routine = std::make_unique<Routine>(std::move(r));
    e->id = ++in_->routineSeq;
    Internals::RoutineEntry* raw = e.get();
    in_->routines.push_back(std::move(e));
    // Run up to the first wait now.
    Internals::RoutineEntry* outer = in_->running;
    in_->running = raw;
    const long id = raw->id;
    raw->routine->Resume();
    in_->running = outer;
    return id;
}

void Engine::StopRoutine(Component& c, long id) {
    for (auto& e : in_->routines)
        if (e->ownerRaw == &c && e->id == id) e->stopped = true;
}

void Engine::StopRoutines(Component& c) {
    for (auto& e : in_->routines)
        if (e->ownerRaw == &c) e->stopped = true;
    // The entries go at the next sweep, never while their routine runs.
}

void Engine::RunInvokes() {
    // Due calls in order of their due time, then of scheduling.
    for (int guard = 0; guard < 1000; ++guard) {
        int best = -1;
        for (size_t i = 0; i < in_->invokes.size(); ++i) {
            auto& v = in_->invokes[i];
            if (v.due > time_.time) continue;
            if (best < 0 || v.due < in_->invokes[static_cast<size_t>(best)].due ||
                (v.due == in_->invokes[static_cast<size_t>(best)].due &&
                 v.seq < in_->invokes[static_cast<size_t>(best)].seq))
                best = static_cast<int>(i);
        }
        if (best < 0) break;
        Internals::Invocation v = in_->invokes[static_cast<size_t>(best)];
        Component* owner = v.owner.get();
        if (!owner || (v.repeating && v.repeat <= 0)) {
            in_->invokes.erase(in_->invokes.begin() + best);
            if (owner && v.repeating) {
                // A repeat interval of zero would never end; it runs once, like a plain call.
                v.fn();
            }
            continue;
        }
        if (v.repeating) {
            // Reschedule before calling, so that the call may schedule more.
            in_->invokes[static_cast<size_t>(best)].due += v.repeat;
            in_->invokes[static_cast<size_t>(best)].seq = in_->invokeSeq++;
        } else {
            in_->invokes.erase(in_->invokes.begin() + best);
        }
        v.fn();
    }
}

void Engine::ResumeRoutines(bool endOfFrame) {
    size_t n = in_->routines.size();
    for (size_t i = 0; i < n && i < in_->routines.size(); ++i) {
        Internals::RoutineEntry* e = in_->routines[i].get();
        if (e->stopped || !e->owner || e->routine->done()) continue;
        WaitState& w = e->routine->wait();
        bool due = false;
        if (endOfFrame) {
            due = w.kind == WaitKind::EndOfFrame && w.frame <= time_.frameCount;
        } else if (w.frame < time_.frameCount) {
            switch (w.kind) {
                case WaitKind::GameTime:
                    due = time_.time >= w.until - 1e-9;
                    break;
                case WaitKind::RealTime:
                    due = time_.unscaledTime >= w.until - 1e-9;
                    break;
                case WaitKind::NextFrame:
                    due = true;
                    break;
                case WaitKind::Condition:
                    due = !w.cond || w.cond();
                    break;
                case WaitKind::None:
                    due = true;
                    break;
                case WaitKind::EndOfFrame:
                    break;
            }
        }
        if (!due || e->stopped) continue;
        Internals::RoutineEntry* outer = in_->running;
        in_->running = e;
        e->routine->Resume();
        in_->running = outer;
    }
    // Sweep finished and stopped routines (none of them is running now).
    if (!in_->running)
        std::erase_if(in_->routines, [](const std::unique_ptr<Internals::RoutineEntry>& e) {
            return e->stopped || !e->owner || e->routine->done();
        });
}

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the failure stays inside it.
    finished = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed");
    }
}

// ---- the frame ----

void Engine::RunStarts() {
    while (!in_->pendingStart.empty()) {
        auto list = std::move(in_->pendingStart);
        in_->pendingStart.clear();
        for (auto& h : list) {
            Component* c = h.get();
            if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::SetHeadless(bool headless) {
    headless_ = headless;
    onActiveVersion_ = ~std::uint64_t{0};  // the LateUpdate list changes
}

namespace {
int CallbackSlot(unsigned callback) {
    return callback == ComponentType::kFixedUpdate  ? 0
           : callback == ComponentType::kUpdate     ? 1
           : callback == ComponentType::kLateUpdate ? 2
                                                    : 3;
}
}  // namespace

template <class F>
void Engine::ForEachRunning(unsigned callback, F&& call) {
    // Calls `call` on every live component, in creation order, that has the callback (its class
    // overrides it; a headless frame leaves out the view-only LateUpdates), has started and is
    // active and enabled when its turn comes, exactly as a walk over all of them would
    // (components made during the walk wait for the next one). Most components of a big scene
    // sit in inactive levels and most have few callbacks, so the walk goes through the list of
    // those with the callback on active objects, kept per hierarchy version; when the hierarchy
    // changes during the walk, it finishes over the whole list.
    const size_t n = live_.size();
    auto wanted = [this](const Component& c, unsigned bit) {
        const ComponentType& t = c.type();
        return (t.callbacks & bit) &&
               !(headless_ && bit == ComponentType::kLateUpdate && t.viewOnly);
    };
    if (onActiveVersion_ != hierarchyVersion_) {
        for (auto& list : onActive_)
            list.clear();
        for (size_t i = 0; i < n; ++i) {
            Component* c = live_[i];
            if (!c || !c->gameObject()->activeInHierarchy()) continue;
            for (unsigned bit : {ComponentType::kFixedUpdate, ComponentType::kUpdate,
                                 ComponentType::kLateUpdate, ComponentType::kOnGUI})
                if (wanted(*c, bit)) onActive_[CallbackSlot(bit)].push_back(i);
        }
        onActiveVersion_ = hierarchyVersion_;
    }
    size_t from = 0;
    for (size_t i : onActive_[CallbackSlot(callback)]) {
        if (onActiveVersion_ != hierarchyVersion_) break;
        from = i + 1;
        Component* c = live_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) call(*c);
    }
    if (onActiveVersion_ == hierarchyVersion_) return;
    for (size_t i = from; i < n; ++i) {
        Component* c = live_[i];
        if (c && wanted(*c, callback) && c->started_ && c->isActiveAndEnabled()) call(*c);
    }
}

namespace {
using Clock = std::chrono::steady_clock;
float MsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<float, std::milli>(b - a).count();
}
}  // namespace

void Engine::RunFixedSteps() {
    const double dt = time_.fixedDeltaTime;
    while (time_.fixedTime + dt <= time_.time + 1e-9) {
        time_.fixedTime += dt;
        time_.inFixedStep = true;
        ForEachRunning(ComponentType::kFixedUpdate, [](Component& c) { c.FixedUpdate(); });
        Clock::time_point t0 = Clock::now();
        for (Scene* s : {active_.get(), persistent_.get()}) {
            // A copy, as a step may add systems; kept between steps so that it stays allocated.
            stepSystems_.assign(s->systems().begin(), s->systems().end());
            for (SceneSystem* sys : stepSystems_)
                sys->FixedStep(static_cast<float>(dt));
        }
        frameCost_.physicsMs += MsBetween(t0, Clock::now());
        time_.inFixedStep = false;
    }
}

void Engine::Frame(float unscaledDt) {
    // 1. time
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaledDt;
    time_.unscaledTime += unscaledDt;
    // Whatever the time scale, one frame covers at most maximumDeltaTime of game time, so the
    // fixed steps it catches up on stay bounded; a slow or sped-up frame drops the rest.
    time_.deltaTime = std::min(std::min(unscaledDt, time_.maximumDeltaTime) * time_.timeScale,
                               time_.maximumDeltaTime);
    time_.time += time_.deltaTime;

    // 2. input
    for (auto* m : modules_)
        m->BeginFrame();
    Clock::time_point simulationStart = Clock::now();
    frameCost_.physicsMs = 0;
    // 3. starts
    RunStarts();
    // 4. fixed steps, physics, contacts
    RunFixedSteps();
    // 5. starts of objects made during the fixed steps
    RunStarts();
    // 6. Update
    ForEachRunning(ComponentType::kUpdate, [](Component& c) { c.Update(); });
    // 7. delayed calls and routines
    RunInvokes();
    ResumeRoutines(false);
    // 8. LateUpdate
    ForEachRunning(ComponentType::kLateUpdate, [](Component& c) { c.LateUpdate(); });
    frameCost_.simulationMs = MsBetween(simulationStart, Clock::now());
    // 9. drawing and the interface pass
    for (auto* m : modules_)
        m->Draw();
    ForEachRunning(ComponentType::kOnGUI, [](Component& c) { c.OnGUI(); });
    // 10. end of frame
    ResumeRoutines(true);
    for (auto* m : modules_)
        m->EndFrame();
    // 11. destroys
    FlushDestroys();
    Compact();
    // 12. scene switch
    if (in_->pending) SwitchScene();
    Compact();
}

}  // namespace th
