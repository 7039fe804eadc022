#pragma once
// The settings panel's driving options beside the touch-scheme cards: a note under the tilt card
// when the device has no accelerometer (the stored scheme is left as chosen), the "always show"
// switch of the touch controls, the tilt sensitivity slider, and the driving keys dialog where
// the player rebinds the driving keys and pad buttons (DriveBindings), with a reset to the
// defaults. Every change is stored at once and put in force.
//
// The dialog's cells are bound to Rebind(action * 3 + column), columns key, second key, pad
// button: the next key (or pad button) pressed goes there, Escape cancels. One that another
// action has, or that the game keeps for itself, is refused and the message says why.
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace th {

class ControlSettings : public Component {
public:
    Handle<GameObject> tiltNote;
    Handle<GameObject> alwaysShowMark;
    Handle<GameObject> showMeMark;  // on while failed panels offer "Show Me"
    Handle<Slider> sensitivitySlider;
    Handle<GameObject> keysDialog;
    std::vector<Handle<Text>> cells;  // 5 actions x (key, second key, pad button), row by row
    Handle<Text> message;

    static constexpr float kMinSensitivity = 0.25f, kMaxSensitivity = 3.0f;
    static constexpr const char* kWaiting = "...";

    int capturing() const { return capturing_; }

    void ToggleAlwaysShow();
    void ToggleShowMe();
    void SetTiltSensitivity(float sliderValue);
    void OpenKeys();
    void CloseKeys();
    void Rebind(int cell);
    void ResetKeys();

    void OnEnable() override;
    void Update() override;

    static void Reflect(Fields<ControlSettings>& f) {
        f.field("tiltNote", &ControlSettings::tiltNote)
            .field("alwaysShowMark", &ControlSettings::alwaysShowMark)
            .field("showMeMark", &ControlSettings::showMeMark)
            .field("sensitivitySlider", &ControlSettings::sensitivitySlider)
            .field("keysDialog", &ControlSettings::keysDialog)
            .field("cells", &ControlSettings::cells)
            .field("message", &ControlSettings::message)
            .op("ToggleAlwaysShow", &ControlSettings::ToggleAlwaysShow)
            .op("ToggleShowMe", &ControlSettings::ToggleShowMe)
            .op("SetTiltSensitivity", &ControlSettings::SetTiltSensitivity)
            .op("OpenKeys", &ControlSettings::OpenKeys)
            .op("CloseKeys", &ControlSettings::CloseKeys)
            .op("Rebind", &ControlSettings::Rebind)
            .op("ResetKeys", &ControlSettings::ResetKeys);
    }

private:
    void Refresh();
    void Say(const std::string& s);
    void Keep(const class DriveBindings& b);
    int capturing_ = -1;
};

}  // namespace th
