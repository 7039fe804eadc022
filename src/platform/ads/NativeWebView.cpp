/*
 * The warm-up only throws the stored failure text when there is one, and tasks run inline on the
 * calling thread, an empty one skipped.
 */
#include "platform/ads/NativeWebView.h"

#include <stdexcept>

namespace th {

NativeWebView& NativeWebView::getInstance() {
    static NativeWebView library;
    return library;
}

void NativeWebView::WamupTheWebview() {
    if (!failure_.empty()) throw std::runtime_error(failure_);
}

void NativeWebView::RunOnUiThread(const std::function<void()>& task) {
    if (task) task();
}

}  // namespace th
