// The sound switches and how they layer, heard through the mixer: the listener pause
// ("SoundToggle"), the master volume ("SoundOn", the drop-down), the channel mutes ("_sound",
// "_music"), and the background loop's level from "Sound_Intensity".
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "audio/SoundControl.h"
#include "audio/VoiceDialogs.h"
#include "audio/_audioClips.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "support/RunGame.h"

namespace th {
namespace {

using test::DiskMixer;
using test::Heard;
using test::SoundTest;

// A level controller with the shipped voice lines on one source, nothing else making sound.
const char* kVoiceScene = R"({"name": "Voice", "objects": [{"name": "Level Controller",
  "components": [{"type": "VoiceDialogs", "_Source": {"ref": "Level Controller/Voice"},
    "_Clips": ["voice00", "voice01", "voice02", "voice03", "voice04", "voice05", "voice06",
               "voice07", "voice08", "voice09", "voice10", "voice11"]}],
  "children": [{"name": "Voice", "components": [{"type": "AudioSource"}]}]}]})";

// Both Hear helpers open a mixer of their own, load their scene, let it sound and return the
// complete output. A test can call them one after the other and judge each recording separately.
class SwitchTest : public SoundTest {
protected:
    void LoadVoiceScene() {
        std::string error;
        ASSERT_TRUE(engine.LoadSceneFromText(kVoiceScene, "voice.json", &error)) << error;
        Frames(1);
        // Looked up after every load, since each load builds a new scene with a new instance.
        voice = VoiceDialogs::Instance.get();
        ASSERT_NE(voice, nullptr);
    }
    // The menu as it opens, its music playing for a moment.
    Heard HearMenu() {
        // Opened before the menu, so that music started while the scene loads already has an
        // output.
        DiskMixer m(engine);
        EXPECT_TRUE(m.ok());
        Open("MainMenu");
        Frames(10);
        // The music isn't waited out to its end as a voice line is. A fixed 120 ms of wall time
        // lets the device write enough to judge.
        DiskMixer::Listen(120);
        Frames(1);
        return m.Close();
    }
    // One voice line played to its end in the voice scene.
    Heard HearLine(int n) {
        DiskMixer m(engine);
        EXPECT_TRUE(m.ok());
        LoadVoiceScene();
        voice->PlayVoiceDialog(n);
        // The scene has a single source, so quiet means the line is over. A paused voice would
        // never finish, and then the cap of 600 frames ends the wait after at least 1.2 s.
        m.FramesUntilQuiet(600);
        return m.Close();
    }
    VoiceDialogs* voice = nullptr;
};

struct SwitchCase {
    const char* name;
    // Mind the direction of the values: 1 in soundToggle means silence, while 1 in the other three
    // means sound.
    int soundToggle, soundOn, sound, music;
    bool menuMusicHeard, voiceLineHeard;
};

class SwitchLayers : public SwitchTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchLayers, EachSwitchSilencesItsLayer) {
    const SwitchCase& c = GetParam();
    // All four are stored before the manager is created, because it applies its switch in the
    // frame that follows.
    Prefs::Get().SetInt("SoundToggle", c.soundToggle);
    Prefs::Get().SetInt("SoundOn", c.soundOn);
    Prefs::Get().SetInt("_sound", c.sound);
    Prefs::Get().SetInt("_music", c.music);
    engine.CreateObject("GameManager")->AddComponent<GameManager>();
    Frames(1);  // app start applies "SoundToggle"
    EXPECT_EQ(HearMenu().Audible(), c.menuMusicHeard);
    EXPECT_EQ(HearLine(5).Audible(), c.voiceLineHeard);
}

// ToggleOffOthersOn shows that the listener pause is enough by itself, and DropDownOff shows the
// same for the master volume. The channel mutes are narrower: MusicOff silences the menu but not
// the voice line, and EffectsOff leaves both to be heard, since voice lines don't run through the
// effects channel.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchLayers,
    ::testing::Values(SwitchCase{"AllOn", 0, 1, 1, 1, true, true},
                      SwitchCase{"ToggleOffOthersOn", 1, 1, 1, 1, false, false},
                      SwitchCase{"ToggleOffOthersOff", 1, 0, 0, 0, false, false},
                      SwitchCase{"DropDownOff", 0, 0, 1, 1, false, false},
                      SwitchCase{"MusicOff", 0, 1, 1, 0, false, true},
                      SwitchCase{"EffectsOff", 0, 1, 0, 1, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitchTest, DropDownOffSurvivesARestart) {
    test::TempDir dir("sound_restart");
    std::string db = dir.str() + "/progress.db";
    Prefs::Install(OpenSqliteStore(db));
    engine.CreateObject("GameManager")->AddComponent<GameManager>();
    Open("MainMenu");
    auto* dd =
        engine.FindPath("Menu Canvas/Panels/Settings/Sound Output")->GetComponent<Dropdown>();
    ASSERT_NE(dd, nullptr);
    // The drop-down counts the other way round from the stored key: entry 0 is on and saves
    // "SoundOn" as 1, entry 1 is off and saves 0.
    EXPECT_EQ(dd->value, 0);
    dd->SetValue(1);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs::Get().GetInt("SoundOn", -1), 0);

    // A new run: the store read back from disk, the listener at its start-up volume.
    Prefs::Install(OpenSqliteStore(db));
    // The listener outlives the scenes, so its volume is put back by hand. The 0 expected below
    // can then only come from applying the stored setting.
    AudioListener::SetVolume(1);
    Heard menu = HearMenu();
    EXPECT_FALSE(menu.Audible());
    // HearMenu loaded the menu again, so the earlier pointer belongs to the replaced scene and the
    // drop-down has to be found anew.
    dd = engine.FindPath("Menu Canvas/Panels/Settings/Sound Output")->GetComponent<Dropdown>();
    EXPECT_EQ(dd->value, 1);
    EXPECT_EQ(AudioListener::volume(), 0.0f);

    dd->SetValue(0);  // and back on
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(Prefs::Get().GetInt("SoundOn", -1), 1);
}

TEST_F(SwitchTest, MenuSwitchesAndSliders) {
    LogCapture log;
    Open("MainMenu");
    _audioClips* fx = _audioClips::Instance.get();
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(fx->AS_Sound && fx->AS_Music);
    EXPECT_TRUE(fx->_isOn);
    EXPECT_TRUE(fx->soundOnMark->activeSelf());

    // Each call flips the state: music was on, so it goes off although 1 is passed. The effects
    // channel has to stay as it was.
    fx->MusicController(1);  // the argument does not matter
    EXPECT_TRUE(fx->AS_Music->mute);
    EXPECT_FALSE(fx->AS_Sound->mute);
    EXPECT_FALSE(fx->musicOnMark->activeSelf());
    EXPECT_EQ(Prefs::Get().GetInt("_music", -1), 0);
    EXPECT_TRUE(log.Contains("Music_ Off"));
    fx->SoundController();
    EXPECT_TRUE(fx->AS_Sound->mute);
    EXPECT_EQ(Prefs::Get().GetInt("_sound", -1), 0);
    EXPECT_TRUE(log.Contains("Sound_ Off"));

    // Sliders run from 0 to 1 and are stored times a hundred: 0.3 is saved as 30, while the
    // source's own volume becomes 0.3.
    fx->volumeSlider->SetValue(0.3f);  // bound to setVolume
    EXPECT_FLOAT_EQ(Prefs::Get().GetFloat("Sound_Intensity", -1), 30.0f);
    EXPECT_FLOAT_EQ(fx->AS_Sound->volume, 0.3f);
    fx->musicSlider->SetValue(0.9f);
    EXPECT_FLOAT_EQ(Prefs::Get().GetFloat("Music_Intensity", -1), 90.0f);
    EXPECT_FLOAT_EQ(fx->AS_Music->volume, 0.9f);

    // The next menu: both switches read back off; the sliders start from the authored volumes.
    Open("MainMenu");
    // Reopening the menu replaced the player, so the states checked below were restored from the
    // saved keys and not carried over in the object.
    fx = _audioClips::Instance.get();
    EXPECT_FALSE(fx->_isOn);
    EXPECT_FALSE(fx->_isOnMusic);
    EXPECT_TRUE(fx->AS_Sound->mute);
    EXPECT_TRUE(fx->AS_Music->mute);
    EXPECT_FALSE(fx->soundOnMark->activeSelf());
    EXPECT_FLOAT_EQ(fx->volumeSlider->value, fx->AS_Sound->volume);
    // The first flip from the restored state must turn the effects on, which shows that the flag
    // and the mute agree after loading.
    fx->SoundController();
    EXPECT_FALSE(fx->AS_Sound->mute);
    EXPECT_TRUE(log.Contains("Sound_ On"));
}

TEST_F(SwitchTest, EveryMenuButtonClicks) {
    Open("MainMenu");
    _audioClips* fx = _audioClips::Instance.get();
    size_t before = fx->_Source->oneShots().size();
    auto* settings = engine.FindPath("Menu Canvas/Panels/Main/Settings Button");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->GetComponent<Button>()->Click());
    ASSERT_EQ(fx->_Source->oneShots().size(), before + 1);
    EXPECT_EQ(fx->_Source->oneShots().back(), "click");
    fx->PlayAudioClip(3);  // an opponent found
    EXPECT_EQ(fx->_Source->oneShots().back(), "opponent_found");
    // The clips are numbered 0 to 4, so 5 is the first number past the end. It and -1 are ignored,
    // leaving just the button's click and the opponent's sound, two more than before.
    fx->PlayAudioClip(5);  // past the list: nothing
    fx->PlayAudioClip(-1);
    EXPECT_EQ(fx->_Source->oneShots().size(), before + 2);
}

struct IntensityCase {
    const char* name;
    // When false the key is left absent and the value in the row is unused. An absent key and a
    // stored 0 give different results.
    bool stored;
    float value;
    float volume;  // of the level music, authored at 0.25
};

class BackgroundLevel : public SoundTest, public ::testing::WithParamInterface<IntensityCase> {};

// The loop's volume is its authored level times the stored value over a hundred, with that factor
// held between 0 and 1. For 50 it is 0.25 * 0.5 = 0.125, 250 stays at 0.25, and -5 gives 0. With
// nothing stored the authored level is kept.
TEST_P(BackgroundLevel, SliderTimesHundredScalesTheLoop) {
    const IntensityCase& c = GetParam();
    // Stored before the level opens, so the value is there when the loop's volume is set.
    if (c.stored) Prefs::Get().SetFloat("Sound_Intensity", c.value);
    engine.CreateObject("GameManager")->AddComponent<GameManager>();
    gm = engine.FindObjectOfType<GameManager>();
    OpenLevel();
    VoiceDialogs* v = VoiceDialogs::Instance.get();
    ASSERT_TRUE(v && v->_BGSound);
    EXPECT_FLOAT_EQ(v->_BGSound->volume, c.volume);
    // Even at volume 0 the loop keeps running; it is turned down, not stopped.
    EXPECT_TRUE(v->_BGSound->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cases, BackgroundLevel,
                         ::testing::Values(IntensityCase{"Absent", false, 0, 0.25f},
                                           IntensityCase{"Zero", true, 0, 0},
                                           IntensityCase{"Half", true, 50, 0.125f},
                                           IntensityCase{"Full", true, 100, 0.25f},
                                           IntensityCase{"AboveFull", true, 250, 0.25f},
                                           IntensityCase{"Negative", true, -5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace th
