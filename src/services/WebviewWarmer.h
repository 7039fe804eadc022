#pragma once
// Warms up the platform's web view before the first advert. The web view is made on the
// platform's user-interface thread, which only sets the flags below; the routine on the main
// loop waits for them. The flags last for the app run: a second warm-up after a completed one
// ends at once.
#include <atomic>

#include "platform/engine/Routine.h"

namespace th {

class WebviewWarmer {
public:
    static std::atomic<bool> isWebViewWarmedUp;    // a web view was created
    static std::atomic<bool> isWarmedUP;           // the routine finished with a web view
    static std::atomic<bool> isExceptionOccurred;  // creating the web view failed

    static bool IsOpertaionCompleted() { return isWarmedUP || isExceptionOccurred; }

    // The warm-up routine; run it on a component whose object survives loads.
    static Routine PreWarming();

    // Clears the flags, as at the start of an app run (tests).
    static void Reset();
};

}  // namespace th
