// The settings panel's graphics rows: the quality button steps from automatic (the device's
// level) through each level and back, the render scale slider stores 50 to 100 % in steps of
// 5 %, both stored and shown at once; stored values out of range are read as the nearest
// allowed (or automatic), and the window gets what is in force.
#include <gtest/gtest.h>

#include <cmath>

#include "MenuFixture.h"
#include "keys/SavedKeys.h"
#include "menu/GraphicsSettings.h"
#include "platform/device/Device.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace th {
namespace {

using menutest::MenuSceneTest;

const std::string kGraphics = "Menu Canvas/Panels/Settings/Graphics/";

class GraphicsSettingsTest : public MenuSceneTest {
protected:
    // The device level is pinned to 1 so that automatic reads MEDIUM whatever machine runs the
    // tests.
    GraphicsSettingsTest() { Device::SetQualityLevel(1); }
    ~GraphicsSettingsTest() override { Device::SetQualityLevel(kept_); }
    // This initializer runs before the constructor's body, so it holds the level from before the
    // pin to 1, and the destructor can put that back for later tests.
    int kept_ = Device::QualityLevel();
    std::string QualityText() {
        return At(kGraphics + "Quality Button/Label").GetComponent<Text>()->text;
    }
    std::string ScaleText() {
        return At(kGraphics + "Render Scale Label").GetComponent<Text>()->text;
    }
};

TEST_F(GraphicsSettingsTest, QualityButtonStepsThroughTheLevelsAndBack) {
    OpenMenu();
    menu->EnableRefrence(2);
    Frames(1);
    EXPECT_EQ(QualityText(), "QUALITY: AUTO (MEDIUM)") << "the device's level";
    EXPECT_EQ(GraphicsSettings::Current().qualityLevel, 1);
    const char* expected[] = {"QUALITY: LOW", "QUALITY: MEDIUM", "QUALITY: HIGH",
                              "QUALITY: AUTO (MEDIUM)"};
    // What each click has to store: -1 stands for automatic, so the fourth click closes the cycle.
    const int stored[] = {0, 1, 2, -1};
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(Click(kGraphics + "Quality Button"));
        EXPECT_EQ(QualityText(), expected[k]);
        // The fallback 9 is none of the expected values, so a click that stored nothing would fail
        // here.
        EXPECT_EQ(Prefs::Get().GetInt(key::GraphicsQuality, 9), stored[k]);
        // A stored -1 resolves to the device's level, 1 in this fixture; a chosen level is
        // returned as it is.
        EXPECT_EQ(GraphicsSettings::Quality(), stored[k] < 0 ? 1 : stored[k]);
    }
}

TEST_F(GraphicsSettingsTest, RenderScaleSliderStoresFiftyToAHundredPercent) {
    OpenMenu();
    menu->EnableRefrence(2);
    Frames(1);
    EXPECT_EQ(ScaleText(), "RENDER SCALE: 100 %");
    auto* slider = At(kGraphics + "Render Scale").GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value, 1);
    struct Case {
        float slider, scale;
        const char* text;
    };
    // The slider's 0 to 1 covers scales 0.5 to 1, rounded to 5 % steps: 0.43 gives 0.5 + 0.43 *
    // 0.5 = 0.715, which is stored as 0.70.
    for (Case c : {Case{0, 0.5f, "RENDER SCALE: 50 %"}, Case{0.5f, 0.75f, "RENDER SCALE: 75 %"},
                   Case{0.43f, 0.7f, "RENDER SCALE: 70 %"}, Case{1, 1, "RENDER SCALE: 100 %"}}) {
        slider->SetValue(c.slider);
        EXPECT_NEAR(Prefs::Get().GetFloat(key::RenderScale, 0), c.scale, 1e-5f) << c.slider;
        EXPECT_EQ(ScaleText(), c.text);
        EXPECT_NEAR(GraphicsSettings::Current().renderScale, c.scale, 1e-5f);
    }
}

TEST_F(GraphicsSettingsTest, StoredValuesOutOfRangeAreReadAsTheNearestAllowed) {
    struct Case {
        int quality;
        float scale;
        int qualityRead;
        float scaleRead;
    };
    // Levels 7 and -5 are both read as automatic, hence 1, while the scale is clamped: 3.0 to 1.0
    // and 0.1 to 0.5. NAN has no nearest value and reads as full scale. The last case is in range
    // and passes unchanged.
    for (Case c : {Case{7, 3.0f, 1, 1.0f}, Case{-5, 0.1f, 1, 0.5f}, Case{2, NAN, 2, 1.0f},
                   Case{0, 0.65f, 0, 0.65f}}) {
        Prefs::Get().SetInt(key::GraphicsQuality, c.quality);
        Prefs::Get().SetFloat(key::RenderScale, c.scale);
        EXPECT_EQ(GraphicsSettings::Quality(), c.qualityRead) << c.quality;
        EXPECT_FLOAT_EQ(GraphicsSettings::RenderScale(), c.scaleRead) << c.scale;
    }
    // The last case above left 0 in the store, so reading 0 again shows that the refused 3 did not
    // overwrite it.
    EXPECT_FALSE(GraphicsSettings::Choose(3));
    EXPECT_EQ(Prefs::Get().GetInt(key::GraphicsQuality, 9), 0) << "a refused level stores nothing";
}

}  // namespace
}  // namespace th
