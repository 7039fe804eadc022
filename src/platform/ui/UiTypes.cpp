/*
 * Gives each interface component class a text name in the one shared registry, the name spelled
 * exactly like the class. Nothing here runs by itself: the function has to be called before a
 * lookup by name can find these types.
 */
#include "platform/ui/UiTypes.h"

#include "platform/engine/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EscapeButton.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LoadingIndicator.h"
#include "platform/ui/PointerHoldable.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace th {

void RegisterUiTypes() {
    Registry& r = Registry::Get();
    // The string is separate from the C++ identifier, so renaming a class does not change the name
    // that data has to use.
    r.Add<Canvas>("Canvas");
    r.Add<RectTransform>("RectTransform");
    r.Add<CanvasGroup>("CanvasGroup");
    r.Add<Text>("Text");
    r.Add<Image>("Image");
    r.Add<Button>("Button");
    r.Add<EscapeButton>("EscapeButton");
    r.Add<Toggle>("Toggle");
    r.Add<Slider>("Slider");
    r.Add<Dropdown>("Dropdown");
    r.Add<InputField>("InputField");
    r.Add<ScrollRect>("ScrollRect");
    r.Add<EventSystem>("EventSystem");
    r.Add<PointerHoldable>("PointerHoldable");
    r.Add<LoadingIndicator>("LoadingIndicator");
}

}  // namespace th
