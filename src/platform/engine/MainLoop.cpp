#include "platform/engine/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <memory>
#include <utility>

namespace th {

#ifdef __EMSCRIPTEN__

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
};

void Turn(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    std::unique_ptr<Loop> owned(loop);
    if (owned->done) owned->done();
    // The page says so (tools/web/shell.html) rather than leave the last frame standing.
    EM_ASM({
        if (Module.trailheadEnded) Module.trailheadEnded();
    });
}

}  // namespace

bool RunMainLoop(std::function<bool()> frame, std::function<void()> done) {
    // Every animation frame (fps 0); the call returns instead of unwinding the caller's stack.
    emscripten_set_main_loop_arg(Turn, new Loop{std::move(frame), std::move(done)}, 0, false);
    return true;
}

#else

bool RunMainLoop(std::function<bool()> frame, std::function<void()> done) {
    while (frame()) {
    }
    if (done) done();
    return false;
}

#endif

}  // namespace th
