/*
 * Makes UiTween known to the component registry under its own name.
 */
#include "platform/tween/TweenTypes.h"

#include "platform/tween/UiTween.h"

namespace th {

void RegisterTweenTypes() {
    Registry::Get().Add<UiTween>("UiTween");
}

}  // namespace th
