// Particle simulation without a window: emission over game time (independent of frame size),
// bursts, lifetimes, one-shot durations, the particle cap, gravity and a frozen clock.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"

namespace th {
namespace {

// Particle systems run inside a real Engine, stepped in fixed frames, and are judged by their
// particle count, playing flag and particle data. Most tests build a stopped system with Make,
// start it with Play, which emits the burst at once, and then move game time on with Run. The last
// test loads a scene instead and relies on the system starting by itself. Each test gets its own
// engine, so no objects carry over.
class RenderParticlesTest : public ::testing::Test {
protected:
    RenderParticlesTest() { RegisterRenderTypes(); }

    // A system on a new object, not playing, set up by `setup` before it is enabled.
    template <class F>
    ParticleSystem* Make(F setup) {
        GameObject* go = engine.CreateObject("Dust");
        // Inactive while it is being set up, so that enabling it below sees the finished settings.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        // Otherwise activation would start it, and the burst would come before the test calls
        // Play.
        ps->playOnAwake = false;
        setup(*ps);
        go->SetActive(true);
        return ps;
    }
    void Run(float seconds, float dt) {
        // Rounds because the float quotient can land just under a whole number, and truncating
        // would lose a frame. 0.25 s at 1/60 gives 15 frames. dt must be above zero.
        int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }

    Engine engine;
};

struct RateCase {
    float rate, seconds, frame;
    int expected;
};

TEST_F(RenderParticlesTest, EmissionFollowsGameTimeWhateverTheFrameSize) {
    // Fractions of a particle must carry over between frames. 10 per second at 1/7 s is 1.43 a
    // frame, so dropping the rest each time would give 7 instead of 10. At the end the fraction is
    // not rounded up: 0.5 per second for 3 s is 1.5 and expects 1.
    const RateCase cases[] = {
        {10, 1, 1.0f / 60, 10}, {10, 1, 1.0f / 30, 10},  {10, 1, 1.0f / 7, 10},
        {25, 2, 1.0f / 60, 50}, {0.5f, 3, 1.0f / 60, 1}, {0, 2, 1.0f / 60, 0},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.rate << "/s for " << c.seconds << " s at dt " << c.frame);
        auto* ps = Make([&](ParticleSystem& p) {
            p.emissionRate = c.rate;
            // Far longer than the longest run, so none die and the count equals the number
            // emitted.
            p.lifetime = 100;
        });
        ps->Play();
        Run(c.seconds, c.frame);
        EXPECT_EQ(ps->particleCount(), c.expected);
        engine.Destroy(ps->gameObject());
        // A frame of zero length after the destroy, which adds no game time between cases.
        engine.Frame(0);
    }
}

TEST_F(RenderParticlesTest, ParticlesDieAtTheEndOfTheirLifetime) {
    auto* ps = Make([](ParticleSystem& p) {
        p.emissionRate = 0;
        p.burstCount = 20;
        p.lifetime = 0.5f;
    });
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 20);
    // 27 frames reach 0.45 s and the next 6 reach 0.55 s, so both checks stay three frames clear
    // of the 0.5 s lifetime and rounding can't tip them.
    Run(0.45f, 1.0f / 60);
    EXPECT_EQ(ps->particleCount(), 20);
    Run(0.1f, 1.0f / 60);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying) << "a looping system keeps playing with nothing alive";
}

TEST_F(RenderParticlesTest, OneShotStopsEmittingAfterItsDurationAndStopLetsParticlesFinish) {
    auto* ps = Make([](ParticleSystem& p) {
        p.loop = false;
        p.duration = 0.5f;
        p.emissionRate = 20;
        p.lifetime = 1;
    });
    ps->Play();
    Run(0.25f, 1.0f / 60);
    EXPECT_TRUE(ps->isPlaying);
    Run(0.5f, 1.0f / 60);
    EXPECT_FALSE(ps->isPlaying);
    // 20 per second for 0.5 s makes 10. Only 0.75 s have passed and particles live for 1 s, so
    // none have died yet.
    EXPECT_EQ(ps->particleCount(), 10) << "exactly rate x duration, then no more";

    ps->loop = true;
    ps->Play();
    Run(0.5f, 1.0f / 60);
    ps->Stop();
    int alive = ps->particleCount();
    EXPECT_GT(alive, 0);
    Run(0.2f, 1.0f / 60);
    EXPECT_LE(ps->particleCount(), alive) << "nothing new after Stop";
    // Together with the 0.2 s above this is 1.3 s after Stop, longer than the 1 s lifetime of even
    // the newest particle.
    Run(1.1f, 1.0f / 60);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderParticlesTest, ZeroTimeScaleFreezesEverything) {
    auto* ps = Make([](ParticleSystem& p) {
        p.emissionRate = 30;
        p.burstCount = 5;
        p.startSpeed = 3;
        p.gravity = 1;
        p.lifetime = 0.3f;
    });
    ps->Play();
    Run(0.2f, 1.0f / 60);
    engine.time().timeScale = 0;
    int count = ps->particleCount();
    Vec3 first = ps->particles().front().position;
    // 2 s is well past the 0.3 s lifetime and would emit 60 more particles, so any leak of
    // unscaled time changes the count.
    Run(2, 1.0f / 60);
    EXPECT_EQ(ps->particleCount(), count);
    EXPECT_EQ(ps->particles().front().position, first);
    engine.time().timeScale = 1;
    Run(0.5f, 1.0f / 60);
    // After 0.5 s the earlier particles have outlived their 0.3 s, and steady emission keeps the
    // list filled, so front() is valid.
    EXPECT_NE(ps->particles().front().position, first);
}

TEST_F(RenderParticlesTest, CapGravityAndDisableClear) {
    auto* ps = Make([](ParticleSystem& p) {
        p.burstCount = 50;
        p.maxParticles = 30;
        p.emissionRate = 100;
        p.startSpeed = 0;
        p.speedRandom = 0;
        p.gravity = 1;
        p.lifetime = 10;
    });
    // Set before Play, because the burst is emitted there and then.
    ps->gameObject()->transform().localPosition = {0, 10, 0};
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 30);
    Run(1, 1.0f / 60);
    // With a lifetime of 10 s nothing dies to make room, so the 100 per second find the system
    // full.
    EXPECT_EQ(ps->particleCount(), 30);
    // Released at rest: after about a second of falling, about 9.8 m/s downwards.
    EXPECT_NEAR(ps->particles().front().velocity.y, -9.81f, 0.3f);
    // Starting at 10, a fall of one second covers about 4.9, which leaves the particle near 5.1.
    EXPECT_LT(ps->particles().front().position.y, 6);
    ps->gameObject()->SetActive(false);
    // Disabling removes live particles at once, whereas Stop lets them finish.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying);
}

TEST_F(RenderParticlesTest, PlaysOnEnableFromASceneFile) {
    std::string error;
    ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [{"name": "Confetti", "components": [
        {"type": "ParticleSystem", "burstCount": 40, "emissionRate": 0, "loop": false,
         "duration": 0.1, "randomColors": true, "squares": true, "spread": 60}]}]})",
                                         "confetti.json", &error))
        << error;
    auto* ps = engine.FindObjectOfType<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->isPlaying);
    // Neither Play nor a frame has run here, so the whole burst comes from loading the scene.
    EXPECT_EQ(ps->particleCount(), 40);
    // Random colours: not all the same.
    const Color c0 = ps->particles().front().color;
    bool differ = false;
    for (const Particle& p : ps->particles())
        differ = differ || !(p.color == c0);
    EXPECT_TRUE(differ);
}

}  // namespace
}  // namespace th
