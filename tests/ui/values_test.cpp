// Widget values that must stay in range: the fill amount through every way it is written,
// slider, dropdown and text limits, and change-only notification.
#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/engine/FieldPath.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace th {
namespace {

using UiValuesTest = uitest::UiTest;

// The fill text is pasted in without quotes, so it must be a valid JSON number. With "1.5" and
// false the image node reads "enabled": false, "fillAmount": 1.5.
std::string SceneWithFill(const std::string& fill, bool enabled = true) {
    return R"({"name": "Hud", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Fuel", "components": [{"type": "RectTransform"},
      {"type": "Image", "enabled": )" +
           std::string(enabled ? "true" : "false") + R"(, "fillAmount": )" + fill + "}]}]}]}";
}

TEST_F(UiValuesTest, FillAmountFromASceneFileIsClamped) {
    struct Case {
        const char* authored;
        bool enabled;
        float expected;
    };
    const Case cases[] = {
        {"1.5", true, 1}, {"-2", true, 0},   {"0.25", true, 0.25f},
        {"1", true, 1},   {"1.5", false, 1},  // a disabled image is clamped too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.authored << (c.enabled ? "" : " disabled"));
        std::string err;
        // Each pass loads another scene into the same engine, and the lookup below has to find the
        // newest image: the expected value goes from 1 to 0 between the first two cases.
        ASSERT_TRUE(
            engine.LoadSceneFromText(SceneWithFill(c.authored, c.enabled), "test.json", &err))
            << err;
        auto* img = engine.FindObjectOfType<Image>();
        ASSERT_NE(img, nullptr);
        // No frame has run yet, so the clamp must already have happened during loading.
        EXPECT_FLOAT_EQ(img->fillAmount, c.expected);
    }
}

TEST_F(UiValuesTest, FillAmountWrittenThroughTheRegistryIsClampedBeforeTheFrameIsDrawn) {
    std::string err;
    ASSERT_TRUE(engine.LoadSceneFromText(SceneWithFill("0.5"), "test.json", &err)) << err;
    auto* img = engine.FindObjectOfType<Image>();
    ASSERT_NE(img, nullptr);
    struct Case {
        const char* written;
        const char* readAfterFrame;
    };
    for (const Case& c : {Case{"3", "1"}, Case{"-0.5", "0"}, Case{"0.75", "0.75"}}) {
        SCOPED_TRACE(c.written);
        ASSERT_TRUE(InspectSet(*img, "fillAmount", c.written).ok);
        // A write through the registry is accepted as it is, and the range is only checked once a
        // frame has passed: "3" then reads back as "1".
        engine.Frame(1 / 60.f);
        EXPECT_EQ(InspectGet(*img, "fillAmount").value, c.readAfterFrame);
    }
    // Not a number is refused at the registry and leaves the value as it was.
    for (const char* bad : {"nan", "inf", "-inf", "1e39"}) {
        // "1e39" looks finite but lies above the largest float, about 3.4e38, so it would become
        // infinity. The 0.75 expected below is what the last accepted write of the loop above left
        // behind.
        SCOPED_TRACE(bad);
        EXPECT_FALSE(InspectSet(*img, "fillAmount", bad).ok);
        EXPECT_EQ(InspectGet(*img, "fillAmount").value, "0.75");
    }
    // The setter clamps at once, without waiting for a frame. Not a number ends as 0 here, while
    // the registry refuses it and keeps the old value.
    img->SetFillAmount(7);
    EXPECT_FLOAT_EQ(img->fillAmount, 1);
    img->SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(img->fillAmount, 0);
}

TEST_F(UiValuesTest, EffectiveAlphaMultipliesTheEnabledGroupsAbove) {
    GameObject* canvas = MakeCanvas();
    GameObject* pause = MakeWidget("Pause", canvas, {0, 0, 800, 600});
    GameObject* card = MakeWidget("Card", pause, {0, 0, 200, 200});
    GameObject* label = MakeWidget("Label", card, {0, 0, 100, 40});
    EXPECT_FLOAT_EQ(EffectiveAlpha(*label), 1);

    pause->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* cardGroup = card->AddComponent<CanvasGroup>();
    cardGroup->alpha = 0.5f;
    // The label has no group of its own and gets 0.5 * 0.5 = 0.25 from the two above it. The panel
    // counts its own group but not the card's below it, so it stays at 0.5.
    EXPECT_FLOAT_EQ(EffectiveAlpha(*label), 0.25f);
    EXPECT_FLOAT_EQ(EffectiveAlpha(*pause), 0.5f);
    // A disabled group drops out of the product, as if its alpha were 1.
    cardGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(EffectiveAlpha(*label), 0.5f);
    cardGroup->SetEnabled(true);
    cardGroup->alpha = 3;  // read as 1
    // 0.5 * 1 = 0.5; without the limit on each group's alpha the product would be 1.5.
    EXPECT_FLOAT_EQ(EffectiveAlpha(*label), 0.5f);
}

TEST_F(UiValuesTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    struct Case {
        const char* name;
        float min, max;
        bool whole;
        float start, set;
        float expected;
        bool notified;
    };
    // Whether to notify is decided after clamping and rounding, not on the value passed in: 5 in a
    // 0 to 1 range becomes 1, which is no change when the slider is already there. Reversed bounds
    // of 1 and 0 are taken as 0 to 1, so 2 ends at 1.
    const Case cases[] = {
        {"inside the range", 0, 1, false, 0.2f, 0.7f, 0.7f, true},
        {"above the range", 0, 1, false, 0.2f, 5, 1, true},
        {"below the range", 10, 20, false, 15, -3, 10, true},
        {"same value", 0, 1, false, 0.5f, 0.5f, 0.5f, false},
        {"clamps to where it already is", 0, 1, false, 1, 5, 1, false},
        {"whole numbers round down", 0, 10, true, 0, 2.4f, 2, true},
        {"whole numbers round up", 0, 10, true, 0, 2.6f, 3, true},
        {"whole numbers round to the same value", 0, 10, true, 3, 3.2f, 3, false},
        {"bounds the wrong way round", 1, 0, false, 0.5f, 2, 1, true},
        {"NaN is ignored", 0, 1, false, 0.3f, std::nanf(""), 0.3f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = engine.CreateObject("Volume")->AddComponent<Slider>();
        s->minValue = c.min;
        s->maxValue = c.max;
        s->wholeNumbers = c.whole;
        // The start value comes after the limits because the silent setter clamps and rounds
        // against them.
        s->SetValueWithoutNotify(c.start);
        std::vector<float> heard;
        s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value, c.expected);
        // Listeners hear the final value, not the requested one, and hear it once: setting 5 gives
        // a list holding just 1.
        EXPECT_EQ(heard, c.notified ? std::vector<float>{c.expected} : std::vector<float>{});

        // The silent setter applies the same rules.
        heard.clear();
        // Going back to the start value first matters for the cases that change nothing: not a
        // number must leave 0.3 in place.
        s->SetValueWithoutNotify(c.start);
        s->SetValueWithoutNotify(c.set);
        EXPECT_FLOAT_EQ(s->value, c.expected);
        EXPECT_TRUE(heard.empty());
    }
}

TEST_F(UiValuesTest, SliderValueFromASceneFileIsBroughtIntoRangeSilently) {
    // The slider's change event would switch the probe toggle on.
    std::string err;
    // 12.7 breaks two rules at once, being above the maximum and not whole; it has to end at 10.
    ASSERT_TRUE(engine.LoadSceneFromText(
        R"({"name": "Options", "objects": [
             {"name": "Probe", "components": [{"type": "Toggle"}]},
             {"name": "Volume", "components": [
               {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 12.7,
                "onValueChanged": [{"call": "Toggle.SetIsOn", "arg": true, "target": "Probe"}]}]}]})",
        "test.json", &err))
        << err;
    auto* s = engine.FindObjectOfType<Slider>();
    auto* probe = engine.FindObjectOfType<Toggle>();
    ASSERT_TRUE(s && probe);
    EXPECT_FLOAT_EQ(s->value, 10);
    // The frame gives a late change event the chance to show up before the toggle is checked.
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(probe->isOn);
    // This change shows that the event really is wired to the toggle, so the toggle staying off
    // above means silence and not a broken connection.
    s->SetValue(4);
    EXPECT_TRUE(probe->isOn);
}

TEST_F(UiValuesTest, DropdownValueStaysWithinTheOptions) {
    auto* d = engine.CreateObject("Quality")->AddComponent<Dropdown>();
    d->AddOptions({"Low", "Medium", "High"});
    std::vector<int> heard;
    d->onValueChanged.AddListener([&](int v) { heard.push_back(v); });

    d->SetValue(5);
    EXPECT_EQ(d->value, 2);
    EXPECT_EQ(d->captionText(), "High");
    d->SetValue(7);  // clamps to where it is already
    d->SetValue(-1);
    d->SetValue(0);
    // Four calls give two reports: 5 becomes 2 and is reported, 7 is 2 again, -1 becomes 0 and is
    // reported, and 0 is no change.
    EXPECT_EQ(heard, (std::vector<int>{2, 0}));

    // A raw write is pulled back in before the next frame is drawn.
    d->value = 9;
    engine.Frame(1 / 60.f);
    EXPECT_EQ(d->value, 2);

    // With no options there is no valid index; the value rests at 0 and the caption is empty,
    // whatever is set afterwards.
    d->ClearOptions();
    EXPECT_EQ(d->value, 0);
    EXPECT_EQ(d->captionText(), "");
    d->SetValue(3);
    EXPECT_EQ(d->value, 0);
}

TEST_F(UiValuesTest, InputFieldCutsTextAtTheCharacterLimit) {
    struct Case {
        int limit;
        std::string typed, kept;
        int reports;  // after typing it, then one more character
    };
    // The limit counts characters and must not cut through a UTF-8 sequence: with a limit of 2,
    // "h" and the two-byte letter stay, three bytes in all. The literal with the "5" is split in
    // two because a hex escape would otherwise take in the 5 as another digit.
    const Case cases[] = {
        {0, "no limit at all", "no limit at all", 2},
        {-1, "negative is none", "negative is none", 2},
        {3, "Sebastian", "Seb", 1},
        {2, "h\xC3\xA9llo", "h\xC3\xA9", 1},  // é is two bytes, one character
        {1,
         "\xE2\x82\xAC"
         "5",
         "\xE2\x82\xAC", 1},  // a three-byte character first
        {4, "ab", "ab", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* f = engine.CreateObject("Name")->AddComponent<InputField>();
        f->characterLimit = c.limit;
        int reports = 0;
        f->onValueChanged.AddListener([&](std::string) { ++reports; });
        f->SetText(c.typed);
        EXPECT_EQ(f->text, c.kept);
        // Typing past a full field changes nothing, so nothing is reported.
        f->SetText(c.typed + "x");
        // "ab" grows to "abx" under a limit of 4, which makes two reports. "Sebastian" and
        // "Sebastianx" are both cut to "Seb", so the second call is no change and the count stays
        // at 1.
        EXPECT_EQ(reports, c.reports);
    }
}

}  // namespace
}  // namespace th
