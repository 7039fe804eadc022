/*
 * Runs a settings screen for touch, tilt and "Show Me" preferences and for rebinding the driving
 * keys. The preferences go straight to the store, while bindings are also handed to Input so that
 * they work at once. Rebind only marks a cell in capturing_; Update then polls each frame until a
 * press or Escape ends the capture. Refresh redraws from the stored and live values, so capturing_
 * has to be settled before it runs.
 */
#include "menu/ControlSettings.h"

#include "keys/SavedKeys.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/render/Input.h"
#include "platform/render/KeyMap.h"
#include "platform/store/Prefs.h"

namespace th {

namespace {

// One row per action: its key slots, then one pad button.
constexpr int kColumns = DriveBindings::kKeySlots + 1;

// Cells count row by row. With two key slots, say, a row has three cells, and cell 7 is action 2,
// column 1.
std::string CellText(const DriveBindings& b, int cell) {
    auto action = static_cast<DriveAction>(cell / kColumns);
    int column = cell % kColumns;
    std::string s = column < DriveBindings::kKeySlots ? KeyName(b.key(action, column))
                                                      : DriveBindings::ButtonName(b.button(action));
    return s.empty() ? "-" : s;
}

void SetActive(const Handle<GameObject>& h, bool on) {
    if (GameObject* g = h.get()) g->SetActive(on);
}

bool AlwaysShow() {
    return Prefs::Get().GetInt(key::TouchControlsAlways,
                               SavedKey::IntDefault(key::TouchControlsAlways)) == 1;
}

bool ShowMeOn() {
    return Prefs::Get().GetInt(key::ShowMeOffered, SavedKey::IntDefault(key::ShowMeOffered)) == 1;
}

}  // namespace

void ControlSettings::OnEnable() {
    // Drops a capture left open when the screen was last hidden, so that the next key press is not
    // taken as a binding.
    capturing_ = -1;
    Refresh();
}

void ControlSettings::Refresh() {
    SetActive(tiltNote, !Device::HasAccelerometer());
    SetActive(alwaysShowMark, AlwaysShow());
    SetActive(showMeMark, ShowMeOn());
    if (Slider* s = sensitivitySlider.get()) {
        float v = Clamp(Prefs::Get().GetFloat(key::TiltSensitivity,
                                              SavedKey::Find(key::TiltSensitivity)->floatDefault),
                        kMinSensitivity, kMaxSensitivity);
        // Maps the range to 0..1, the inverse of SetTiltSensitivity. Setting without notify keeps
        // a redraw from counting as a change by the player.
        s->SetValueWithoutNotify((v - kMinSensitivity) / (kMaxSensitivity - kMinSensitivity));
    }
    const DriveBindings& b = Input::bindings();
    for (size_t k = 0; k < cells.size(); ++k)
        if (Text* t = cells[k].get())
            t->text =
                static_cast<int>(k) == capturing_ ? kWaiting : CellText(b, static_cast<int>(k));
}

void ControlSettings::Say(const std::string& s) {
    if (Text* t = message.get()) t->text = s;
}

void ControlSettings::ToggleAlwaysShow() {
    Prefs::Get().SetInt(key::TouchControlsAlways, AlwaysShow() ? 0 : 1);
    Refresh();
}

void ControlSettings::ToggleShowMe() {
    Prefs::Get().SetInt(key::ShowMeOffered, ShowMeOn() ? 0 : 1);
    Refresh();
}

void ControlSettings::SetTiltSensitivity(float sliderValue) {
    float v = kMinSensitivity + Clamp01(sliderValue) * (kMaxSensitivity - kMinSensitivity);
    Prefs::Get().SetFloat(key::TiltSensitivity, v);
}

void ControlSettings::OpenKeys() {
    capturing_ = -1;
    SetActive(keysDialog, true);
    Say("Choose a key to change it");
    Refresh();
}

void ControlSettings::CloseKeys() {
    capturing_ = -1;
    SetActive(keysDialog, false);
}

void ControlSettings::Rebind(int cell) {
    if (cell < 0 || cell >= DriveBindings::kActions * kColumns) return;
    // Nothing is bound yet; choosing another cell while one is waiting just moves the capture
    // there.
    capturing_ = cell;
    const char* action = DriveBindings::ActionName(static_cast<DriveAction>(cell / kColumns));
    Say(std::string(cell % kColumns < DriveBindings::kKeySlots ? "Press a key"
                                                               : "Press a pad button") +
        " for " + action + " (Escape cancels)");
    Refresh();
}

void ControlSettings::ResetKeys() {
    capturing_ = -1;
    Keep(DriveBindings::Defaults());
    Say("The driving keys are back to the defaults");
}

void ControlSettings::Keep(const DriveBindings& b) {
    // Goes live before the save, so a failed write still leaves the new keys working for this
    // session.
    Input::SetBindings(b);
    if (!Prefs::Get().SetString(key::DriveBindings, b.Format()))
        Log::Warning("the driving keys could not be saved; they last until the game closes");
    Refresh();
}

void ControlSettings::Update() {
    if (capturing_ < 0) return;
    auto action = static_cast<DriveAction>(capturing_ / kColumns);
    int column = capturing_ % kColumns;
    Key k = Input::keyPressedThisFrame();
    // Tested before the column, so Escape also cancels a pad cell and can never be bound here.
    if (k == Key::Escape) {
        capturing_ = -1;
        Say("Nothing changed");
        Refresh();
        return;
    }
    // Works on a copy; a refused binding never reaches Input.
    DriveBindings b = Input::bindings();
    std::string why;
    bool done = false;
    if (column < DriveBindings::kKeySlots && k != Key::Unknown) {
        done = b.BindKey(action, column, k, &why);
        if (done) Say(std::string(DriveBindings::ActionName(action)) + ": " + KeyName(k));
    } else if (column == DriveBindings::kKeySlots) {
        GamepadButton pad = Input::buttonPressedThisFrame();
        if (pad == GamepadButton::Count) return;
        done = b.BindButton(action, pad, &why);
        if (done)
            Say(std::string(DriveBindings::ActionName(action)) + ": " +
                DriveBindings::ButtonName(pad));
    } else {
        // A key cell with no recognised key this frame keeps waiting.
        return;
    }
    // A refusal ends the capture too, and the cell must be chosen again. Cleared before the
    // redraw, or the cell would still show the waiting text.
    capturing_ = -1;
    if (done)
        Keep(b);
    else {
        Say(why);
        Refresh();
    }
}

}  // namespace th
