// The car's sounds in a real level: the engine loop's pitch follows the revs all the way to the
// mixed output; tyres, impacts and splashes map what the car feels to what is heard.
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "audio/VoiceDialogs.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSounds.h"

namespace th {
namespace {

using test::DiskMixer;
using test::Heard;
using test::SoundTest;

// Loads a real level, finds the player's car and keeps its VehicleSounds, whose engineSource
// carries the running engine and whose effectsSource plays one-shot impacts and splashes. The
// tests drive the car or call the sound handlers directly, then look at the sources or, for pitch,
// at the recorded mix.
class VehicleSoundTest : public SoundTest {
protected:
    void SetUp() override {
        engine.CreateObject("GameManager")->AddComponent<GameManager>();
        gm = engine.FindObjectOfType<GameManager>();
        OpenLevel();
        Frames(3);  // the car is placed a moment after the level starts
        car = CarController::FindPlayer();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use car,
        // sounds and both sources without checking them again.
        ASSERT_NE(car, nullptr);
        sounds = car->gameObject()->GetComponent<VehicleSounds>();
        ASSERT_NE(sounds, nullptr);
        ASSERT_TRUE(sounds->engineSource && sounds->effectsSource);
    }
    // Everything in the level but the engine kept quiet.
    void OnlyTheEngine() {
        // Muting covers just the sources that exist at this moment, so call it once the level is
        // running and before listening.
        for (AudioSource* s : engine.FindObjectsOfType<AudioSource>())
            if (s != sounds->engineSource.get()) s->mute = true;
    }
    // The engine heard for a moment as it runs now.
    Heard HearEngine() {
        // The order matters: the source is stopped first, then the mixer is made, and the frame
        // after that starts the loop where the recording can catch it.
        sounds->engineSource->Stop();  // the next frame starts it on the new device
        DiskMixer m(engine);
        EXPECT_TRUE(m.ok());
        Frames(1);
        // One voice means that the muting worked and the engine restarted. With a second voice in
        // the mix the crossings would no longer measure the engine alone.
        EXPECT_EQ(m.mixer().voicesPlaying(), 1);
        for (int i = 0; i < 20; ++i)
            Frames(1), DiskMixer::Listen(8);
        return m.Close();
    }
    CarController* car = nullptr;
    VehicleSounds* sounds = nullptr;
};

// Compares two ratios instead of absolute frequencies. Playing a loop at k times the pitch
// multiplies its crossings per second by about k, so the clip's own frequency cancels out and the
// test holds for any engine recording.
TEST_F(VehicleSoundTest, EnginePitchRisesWithTheRevsThroughTheMixer) {
    Frames(5 * 60 + 20);  // the level's start delay
    OnlyTheEngine();
    car->NGear = true;  // revs freely with the throttle
    // With no throttle for 60 frames the revs settle, so the pitch read below still fits the sound
    // recorded after it.
    DriveInput::SetAxes(0, 0, false);
    Frames(60);
    float idlePitch = car->engineSoundPitch;
    float idleRPM = car->engineRPM;
    Heard idle = HearEngine();

    DriveInput::SetAxes(1, 0, false);
    // The frame limit ends the loop even if the revs never reach 90% of the maximum; the assertion
    // after it then decides whether they rose enough to compare.
    for (int i = 0; i < 600 && car->engineRPM < 0.9f * car->maxEngineRPM; ++i)
        Frames(1);
    ASSERT_GT(car->engineRPM, idleRPM * 3);
    float highPitch = car->engineSoundPitch;
    Heard high = HearEngine();
    EXPECT_GT(car->engineSoundVolume, 0.0f);

    // Both recordings must hold sound before the division, as a silent idle has no crossings to
    // divide by.
    ASSERT_TRUE(idle.Audible());
    ASSERT_TRUE(high.Audible());
    double measured = high.CrossingsPerSecond(0.5) / idle.CrossingsPerSecond(0.5);
    double expected = highPitch / idlePitch;
    // Without this, a pitch stuck at one value would pass, since both ratios would be near 1.
    EXPECT_GT(expected, 2.0);
    // The margin is a quarter of the expected ratio: for 3.0, anything from 2.25 to 3.75 passes.
    // It leaves room for revs that move while the mixer listens.
    EXPECT_NEAR(measured, expected, 0.25 * expected)
        << "crossings/s idle " << idle.CrossingsPerSecond(0.5) << " high "
        << high.CrossingsPerSecond(0.5);
}

TEST_F(VehicleSoundTest, EngineOffIsSilentAndParkingSilencesTheCar) {
    Frames(5 * 60 + 20);
    EXPECT_TRUE(sounds->engineSource->isPlaying());
    car->KillEngine();
    Frames(2);
    EXPECT_FALSE(sounds->engineSource->isPlaying());
    car->StartEngine();
    Frames(2);
    EXPECT_TRUE(sounds->engineSource->isPlaying());
    // The engine has just been started again, so the silence that follows comes from the inactive
    // audio object and not from a stopped engine.
    engine.FindPath("Vehicles/Car 0/All Audio Sources")->SetActive(false);
    Frames(2);
    EXPECT_FALSE(sounds->engineSource->isPlaying());
}

// A sideways slip in m/s and the volume it must give.
struct TyreCase {
    float slip, volume;
};

class TyreVolume : public ::testing::TestWithParam<TyreCase> {};

// Needs no level: a bare VehicleSounds with its default settings is enough. Between the two speeds
// the volume is linear, so 4 m/s gives (4 - 2) / (6 - 2) * 0.5 = 0.25.
TEST_P(TyreVolume, FromSlip) {
    VehicleSounds s;  // squeal from 2 m/s, full at 6 m/s, tyreVolume 0.5
    EXPECT_NEAR(s.TyreVolumeFor(GetParam().slip), GetParam().volume, 1e-4);
}

// Covers rest, both ends of the ramp, its middle and a slip far past the top, which stays at 0.5.
// A NaN slip must give silence, not a NaN volume.
INSTANTIATE_TEST_SUITE_P(Cases, TyreVolume,
                         ::testing::Values(TyreCase{0, 0}, TyreCase{2, 0}, TyreCase{4, 0.25f},
                                           TyreCase{6, 0.5f}, TyreCase{30, 0.5f},
                                           TyreCase{std::nanf(""), 0}));

struct ImpactCase {
    const char* name;
    float speed;
    const char* clip;  // null: no sound
    float volume;
};

// Joins the level fixture with a parameter, so a fresh level is loaded for each case.
class Impacts : public VehicleSoundTest, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(Impacts, LouderTheHarderTheHit) {
    const ImpactCase& c = GetParam();
    AudioSource& fx = *sounds->effectsSource.get();
    Collision hit;
    // The velocity runs straight against the contact normal, so the whole speed counts as impact.
    hit.relativeVelocity = {0, 0, -c.speed};
    hit.contacts.push_back({});
    hit.contacts.back().normal = {0, 0, 1};
    // Only sounds added after this point are counted, whatever the source has played before.
    size_t before = fx.oneShots().size();
    sounds->OnCollisionEnter(hit);
    sounds->OnCollisionEnter(hit);  // the same instant: one sound
    if (!c.clip) {
        EXPECT_EQ(fx.oneShots().size(), before);
        return;
    }
    ASSERT_EQ(fx.oneShots().size(), before + 1);
    EXPECT_EQ(fx.oneShots().back(), c.clip);
    // Volume runs from 0.2 at 1.5 m/s to 0.8 at 12 m/s. 6.75 is half way, which gives 0.2 + 0.5 *
    // 0.6 = 0.5, and 40 m/s stays at 0.8.
    EXPECT_NEAR(sounds->ImpactVolumeFor(c.speed), c.volume, 1e-3);
    // A glancing blow counts only its part along the contact normal.
    hit.relativeVelocity = {c.speed, 0, 0};
    // Time passes first, so the silence can't be put down to the rule of one sound per instant.
    // The velocity is now at right angles to the normal, which leaves an impact speed of 0.
    Frames(30);
    sounds->OnCollisionEnter(hit);
    EXPECT_EQ(fx.oneShots().size(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Impacts,
                         ::testing::Values(ImpactCase{"Brush", 1.0f, nullptr, 0},
                                           ImpactCase{"Knock", 1.5f, "impact", 0.2f},
                                           ImpactCase{"Bump", 6.75f, "impact", 0.5f},
                                           ImpactCase{"Crash", 12.0f, "impact_hard", 0.8f},
                                           ImpactCase{"WallAtSpeed", 40.0f, "impact_hard", 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls the trigger handler directly with two colliders that differ in their object's layer. The
// wall goes first and must leave the count unchanged.
TEST_F(VehicleSoundTest, SplashOnlyIntoWater) {
    AudioSource& fx = *sounds->effectsSource.get();
    GameObject* pond = engine.CreateObject("Pond");
    pond->layer = Layers::Water;
    auto* water = pond->AddComponent<BoxCollider>();
    GameObject* wall = engine.CreateObject("Wall");
    auto* solid = wall->AddComponent<BoxCollider>();
    size_t before = fx.oneShots().size();
    sounds->OnTriggerEnter(*solid);
    EXPECT_EQ(fx.oneShots().size(), before);
    sounds->OnTriggerEnter(*water);
    ASSERT_EQ(fx.oneShots().size(), before + 1);
    EXPECT_EQ(fx.oneShots().back(), "splash");
}

}  // namespace
}  // namespace th
