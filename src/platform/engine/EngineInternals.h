#pragma once
// The engine's bookkeeping between frames: objects waiting for Start, delayed calls, running
// routines, queued destroys and the pending scene switch. Private to the engine library.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace th {

struct Engine::Internals {
    struct Invocation {
        Handle<Component> owner;
        std::function<void()> fn;
        double due;
        float repeat;
        bool repeating;
        std::uint64_t seq;
    };
    struct RoutineEntry {
        Handle<Component> owner;
        Component* ownerRaw;
        std::unique_ptr<Routine> routine;
        bool stopped = false;
        long id = 0;
    };
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
        int framesWaited = 0;
    };
    struct TimedDestroy {
        Handle<GameObject> go;
        double at;
    };

    std::vector<Handle<Component>> pendingStart;
    std::vector<Invocation> invokes;
    std::uint64_t invokeSeq = 0;
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    RoutineEntry* running = nullptr;
    long routineSeq = 0;
    std::vector<Handle<Object>> destroyQueue;
    std::vector<TimedDestroy> timedDestroys;
    std::optional<PendingLoad> pending;
};

}  // namespace th
