/*
 * Reads and writes the two graphics preferences and drives the settings rows that show them. The
 * functions check a stored value each time they read it, so a damaged one is replaced before it is
 * handed on. The panel keeps no copy of the settings: its handlers store through those functions
 * and then redraw every row from what the store gives back.
 */
#include "menu/GraphicsSettings.h"

#include <cmath>

#include "keys/SavedKeys.h"
#include "platform/device/Device.h"
#include "platform/store/Prefs.h"

namespace th {

int GraphicsSettings::Chosen() {
    int level =
        Prefs::Get().GetInt(key::GraphicsQuality, SavedKey::IntDefault(key::GraphicsQuality));
    return level >= 0 && level < kQualityLevels ? level : kAutomatic;
}

int GraphicsSettings::Quality() {
    int chosen = Chosen();
    return chosen != kAutomatic ? chosen : Device::QualityLevel();
}

bool GraphicsSettings::Choose(int level) {
    if (level != kAutomatic && (level < 0 || level >= kQualityLevels)) return false;
    Prefs::Get().SetInt(key::GraphicsQuality, level);
    return true;
}

float GraphicsSettings::RenderScale() {
    float s =
        Prefs::Get().GetFloat(key::RenderScale, SavedKey::Find(key::RenderScale)->floatDefault);
    // An infinite value also becomes 1 here, not the nearest bound.
    return std::isfinite(s) ? Clamp(s, RenderSettings::kMinScale, RenderSettings::kMaxScale) : 1.0f;
}

void GraphicsSettings::SetRenderScale(float scale) {
    if (!std::isfinite(scale)) return;
    Prefs::Get().SetFloat(key::RenderScale,
                          Clamp(scale, RenderSettings::kMinScale, RenderSettings::kMaxScale));
}

RenderSettings GraphicsSettings::Current() {
    RenderSettings s;
    s.renderScale = RenderScale();
    s.qualityLevel = Quality();
    return s;
}

void GraphicsPanel::OnEnable() {
    Refresh();
}

void GraphicsPanel::CycleQuality() {
    // Automatic, then each level from the lowest, then automatic again.
    int next = GraphicsSettings::Chosen() + 1;
    // kAutomatic is -1, so adding one leads from automatic to level 0, and from the last level,
    // kQualityLevels - 1, back to automatic.
    GraphicsSettings::Choose(next >= kQualityLevels ? GraphicsSettings::kAutomatic : next);
    Refresh();
}

void GraphicsPanel::SetRenderScale(float sliderValue) {
    constexpr float kMin = RenderSettings::kMinScale, kMax = RenderSettings::kMaxScale;
    float scale = kMin + Clamp01(sliderValue) * (kMax - kMin);
    // Rounds to twentieths, which are the 5 % steps: 0.77 * 20 = 15.4 rounds to 15 and is stored
    // as 0.75. Refresh then moves the slider onto that step.
    GraphicsSettings::SetRenderScale(std::round(scale * 20) / 20);
    Refresh();
}

void GraphicsPanel::Refresh() {
    if (Text* t = qualityText.get()) {
        std::string name = QualityPresetFor(GraphicsSettings::Quality()).name;
        t->text = GraphicsSettings::Chosen() == GraphicsSettings::kAutomatic
                      ? "QUALITY: AUTO (" + name + ")"
                      : "QUALITY: " + name;
    }
    float scale = GraphicsSettings::RenderScale();
    if (Text* t = scaleText.get())
        t->text =
            "RENDER SCALE: " + std::to_string(static_cast<int>(std::lround(scale * 100))) + " %";
    // Set without notifying, so that redrawing the slider does not come back as a new choice of
    // the player.
    if (Slider* s = scaleSlider.get())
        s->SetValueWithoutNotify((scale - RenderSettings::kMinScale) /
                                 (RenderSettings::kMaxScale - RenderSettings::kMinScale));
}

}  // namespace th
