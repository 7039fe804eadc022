// The interface's effects in each scene with buttons: a press clicks, a way back plays the back
// effect, the race's gear button stays quiet (its shift plays the voice line instead).
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "audio/VoiceDialogs.h"
#include "audio/_audioClips.h"
#include "keys/SavedKeys.h"
#include "platform/ui/Button.h"
#include "racing/GameHandler.h"

namespace th {
namespace {

using test::SoundTest;

// Selects the scene a case opens and how long it runs before the button under test can be pressed.
enum class Where { Menu, Level, Race };

struct PressCase {
    const char* name;
    Where where;
    // Lead-in presses that bring the button's panel up. They happen before the effects are
    // counted, so their own clicks don't disturb the result.
    std::vector<const char*> before;  // pressed first
    const char* button;
    const char* effect;  // what the effects player plays for it, or null for nothing
};

// Runs one row of the table at the end of the file: open the scene, do the lead-in presses, press
// the button, then compare the one-shot lists of the players before and after. Names are read from
// the sources' records, so no mixer is opened here.
class ButtonEffects : public SoundTest, public ::testing::WithParamInterface<PressCase> {
protected:
    void Press(const char* path) {
        GameObject* go = engine.FindPath(path);
        ASSERT_NE(go, nullptr) << path;
        // Click must report true, so a button that refuses the press fails here with its path
        // instead of showing up later as a missing sound.
        ASSERT_TRUE(go->GetComponent<Button>()->Click()) << path;
    }
};

TEST_P(ButtonEffects, PlayTheirEffectThroughTheScenesPlayer) {
    const PressCase& c = GetParam();
    // The manager has to exist before a scene is opened, since OpenLevel writes the chosen mode,
    // level and car through gm.
    engine.CreateObject("GameManager")->AddComponent<GameManager>();
    gm = engine.FindObjectOfType<GameManager>();
    switch (c.where) {
        case Where::Menu:
            Open("MainMenu");
            break;
        case Where::Level:
            OpenLevel();
            // That is 330 frames of 1/60 s, or 5.5 s of game time.
            Frames(5 * 60 + 30);  // the start panel gives way to the driving panel
            break;
        case Where::Race:
            // Stored before the scene loads, so the race's objects find the value when they start.
            Prefs::Get().SetInt(key::RacingTutorial, 1);
            Open("Race");
            // Waits at most 600 frames, 10 s of game time, and leaves as soon as the race has
            // begun. The assertion after the loop tells a real start from a timeout.
            for (int f = 0; f < 10 * 60 && !GameHandler::Instance()->isGameStart; ++f)
                Frames(1);
            ASSERT_TRUE(GameHandler::Instance()->isGameStart);
            Frames(30);
            break;
    }
    // Fetched only after the scene is open, because each scene brings its own player. The scene
    // check below catches an instance left over from elsewhere.
    _audioClips* fx = _audioClips::Instance.get();
    ASSERT_TRUE(fx && fx->_Source);
    ASSERT_EQ(fx->gameObject()->scene(), &engine.activeScene()) << "the scene's own player";
    for (const char* b : c.before)
        Press(b);
    // Counted after the lead-in. For LevelResume the Pause press has already added its click, and
    // only the "back" that follows may raise the count by one.
    size_t before = fx->_Source->oneShots().size();
    if (!c.effect) {
        VoiceDialogs* voice = VoiceDialogs::Instance.get();
        ASSERT_TRUE(voice && voice->_Source);
        // The race may have spoken lines before this point, so the gear press is judged by the
        // increase and not by the total.
        size_t lines = voice->_Source->oneShots().size();
        Press(c.button);
        EXPECT_EQ(fx->_Source->oneShots().size(), before);
        // The gear button's shift is heard as the voice line.
        ASSERT_EQ(voice->_Source->oneShots().size(), lines + 1);
        EXPECT_EQ(voice->_Source->oneShots().back(), "voice04");
        return;
    }
    Press(c.button);
    const auto& shots = fx->_Source->oneShots();
    // Exactly one more: a button that plays nothing fails, and so does one that plays its effect
    // twice.
    ASSERT_EQ(shots.size(), before + 1);
    EXPECT_EQ(shots.back(), c.effect);
}

// The null effect in the last row sends RaceGearUp down the voice-line branch. The first field
// becomes the test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonEffects,
    ::testing::Values(PressCase{"MenuBack",
                                Where::Menu,
                                {"Menu Canvas/Panels/Main/Settings Button"},
                                "Menu Canvas/Panels/Settings/Back",
                                "back"},
                      PressCase{"MenuShopBack",
                                Where::Menu,
                                {"Menu Canvas/Panels/Main/Shop Button"},
                                "Menu Canvas/Panels/Shop/Back",
                                "back"},
                      PressCase{
                          "LevelPause", Where::Level, {}, "Canvas/Driving Panel/Pause", "click"},
                      PressCase{"LevelResume",
                                Where::Level,
                                {"Canvas/Driving Panel/Pause"},
                                "Canvas/Pause Panel/Resume",
                                "back"},
                      PressCase{"RaceGearUp", Where::Race, {}, "Controls Canvas/Gear Up", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Every scene's player numbers its effects the same way, so a number means one sound everywhere.
TEST_F(SoundTest, EffectNumbersMeanTheSameInEveryScene) {
    engine.CreateObject("GameManager")->AddComponent<GameManager>();
    gm = engine.FindObjectOfType<GameManager>();
    // One engine goes through all three scenes in turn, so the player is looked up again on each
    // pass. The level goes through OpenLevel because it also needs the manager's selections.
    for (const char* scene : {"MainMenu", "New Scene", "Race"}) {
        if (std::string(scene) == "New Scene")
            OpenLevel();
        else
            Open(scene);
        _audioClips* fx = _audioClips::Instance.get();
        ASSERT_NE(fx, nullptr) << scene;
        // This has to stop the test when it fails, since the lines below index the list with these
        // constants.
        ASSERT_GT(fx->_Clips.size(), static_cast<size_t>(_audioClips::kStar)) << scene;
        EXPECT_EQ(fx->_Clips[_audioClips::kClick], "click") << scene;
        EXPECT_EQ(fx->_Clips[_audioClips::kBack], "back") << scene;
        EXPECT_EQ(fx->_Clips[_audioClips::kCoin], "coin") << scene;
        EXPECT_EQ(fx->_Clips[_audioClips::kOpponentFound], "opponent_found") << scene;
        EXPECT_EQ(fx->_Clips[_audioClips::kStar], "star") << scene;
        // These two fields hold positions in _Clips, not clip names, so they are compared with the
        // constants.
        EXPECT_EQ(fx->clickClip, _audioClips::kClick) << scene;
        EXPECT_EQ(fx->backClip, _audioClips::kBack) << scene;
    }
}

}  // namespace
}  // namespace th
