#pragma once
// The interactive loop's driver. `frame` runs once per turn until it returns false; then `done`
// runs once. On the desktop this is a plain loop and RunMainLoop returns after `done`. In a
// browser a page may not block, so the browser calls `frame` from its animation frames:
// RunMainLoop returns at once and `done` runs when a frame returns false. Whatever the two
// functions use must therefore outlive the call (keep it on the heap, not in the caller's frame).
#include <functional>

namespace th {

// True when the loop is still running after the call returned (in a browser).
bool RunMainLoop(std::function<bool()> frame, std::function<void()> done);

}  // namespace th
