/*
 * Warms up the web view from a coroutine: the work is posted to the user-interface thread, and the
 * coroutine waits on atomic flags until that work has succeeded or thrown.
 */
#include "services/WebviewWarmer.h"

#include <exception>

#include "platform/ads/NativeWebView.h"
#include "platform/engine/Log.h"

namespace th {

std::atomic<bool> WebviewWarmer::isWebViewWarmedUp{false};
std::atomic<bool> WebviewWarmer::isWarmedUP{false};
std::atomic<bool> WebviewWarmer::isExceptionOccurred{false};

namespace {

const char* Flag(bool b) {
    return b ? "true" : "false";
}

}  // namespace

Routine WebviewWarmer::PreWarming() {
    if (IsOpertaionCompleted()) co_return;
    NativeWebView::RunOnUiThread([] {
        try {
            NativeWebView::getInstance().WamupTheWebview();
            isWebViewWarmedUp = true;
        } catch (const std::exception& e) {
            Log::Info(std::string("Exception occurred while creating webview ") + e.what());
            isExceptionOccurred = true;
        }
    });
    // Either flag ends the wait; waiting for success alone would hang after a failure.
    co_await WaitUntil{[] { return isWebViewWarmedUp || isExceptionOccurred; }};
    Log::Info(std::string("Warmed Up Success ") + Flag(isWebViewWarmedUp) + " and " +
              Flag(isExceptionOccurred));
    // Stays false after a failure, yet the exception flag still counts as completed, so a later
    // call does not retry until Reset.
    isWarmedUP = isWebViewWarmedUp.load();
}

void WebviewWarmer::Reset() {
    isWebViewWarmedUp = false;
    isWarmedUP = false;
    isExceptionOccurred = false;
}

}  // namespace th
