#pragma once
// Console commands that drive the local ad network headless (what the window's clicks will do):
//   ads fill on|off                        loads succeed, or fail with NoFill
//   ads fail <kind> <error code> [<count>] the next <count> loads of that kind fail (no count:
//                                          every load); "ads fail <kind> none" clears it
//   ads faildisplay <kind> <error code>    the next show of that kind fails to display
//   ads loadtime <seconds>                 how long a load takes
//   ads watch                              run the advert on screen to its end, then close it
//   ads close                              press its close control (a rewarded advert closed
//                                          before its end pays nothing)
//   ads click                              press the advert on screen
//   ads screen                             prints "ads screen = <kind> <seconds left> s
//                                          closable|not closable" or "ads screen = none", and
//                                          "ads banners = <kind>@<position> ..." or "ads banners =
//                                          none"
//   ads webview ok|fail <error>            the desktop web-view warm-up succeeds or throws
// Kinds: interstitial, rewarded, rewarded-interstitial, banner, mrec.
//
// And the local analytics sink:
//   analytics check <status>               what the dependency check reports (Available,
//                                          UnavailableMissing, ...)
//   analytics wait                         waits for a dependency check in progress, then runs
//                                          one frame. Headless frames run faster than real
//                                          time, so a script that needs analytics started says so.
#include "app/Console.h"

namespace th {
// Adds the "ads" and "analytics" commands.
void AddAdsCommands(Console& console);
}  // namespace th
