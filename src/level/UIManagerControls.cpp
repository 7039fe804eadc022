// The driving panel's controls of UIManager: indicators, horn, air conditioning, the touch
// control type, panel dimming and the sliding button group.
#include "core/GameManager.h"
#include "core/PlayerData.h"
#include "keys/SavedKeys.h"
#include "level/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/device/Device.h"
#include "platform/store/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/MobileController.h"

namespace th {

namespace {

constexpr Color kAcGreen{0, 1, 0, 1};
constexpr Color kAcYellow{1, 0.92156863f, 0.015686275f, 1};

// Colours count as equal when their squared distance is below 1e-10.
bool SameColor(const Color& a, const Color& b) {
    // One 8-bit step in one channel, about 0.0039, squares to about 1.5e-5 and so counts as
    // different; the margin covers only float rounding.
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// The image on a control button's third child, which carries its highlight.
Image* ControlImage(const Handle<GameObject>& button) {
    GameObject* b = button.get();
    // Without a third child there is nothing to tint, and btnControls skips the button on null.
    if (!b || b->children().size() < 3) return nullptr;
    return b->children()[2]->GetComponent<Image>();
}

}  // namespace

// The playing vehicle's number indexes Cars. A number outside the list, a missing car or one
// without a CarController gives null, so callers test the result.
CarController* UIManager::PlayerCar() const {
    const int vehicle = GameManager::Playing().vehicle;
    if (vehicle < 0 || vehicle >= static_cast<int>(Cars.size())) return nullptr;
    GameObject* car = Cars[static_cast<size_t>(vehicle)].get();
    return car ? car->GetComponent<CarController>() : nullptr;
}

// With left blinking, left again just switches off, while right switches off and starts the
// delayed change to right.
void UIManager::PressIndicator(int side) {
    CarController* car = PlayerCar();
    if (!car) return;
    // Read before the next line clears it; afterwards a repeated press would look like a new one.
    int was = car->indicatorsOn;
    car->indicatorsOn = CarController::IndicatorsOff;
    if (was != side) StartCoroutine(ChangeIndicatorState(side));
}

void UIManager::LeftIndicatorButton() {
    PressIndicator(CarController::IndicatorLeft);
}

void UIManager::RightIndicatorButton() {
    PressIndicator(CarController::IndicatorRight);
}

Routine UIManager::ChangeIndicatorState(int indicatortype) {
    // From 0 the counter goes to 0.5 and 1.0, with 0.1 s after each step.
    while (time < 1) {
        time += 0.5f;
        co_await WaitForSeconds{0.1f};
    }
    // Left at 1, the counter would skip the loop on the next press and the side would come on with
    // no delay.
    time = 0;
    if (indicatortype == CarController::IndicatorLeft ||
        indicatortype == CarController::IndicatorRight)
        if (CarController* car = PlayerCar()) car->indicatorsOn = indicatortype;
}

void UIManager::BtnHorn() {
    if (AudioSource* horn = Horn.get()) {
        horn->SetEnabled(true);
        horn->Play();
    }
}

void UIManager::BtnAc() {
    // The icon's colour is itself the state read here: green turns yellow, any other colour turns
    // green.
    if (Image* ac = Aconoff.get())
        ac->color = SameColor(ac->color, kAcGreen) ? kAcYellow : kAcGreen;
}

void UIManager::btnControls(int index) {
    // Clearing comes before the range check, so an index outside 0 to 2 leaves no button
    // highlighted and the control type unchanged.
    for (auto& b : ControlButtons)
        if (Image* img = ControlImage(b)) img->color = basic;
    if (index < 0 || index > 2) return;
    PlayerData::SetControl(index);
    CarController::controlType = index;
    if (index < static_cast<int>(ControlButtons.size()))
        if (Image* img = ControlImage(ControlButtons[static_cast<size_t>(index)]))
            img->color = highlighted;
}

void UIManager::ApplyStoredControls() {
    int control = PlayerData::Control();
    if (control >= 0 && control <= 2) CarController::controlType = control;
    KeyValueStore& store = Prefs::Get();
    MobileController::alwaysShow =
        store.GetInt(key::TouchControlsAlways, SavedKey::IntDefault(key::TouchControlsAlways)) == 1;
    // Clamped on reading, so a stored 5 is handed on as 3 and a stored 0.1 as 0.25.
    MobileController::tiltSensitivity = Clamp(
        store.GetFloat(key::TiltSensitivity, SavedKey::Find(key::TiltSensitivity)->floatDefault),
        0.25f, 3.0f);
}

void UIManager::ControlChanger() {
    // Steering wheel, touch buttons, tilt, and round again; without an accelerometer the tilt
    // step is passed over (the stored choice is left as it is).
    for (int step = 0; step < 2; ++step) {
        // i is the next step, not the current type: starting from 0, three presses give types 2, 0
        // and 1.
        switch (i) {
            case 0:
                CarController::controlType = 2;  // steering wheel
                i = 1;
                return;
            case 1:
                CarController::controlType = 0;  // touch buttons
                i = 2;
                return;
            case 2:
                i = 0;
                // This continues the for loop, whose second pass finds i at 0 and picks the
                // steering wheel, so the press still changes something.
                if (!Device::HasAccelerometer()) continue;
                CarController::controlType = 1;  // tilt
                return;
            default:
                return;
        }
    }
}

void UIManager::btnVisibility() {
    GameObject* panel = PanelAt(0);
    // isFullAlpha starts false, so the first press sets 1.0 and the second 0.5.
    if (auto* group = panel ? panel->GetComponent<CanvasGroup>() : nullptr)
        group->alpha = isFullAlpha ? 0.5f : 1.0f;
    isFullAlpha = !isFullAlpha;
}

void UIManager::btnHider() {
    if (auto* anim = ToSlide ? ToSlide->GetComponent<Animator>() : nullptr)
        anim->Play(isSlide ? "Backward" : "Forward");
    isSlide = !isSlide;
}

}  // namespace th
