#pragma once
// The platform's web-view warm-up library: creating one web view early, so that the first
// advert opens without a stall. On Android it is a native library reached through the engine's
// bridge and run on the platform's user-interface thread. Desktop has no web view to warm: the
// warm-up succeeds at once, or fails with the error a setting names (to try the failure path).
#include <functional>
#include <string>

namespace th {

class NativeWebView {
public:
    static NativeWebView& getInstance();

    // Creates a web view; throws std::runtime_error when that fails.
    void WamupTheWebview();

    // Runs `task` on the platform's user-interface thread. On desktop the game loop's thread is
    // the user-interface thread: the task runs at once, before this returns.
    static void RunOnUiThread(const std::function<void()>& task);

    // Desktop setting: a non-empty text makes every warm-up fail with it; empty succeeds.
    void SetFailure(std::string error) { failure_ = std::move(error); }
    const std::string& failure() const { return failure_; }

private:
    NativeWebView() = default;
    std::string failure_;
};

}  // namespace th
