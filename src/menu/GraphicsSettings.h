#pragma once
// The player's graphics settings, kept in the saved game ("GraphicsQuality", "RenderScale"): the
// quality level (the player's own choice, or the one the device's memory gave, which
// ChangeQualitySetting puts in Device::QualityLevel) and the render scale. The app hands them to
// the window every frame (Current); the settings panel's GraphicsPanel changes them.
#include "platform/engine/Registry.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace th {

namespace GraphicsSettings {
inline constexpr int kAutomatic = -1;
// The stored choice: a level, or kAutomatic (also for a stored value out of range).
int Chosen();
// The level in force: the choice, else the device's.
int Quality();
// False (nothing stored) for a level that is neither kAutomatic nor 0..kQualityLevels-1.
bool Choose(int level);
// RenderSettings::kMinScale..1; a stored value out of range is taken as the nearest, one that is
// not a number as 1.
float RenderScale();
void SetRenderScale(float scale);
RenderSettings Current();
}  // namespace GraphicsSettings

// The settings panel's graphics rows: a button that steps through the quality levels
// (automatic, then each level) and the render scale slider, in steps of 5 %.
class GraphicsPanel : public Component {
public:
    Handle<Text> qualityText;  // "QUALITY: AUTO (HIGH)", "QUALITY: LOW"
    Handle<Text> scaleText;    // "RENDER SCALE: 75 %"
    Handle<Slider> scaleSlider;

    void CycleQuality();
    void SetRenderScale(float sliderValue);
    void OnEnable() override;

    static void Reflect(Fields<GraphicsPanel>& f) {
        f.field("qualityText", &GraphicsPanel::qualityText)
            .field("scaleText", &GraphicsPanel::scaleText)
            .field("scaleSlider", &GraphicsPanel::scaleSlider)
            .op("CycleQuality", &GraphicsPanel::CycleQuality)
            .op("SetRenderScale", &GraphicsPanel::SetRenderScale);
    }

private:
    void Refresh();
};

}  // namespace th
