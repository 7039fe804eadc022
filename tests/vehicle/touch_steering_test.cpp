// The arithmetic of touch driving: the on-screen wheel follows a finger round its centre up to
// the lock and returns when let go; tilt steering calibrates to the holding angle and has a dead
// zone and a sensitivity; touch steering eases with speed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/vehicle/TouchSteering.h"

namespace th {
namespace {

constexpr float kPi = 3.14159265f;

// A point `r` pixels from `c` at `deg` degrees, clockwise on screen from the right (y down).
Vec2 OnCircle(Vec2 c, float r, float deg) {
    float a = deg * kPi / 180;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

struct WheelCase {
    const char* name;
    std::vector<float> path;  // degrees round the centre, the first where the finger goes down
    float angle;
};

TEST(WheelSteeringTest, FollowsTheFingerRoundTheCentreUpToTheLock) {
    const Vec2 c{400, 300};
    const WheelCase cases[] = {
        {"a quarter turn clockwise steers right", {-90, -60, -30, 0}, 90},
        {"anticlockwise steers left", {-90, -120, -150}, -60},
        {"where the finger goes down does not matter", {45, 75}, 30},
        {"past the lock it stops", {-90, -45, 0, 45, 90, 135}, 140},
        {"back from the lock turns back at once", {-90, 0, 90, 180, 90}, 50},
        {"across the left side (the -180/180 seam)", {170, -170, -150}, 40},
    };
    for (const WheelCase& t : cases) {
        SCOPED_TRACE(t.name);
        WheelSteering w;
        w.Grab(c, OnCircle(c, 100, t.path[0]));
        for (size_t k = 1; k < t.path.size(); ++k)
            w.Drag(c, OnCircle(c, 100, t.path[k]));
        EXPECT_NEAR(w.angle(), t.angle, 0.01f);
        EXPECT_NEAR(w.steer(), t.angle / w.lock, 1e-4f);
    }
}

TEST(WheelSteeringTest, AFingerOverTheCentreTurnsNothingAndTheWheelReturnsWhenLetGo) {
    const Vec2 c{0, 0};
    WheelSteering w;
    w.Grab(c, {0, -80});
    w.Drag(c, {80, 0});  // +90
    w.Drag(c, {2, 1});   // too close to the centre to tell
    w.Drag(c, {-80, 0});
    EXPECT_NEAR(w.angle(), 90, 0.01f) << "jumping across the centre is no half turn";
    w.Drag(c, {-80, -80});  // +45 from where it picked up
    EXPECT_NEAR(w.angle(), 135, 0.01f);

    w.Update(1);
    EXPECT_NEAR(w.angle(), 135, 0.01f) << "held, it stays";
    w.Release();
    w.Update(0.1f);
    EXPECT_NEAR(w.angle(), 135 - 0.1f * w.returnSpeed, 0.01f);
    w.Update(1);
    EXPECT_EQ(w.angle(), 0) << "back at the centre and no further";
    w.Drag(c, {0, 80});
    EXPECT_EQ(w.angle(), 0) << "drags after the release turn nothing";
}

// An accelerometer reading of a device turned `deg` degrees clockwise from upright in the
// plane of its screen, leaning back by `lean` degrees.
Vec3 Reading(float deg, float lean = 30) {
    float g = 9.81f, a = deg * kPi / 180, l = lean * kPi / 180;
    float inPlane = g * std::cos(l);
    return {-inPlane * std::sin(a), inPlane * std::cos(a), g * std::sin(l)};
}

TEST(TiltSteeringTest, SteersByTheTurnFromTheHoldingAngle) {
    struct Case {
        const char* name;
        float holding, now, sensitivity, steer;
    };
    const Case cases[] = {
        {"held as calibrated steers straight", 90, 90, 1, 0},
        {"inside the dead zone", 90, 92.5f, 1, 0},
        {"clockwise past it steers right", 90, 90 + 3 + 12.5f, 1, 0.5f},
        {"anticlockwise steers left", 90, 90 - 3 - 12.5f, 1, -0.5f},
        {"full lock and no further", 90, 150, 1, 1},
        {"twice the sensitivity, half the turn", 90, 90 + 3 + 6.25f, 2, 0.5f},
        {"held the other way round", -90, -90 + 3 + 25, 1, 1},
        {"across the seam of the angles", 85, 95, 1, 7.0f / 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiltSteering t;
        t.sensitivity = c.sensitivity;
        t.Feed(Reading(c.holding));
        t.Feed(Reading(c.now));
        EXPECT_NEAR(t.steer(), c.steer, 1e-3f);
    }
}

TEST(TiltSteeringTest, CalibrateTakesTheNextReadingAndAFlatDeviceSteersStraight) {
    TiltSteering t;
    t.Feed(Reading(0));
    t.Feed(Reading(40));
    EXPECT_EQ(t.steer(), 1);
    t.Calibrate();
    EXPECT_FALSE(t.calibrated());
    t.Feed(Reading(40));
    EXPECT_TRUE(t.calibrated());
    EXPECT_EQ(t.steer(), 0) << "the new holding angle";
    t.Feed(Reading(40, 85));
    EXPECT_EQ(t.steer(), 0) << "lying flat tells no turn";
    t.Feed({NAN, 1, 1});
    EXPECT_EQ(t.steer(), 0) << "a broken reading is ignored";
    t.Feed(Reading(10));
    EXPECT_LT(t.steer(), 0) << "and the holding angle outlasts both";
}

TEST(TouchSteerEasingTest, LessLockAtSpeed) {
    TouchSteerEasing e;
    struct Case {
        float speed, scale;
    };
    for (const Case c : {Case{0, 1}, Case{20, 1}, Case{-15, 1}, Case{55, 0.775f}, Case{90, 0.55f},
                         Case{160, 0.55f}, Case{-90, 0.55f}}) {
        SCOPED_TRACE(c.speed);
        EXPECT_NEAR(e.Scale(c.speed), c.scale, 1e-4f);
    }
    EXPECT_NEAR(e.Apply(-1, 90), -0.55f, 1e-4f);
}

}  // namespace
}  // namespace th
