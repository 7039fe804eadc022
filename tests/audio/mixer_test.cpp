// The mixer through SDL's disk driver: a played line lands in the mixed output for as long as
// the clip lasts and nowhere else, muting layers silence it, overlapping one-shots both sound,
// clips are read once, world sources fade with distance, and no device means silence.
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "audio/VoiceDialogs.h"
#include "platform/audio/Attenuation.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace th {
namespace {

using test::DiskMixer;
using test::Heard;
using test::SoundTest;

// Gives each test two plain sources and a camera in a scene that makes no sound by itself, so
// whatever lands in the output was started by the test. The mixer is left to the tests, as some
// need several and one needs none.
class MixerTest : public SoundTest {
protected:
    MixerTest() {
        std::string error;
        // A constructor can't use the ASSERT macros, because they return from the function, hence
        // EXPECT here.
        EXPECT_TRUE(engine.LoadSceneFromText(
            R"({"name": "Mix", "objects": [
                 {"name": "Listener", "components": [{"type": "Camera"}]},
                 {"name": "Speaker", "components": [{"type": "AudioSource"}]},
                 {"name": "Other", "components": [{"type": "AudioSource"}]}]})",
            "mix.json", &error))
            << error;
        speaker = engine.FindPath("Speaker")->GetComponent<AudioSource>();
        other = engine.FindPath("Other")->GetComponent<AudioSource>();
    }
    // First and last sample index (in frames) that are not silent, or {-1, -1}.
    static std::pair<long, long> Span(const Heard& h) {
        // Both stay -1 if no sample differs from zero. Left and right alternate, so halving an
        // index gives its frame: samples 6 and 7 both belong to frame 3.
        long first = -1, last = -1;
        for (size_t i = 0; i < h.samples.size(); ++i)
            if (h.samples[i] != 0) {
                if (first < 0) first = static_cast<long>(i / 2);
                last = static_cast<long>(i / 2);
            }
        return {first, last};
    }
    AudioSource* speaker = nullptr;
    AudioSource* other = nullptr;
};

// Each value sets one layer and leaves the others at their defaults, so a silent result can be put
// down to that layer alone.
enum class Silencer { None, SourceMute, ListenerVolume, ListenerPause, SourceVolume };

struct LineCase {
    const char* name;
    Silencer silencer;
};

class PlayedLine : public MixerTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(PlayedLine, ReachesTheOutputUnlessSilenced) {
    // This makes the mixer the current output, so it comes before the source plays.
    DiskMixer m(engine);
    ASSERT_TRUE(m.ok());
    // The layer is set before the line starts, so not even the first buffer may carry sound.
    switch (GetParam().silencer) {
        case Silencer::None:
            break;
        case Silencer::SourceMute:
            speaker->mute = true;
            break;
        case Silencer::ListenerVolume:
            AudioListener::SetVolume(0);
            break;
        case Silencer::ListenerPause:
            AudioListener::SetPause(true);
            break;
        case Silencer::SourceVolume:
            speaker->volume = 0;
            break;
    }
    Frames(1);
    // Without this lead of silence the line could begin at frame 0, and the check that its first
    // frame lies above 0 would fail.
    DiskMixer::Listen(30);  // some output before the line
    speaker->PlayOneShot("voice05");
    double seconds = m.mixer().ClipSeconds("voice05");
    // Makes sure the clip was really found and has a usable length before the output is measured
    // against it.
    ASSERT_GT(seconds, 0.2);
    // A paused voice doesn't advance, so waiting for quiet would run through all 1200 frames. This
    // branch plays 30 frames, at least 60 ms of wall time, and expects the voice to be still held.
    if (GetParam().silencer == Silencer::ListenerPause) {
        // Paused, the line holds its place: it is still there to be heard after a while.
        for (int i = 0; i < 30; ++i)
            Frames(1), DiskMixer::Listen(2);
        EXPECT_EQ(m.mixer().voicesPlaying(), 1);
    } else {
        m.FramesUntilQuiet(1200);
        // Muted lines and lines at zero volume also run to their end and give their voice back.
        EXPECT_EQ(m.mixer().voicesPlaying(), 0);
    }
    // The file is read only once the device is closed, so everything it wrote is included.
    Heard h = m.Close();
    auto [first, last] = Span(h);
    if (GetParam().silencer != Silencer::None) {
        // Stricter than Audible, which ignores peaks up to 300: one nonzero sample is enough to
        // fail.
        EXPECT_EQ(first, -1) << "a silenced line was heard";
        return;
    }
    ASSERT_GT(first, 0) << "silence comes before the line";
    EXPECT_GT(h.Peak(), 3000);
    // The line sounds for as long as its clip lasts, once: not cut, not looped, not stretched.
    double heard = static_cast<double>(last - first) / AudioMixer::kRate;
    // The tolerance of 0.08 s is 3528 frames at 44.1 kHz, a little over three buffers. It leaves
    // room for silent samples at the ends of the clip.
    EXPECT_NEAR(heard, seconds, 0.08);
    EXPECT_LT(static_cast<size_t>(last) + 1, h.samples.size() / 2) << "silence follows it";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayedLine,
                         ::testing::Values(LineCase{"Heard", Silencer::None},
                                           LineCase{"SourceMuted", Silencer::SourceMute},
                                           LineCase{"MasterVolumeZero", Silencer::ListenerVolume},
                                           LineCase{"ListenerPaused", Silencer::ListenerPause},
                                           LineCase{"SourceVolumeZero", Silencer::SourceVolume}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerTest, TwoLinesInOneFrameBothPlayAndClipsAreReadOnce) {
    DiskMixer m(engine);
    ASSERT_TRUE(m.ok());
    speaker->PlayOneShot("voice05");
    speaker->PlayOneShot("voice08");
    other->PlayOneShot("voice05");
    // Three voices but two clips, since voice05 is shared by both sources. The voices are counted
    // before any frame runs.
    EXPECT_EQ(m.mixer().voicesPlaying(), 3);
    EXPECT_EQ(m.mixer().clipsLoaded(), 2);
    double longest = std::max(m.mixer().ClipSeconds("voice05"), m.mixer().ClipSeconds("voice08"));
    m.FramesUntilQuiet(1200);
    Heard h = m.Close();
    auto [first, last] = Span(h);
    // All three start together, so the sound spans the longest clip. Lines queued one after
    // another would span the sum of their lengths.
    EXPECT_NEAR(static_cast<double>(last - first) / AudioMixer::kRate, longest, 0.08);
}

TEST_F(MixerTest, StopAndDisableEndLoopsAndOneShots) {
    DiskMixer m(engine);
    ASSERT_TRUE(m.ok());
    speaker->clip = "engine_loop";
    speaker->loop = true;
    speaker->Play();
    speaker->PlayOneShot("voice08");
    other->clip = "engine_loop";
    other->loop = true;
    other->Play();
    for (int i = 0; i < 20; ++i)
        Frames(1), DiskMixer::Listen(2);
    // Two loops and the one-shot, which must be long enough to outlast the 20 frames above.
    EXPECT_EQ(m.mixer().voicesPlaying(), 3);  // a loop does not end by itself
    speaker->Stop();
    // Stop ends both the loop and the one-shot of this source, taking the count from 3 to 1, and
    // leaves the other source alone.
    EXPECT_EQ(m.mixer().voicesPlaying(), 1);
    other->gameObject()->SetActive(false);
    // Deactivating the object ends its loop at once, with no frame in between. Destroying it,
    // further down, is given one frame before the count is checked.
    EXPECT_EQ(m.mixer().voicesPlaying(), 0);
    other->gameObject()->SetActive(true);
    other->Play();
    EXPECT_EQ(m.mixer().voicesPlaying(), 1);
    engine.Destroy(other->gameObject());
    Frames(1);
    EXPECT_EQ(m.mixer().voicesPlaying(), 0);
}

TEST_F(MixerTest, UnknownClipsAndBadNamesPlayNothing) {
    DiskMixer m(engine);
    ASSERT_TRUE(m.ok());
    LogCapture log;
    // The second name would lead to an existing clip if it were simply joined to the sounds
    // folder, so its silence shows that names with path parts are refused and not merely missing.
    for (const char* name : {"no_such_clip", "../sounds/voice05", "/etc/passwd", ""})
        speaker->PlayOneShot(name);
    EXPECT_EQ(m.mixer().voicesPlaying(), 0);
    EXPECT_FALSE(m.Close().Audible());
}

TEST_F(MixerTest, WorldSourcesFadeWithDistance) {
    speaker->spatialBlend = 1;
    speaker->minDistance = 2;
    speaker->maxDistance = 40;
    // Each distance gets its own mixer and file, so the peaks don't mix. The source sits to one
    // side, where the nearer ear keeps the full distance gain, and Peak takes the louder channel.
    auto hear = [&](float x) {
        speaker->transform().SetPosition({x, 0, 0});
        DiskMixer m(engine);
        EXPECT_TRUE(m.ok());
        speaker->PlayOneShot("voice05");
        m.FramesUntilQuiet(1200);
        return m.Close().Peak();
    };
    // At 1 the source is inside minDistance and plays at full level, at 8 the gain is 2 / 8 =
    // 0.25, and 45 lies past maxDistance.
    int near = hear(1), mid = hear(8), far = hear(45);
    EXPECT_GT(near, 3000);
    EXPECT_NEAR(static_cast<double>(mid) / near, 0.25, 0.06);  // minDistance / distance
    EXPECT_EQ(far, 0);
}

struct SpatialCase {
    const char* name;
    float blend;
    Vec3 at;
    float left, right;
};

class Spatial : public ::testing::TestWithParam<SpatialCase> {};

TEST_P(Spatial, GainsByDistanceAndSide) {
    const SpatialCase& c = GetParam();
    // The arguments are the blend with minimum and maximum distance, the source's position, the
    // listener at the origin and the listener's right-hand axis.
    SpatialGain g = Attenuate({c.blend, 2, 40}, c.at, {0, 0, 0}, {1, 0, 0});
    EXPECT_NEAR(g.left, c.left, 1e-3);
    EXPECT_NEAR(g.right, c.right, 1e-3);
}

// LeftSide is 4 away, so its gain is 2 / 4 = 0.5, and the ear turned away gets a fifth of that,
// 0.1. InTheFade would get 2 / 36.2 = 0.055, but close to the maximum it is faded to half, 0.0276.
// Flat ignores its distance of 30 because its blend is 0. HalfBlendPastMax mixes half of the flat
// gain 1 with half of the world gain 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Spatial,
    ::testing::Values(SpatialCase{"Flat", 0, {30, 0, 0}, 1, 1},
                      SpatialCase{"AheadNear", 1, {0, 0, 1}, 1, 1},
                      SpatialCase{"AheadTwiceMin", 1, {0, 0, 4}, 0.5f, 0.5f},
                      SpatialCase{"RightSide", 1, {2, 0, 0}, 0.2f, 1},
                      SpatialCase{"LeftSide", 1, {-4, 0, 0}, 0.5f, 0.1f},
                      SpatialCase{"InTheFade", 1, {0, 0, 36.2f}, 0.0276f, 0.0276f},
                      SpatialCase{"PastMax", 1, {0, 0, 41}, 0, 0},
                      SpatialCase{"HalfBlendPastMax", 0.5f, {0, 0, 41}, 0.5f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerTest, WithoutADeviceOneLineAndSilence) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    // Built directly, because DiskMixer would switch the driver back to "disk".
    AudioMixer mixer(std::string(TRAILHEAD_CONTENT_DIR) + "/sounds");
    EXPECT_FALSE(mixer.Open());
    EXPECT_FALSE(mixer.Open());  // asking again says nothing more
    ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("no audio device (", 0), 0u) << log.lines()[0];
    // A voice id of 0 means that nothing was started.
    EXPECT_EQ(mixer.StartVoice(*speaker, "voice05", false, 1), 0u);
    // The sources keep their state all the same.
    speaker->clip = "engine_loop";
    speaker->Play();
    // Whether a source counts as playing is its own state. This mixer was never made the current
    // output, and Play works without one.
    EXPECT_TRUE(speaker->isPlaying());
}

}  // namespace
}  // namespace th
