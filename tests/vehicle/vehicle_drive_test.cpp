// Driving the content vehicles with real physics: they stand on their wheels, pull away, brake,
// turn, climb, park without creeping; the gearbox, neutral, kinematic cars and repeatability.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/VehicleInfo.h"
#include "vehicle/VehicleFixture.h"

namespace th {
namespace {

using test::VehicleTest;

// Traffic and opponent cars come with an AI driver; the tests drive them like the player's.
void TakeTheWheel(CarController& car) {
    // Both steps are needed: an enabled AI driver would go on working the pedals, and without
    // player control the car would not follow DriveInput. Cars without an AI driver skip the
    // first.
    if (auto* ai = car.gameObject()->GetComponent<AIDriver>()) ai->SetEnabled(false);
    car.playerControlled = true;
}

// The parameter is the file name of a vehicle; each test of this suite runs once per file.
class VehicleContentTest : public VehicleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(VehicleContentTest, StandsPullsAwayToFiftyAndBrakesToAStop) {
    CarController* car = LoadCar(GetParam());
    ASSERT_NE(car, nullptr);
    TakeTheWheel(*car);
    Rigidbody* rb = car->gameObject()->GetComponent<Rigidbody>();
    // The car is placed 0.2 m above the ground, so it needs time to drop and for its springs to
    // settle.
    Seconds(3);
    // On all four wheels, level and still.
    ASSERT_EQ(car->wheels().size(), 4u);
    for (auto* w : car->wheels())
        EXPECT_TRUE(w->isGrounded);
    // The up vector's y is the cosine of the tilt: 0.999 is about 2.6 degrees here, and the 0.99
    // after the run allows about 8.
    EXPECT_GT(car->transform().up().y, 0.999f);
    EXPECT_LT(rb->velocity().Length(), 0.05f);

    DriveInput::SetDrive(1, 0);
    // If 50 km/h is never reached this returns 20, which fails the upper bound below.
    float t50 = Until([&] { return car->speed >= 50; }, 20);
    EXPECT_GE(t50, 3.0f) << GetParam();
    EXPECT_LE(t50, 12.0f) << GetParam();
    // Straight ahead, still level.
    EXPECT_NEAR(car->transform().position().x, 0, 0.5f);
    EXPECT_GT(car->transform().up().y, 0.99f);

    DriveInput::SetDrive(-1, 0);
    float z = car->transform().position().z;
    // The wait ends just above standstill because a brake held on a standing car puts the
    // automatic gearbox into reverse.
    float tStop = Until([&] { return car->speed < 0.5f; }, 10);
    float distance = car->transform().position().z - z;
    EXPECT_LT(tStop, 4.0f) << GetParam();
    // 50 km/h is 13.9 m/s, so the two bounds correspond to an average deceleration between about
    // 12 m/s² at 8 m and 3.2 m/s² at 30 m.
    EXPECT_GT(distance, 8.0f);   // no wall-like stop from 50 km/h
    EXPECT_LT(distance, 30.0f);  // but a firm one
}

INSTANTIATE_TEST_SUITE_P(Vehicle, VehicleContentTest,
                         ::testing::Values("pickup.json", "compact_suv.json", "expedition.json",
                                           "rally_hatch.json", "traffic_sedan.json",
                                           "rival_truck.json"));

// The instantiation above covers the whole suite, so this test runs over the same files although
// it stands below it.
TEST_P(VehicleContentTest, ContentIsAPlausibleVehicle) {
    CarController* car = LoadCar(GetParam());
    ASSERT_NE(car, nullptr);
    Steps(1);
    auto* info = car->gameObject()->GetComponent<VehicleInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->displayName.empty());
    float mass = car->gameObject()->GetComponent<Rigidbody>()->mass;
    // The mass limits apply to vehicles with this role only; the others may weigh more or less.
    if (info->role == "garage") {
        EXPECT_GE(mass, 1600);
        EXPECT_LE(mass, 2200);
    }
    EXPECT_GT(car->wheelbase(), 2.3f);
    EXPECT_LT(car->wheelbase(), 3.4f);
    // This is the track width only while the first two wheels are a pair on one axle, so it
    // depends on the order of wheels(). Which side comes first does not matter.
    float track = std::fabs(car->wheels()[0]->transform().localPosition.x -
                            car->wheels()[1]->transform().localPosition.x);
    EXPECT_GT(track, 1.4f);
    EXPECT_LT(track, 1.8f);
    EXPECT_GE(car->gearRatios.size(), 5u);
    EXPECT_GT(car->maxspeed, 140);
}

class VehicleDriveTest : public VehicleTest {
protected:
    CarController* car = nullptr;
    Rigidbody* rb = nullptr;
    // Leaves the car loaded, under player control and settled for two seconds, with rb ready for
    // the tests that read or change the body.
    void Drive(const std::string& file = "pickup.json") {
        car = LoadCar(file);
        ASSERT_NE(car, nullptr);
        TakeTheWheel(*car);
        rb = car->gameObject()->GetComponent<Rigidbody>();
        Seconds(2);
    }
    // Holds a speed with the throttle while steering as asked, for `seconds`.
    void Cruise(float kmh, float steer, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            // The throttle grows by 0.2 for each km/h that is missing and is cut to 0 to 1. At a
            // target of 20, a standing car gets full throttle, 18 km/h gives 0.4, and anything
            // from 20 up gives 0. It never asks for the brake, so too high a speed only falls by
            // itself.
            DriveInput::SetDrive(Clamp((kmh - car->speed) * 0.2f, 0, 1), steer);
            Steps(1);
        }
    }
};

TEST_F(VehicleDriveTest, TurnsRightAndLeftOnATightCircleAtLowSpeed) {
    Drive();
    // Four seconds straight ahead bring the car up to speed, so the turn is not measured while it
    // is still pulling away.
    Cruise(20, 0, 4);
    float before = car->transform().heading();
    Cruise(20, 1, 3);
    // The difference is wrapped into one full circle, so passing north does no harm: from 350 to
    // 80 degrees is -270, which wraps to 90. The upper bound also catches a turn the wrong way,
    // since 90 degrees to the left would read as 270.
    float turned = Repeat360(car->transform().heading() - before);
    EXPECT_GT(turned, 60);  // clockwise seen from above: to the right
    EXPECT_LT(turned, 200);
    // Radius from speed over yaw rate: a car-sized circle.
    float radius = rb->velocity().Length() / std::fabs(rb->angularVelocity().y);
    EXPECT_GT(radius, 5);
    EXPECT_LT(radius, 14);
    EXPECT_GT(car->transform().up().y, 0.97f);  // leans a little, does not tip
    before = car->transform().heading();
    Cruise(20, -1, 3);
    // The operands are swapped so that a left turn comes out positive.
    EXPECT_GT(Repeat360(before - car->transform().heading()), 60);
}

TEST_F(VehicleDriveTest, SteeringEasesOffWithSpeed) {
    Drive();
    DriveInput::SetDrive(0, 1);
    Seconds(1);
    WheelCollider* front = car->frontWheels[0].get();
    // At a standstill full steering input gives the full angle, and only the front wheels turn.
    EXPECT_NEAR(front->steerAngle, car->steerAngle, 0.01f);
    EXPECT_EQ(car->rearWheels[0]->steerAngle, 0);
    Cruise(110, 0, 25);
    // The angle depends on speed, so the check below means nothing unless the car really got this
    // fast.
    ASSERT_GT(car->speed, 105);
    // Full throttle keeps the speed up while the wheels turn in. The steering input is the same
    // full 1 as at the standstill, but the angle is now the high-speed one.
    DriveInput::SetDrive(1, 1);
    Steps(10);
    EXPECT_NEAR(front->steerAngle, car->highspeedsteerAngle, 1.5f);
}

TEST_F(VehicleDriveTest, ClimbsATenDegreeRamp) {
    const float deg = 10, len = 40, r = deg * kDeg2Rad;
    // The ramp's top face rises from the ground at z = 15; a plateau continues at the top.
    Vec3 mid{0, len / 2 * std::sin(r) - 0.5f * std::cos(r),
             15 + len / 2 * std::cos(r) + 0.5f * std::sin(r)};
    // mid is the centre of the ramp's box: half way up the slope, then half the 1 m thickness down
    // at right angles to the face. The rise is 40 * sin 10° = 6.95 m and the run 39.39 m, so the
    // ramp ends at z = 54.39. The plateau is 60 m long and centred 30 m further on, at 84.39, so
    // it begins right there.
    float top = len * std::sin(r);
    float plateauZ = 15 + len * std::cos(r) + 30;
    auto num = [](float v) { return std::to_string(v); };
    // A negative angle about X lifts the +Z end, so the ramp rises ahead of the car.
    std::string ramp = R"({"name": "Ramp", "layer": "Ground", "rotation": [)" + num(-deg) +
                       R"(, 0, 0], "position": [)" + num(mid.x) + ", " + num(mid.y) + ", " +
                       num(mid.z) + R"(], "components": [{"type": "BoxCollider", "size": [8, 1, )" +
                       num(len) + "]}]}";
    // The box is 1 m thick, so its centre lies 0.5 below the top and its surface meets the end of
    // the ramp without a step.
    std::string plateau = R"({"name": "Plateau", "layer": "Ground", "position": [0, )" +
                          num(top - 0.5f) + ", " + num(plateauZ) +
                          R"(], "components": [{"type": "BoxCollider", "size": [8, 1, 60]}]})";
    car = LoadCar("pickup.json", ramp + ", " + plateau);
    ASSERT_NE(car, nullptr);
    Seconds(2);
    DriveInput::SetDrive(0.6f, 0);
    // The finish is 10 m past the plateau's near edge, so the whole car has left the ramp when its
    // height is checked.
    float t = Until([&] { return car->transform().position().z > plateauZ - 20; }, 30);
    EXPECT_LT(t, 30.0f);
    EXPECT_NEAR(car->transform().position().y, top, 0.6f);
    EXPECT_GT(car->speed, 10);
    // Driving up again and letting go half way: it slows, stops and the brakes hold it there.
    car->transform().SetPosition({0, 0.5f, 0});
    car->transform().SetRotation(Quat());
    DriveInput::SetDrive(0, 0);
    // The car has just been put back upright at the start; without input it comes to rest before
    // the second climb.
    Seconds(3);
    DriveInput::SetDrive(0.4f, 0);
    // The throttle is let go a quarter of the way up, at about z = 24.85, because the car still
    // rolls on from there.
    Until([&] { return car->transform().position().z > 15 + len / 4 * std::cos(r); }, 30);
    DriveInput::SetDrive(0, 0);
    Until([&] { return car->speed < 0.1f; }, 10);
    Seconds(1);
    Vec3 held = car->transform().position();
    // These two limits make sure that the car stands on the slope itself, not at its foot or on
    // the plateau where holding still would prove nothing. The top is at 6.95, so it must be
    // between 1 and 5.95.
    ASSERT_GT(held.y, 1.0f);
    ASSERT_LT(held.y, top - 1.0f);
    Seconds(10);
    EXPECT_LT(Vec3::Distance(held, car->transform().position()), 0.01f);
}

TEST_F(VehicleDriveTest, CrossesRoughGroundUprightAndOnItsWheels) {
    // 120 m of bumpy height field: waves up to ±0.2 m a few metres long, both ways, rising from
    // the flat ground over the first and last eight metres.
    std::string heights;
    // These must match the columns and rows written into the JSON below. The heights are listed
    // row by row, 41 * 121 = 4961 of them.
    const int cols = 41, rows = 121;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            // The two waves add up to 0.28 at most, so 0.3 + h stays above zero and the field does
            // not dip below the flat ground under it.
            float h =
                0.2f * std::sin(j * 1.3f) * std::cos(i * 0.9f) + 0.08f * std::sin(j * 3.1f + i);
            // Fades the bumps in and out at both ends: row 0 gives 0, row 4 gives 0.5, and row 8
            // gives 1, down to 0 again at row 120.
            float ramp = Clamp01(std::min(j, rows - 1 - j) / 8.0f);
            heights += (heights.empty() ? "" : ", ") + std::to_string(ramp * (0.3f + h));
        }
    std::string field = R"({"name": "Rough", "layer": "Ground", "position": [0, 0, 62],
        "components": [{"type": "HeightFieldCollider", "columns": 41, "rows": 121, "spacing": 1,
                        "heights": [)" +
                        heights + "]}]}";
    car = LoadCar("pickup.json", field);
    ASSERT_NE(car, nullptr);
    Seconds(2);
    DriveInput::SetDrive(0.5f, 0);
    int airborne = 0, steps = 0;
    float lowest = 1;
    // The step limit is 40 seconds and ends the loop if the car gets stuck; the first check below
    // tells the two endings apart.
    while (car->transform().position().z < 115 && steps < 2000) {
        Steps(1);
        ++steps;
        int down = 0;
        for (auto* w : car->wheels())
            down += w->isGrounded;
        // A step counts as airborne only with fewer than two wheels down, so one or two wheels
        // lifting over a bump are accepted.
        airborne += down < 2;
        lowest = std::min(lowest, car->transform().up().y);
    }
    EXPECT_LT(steps, 2000);           // got across
    EXPECT_GT(lowest, 0.9f);          // rocks, never rolls
    EXPECT_LT(airborne, steps / 10);  // the suspension keeps the tyres on the ground
    EXPECT_NEAR(car->transform().position().x, 0, 6.0f);  // nobody steers: the bumps nudge it
}

struct ParkCase {
    const char* name;
    float slope;  // degrees
};

// The slope goes to TiltedGround, where a negative angle rises towards +Z. The car faces +Z, so -8
// is nose up and 8 is nose down.
class VehicleParkTest : public VehicleTest, public ::testing::WithParamInterface<ParkCase> {};

TEST_P(VehicleParkTest, ParkedCarNeitherCreepsNorJitters) {
    CarController* car = LoadCar("pickup.json", "", TiltedGround(GetParam().slope));
    ASSERT_NE(car, nullptr);
    Seconds(3);
    Vec3 p = car->transform().position();
    Quat q = car->transform().rotation();
    float biggest = 0;
    for (int i = 0; i < 500; ++i) {
        Steps(1);
        // The distance is taken from the starting place at each step, not from the step before.
        // Slow creep therefore adds up, and a jerk that returns to the same spot is seen too.
        biggest = std::max(biggest, Vec3::Distance(p, car->transform().position()));
    }
    EXPECT_LT(biggest, 0.01f);  // over 10 s, at any moment
    Quat now = car->transform().rotation();
    // For unit quaternions this is the cosine of half the angle between them, so 0.99999 allows
    // about half a degree. The absolute value is needed because q and -q are the same rotation.
    float dot = std::fabs(q.x * now.x + q.y * now.y + q.z * now.z + q.w * now.w);
    EXPECT_GT(dot, 0.99999f);
    for (auto* w : car->wheels())
        EXPECT_TRUE(w->isGrounded);
}

INSTANTIATE_TEST_SUITE_P(Vehicle, VehicleParkTest,
                         ::testing::Values(ParkCase{"flat", 0}, ParkCase{"uphill", -8},
                                           ParkCase{"downhill", 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleDriveTest, KinematicCarStaysPutWhateverTheThrottle) {
    Drive();
    rb->isKinematic = true;
    Vec3 p = car->transform().position();
    DriveInput::SetDrive(1, 0.5f);
    Seconds(5);
    // Exact equality is intended: a kinematic body is not moved by forces, so not even rounding
    // may shift it.
    EXPECT_EQ(car->transform().position(), p);
    EXPECT_LT(car->speed, 0.01f);
    // The throttle is still held from before, so the car must drive off as soon as forces act on
    // it again.
    rb->isKinematic = false;
    Seconds(3);
    EXPECT_GT(car->speed, 10);
}

TEST_F(VehicleDriveTest, NeutralRevsTheEngineWithoutDrivingTheWheels) {
    Drive();
    car->NGear = true;
    DriveInput::SetDrive(1, 0);
    Seconds(2);
    EXPECT_GT(car->engineRPM, 0.8f * car->maxEngineRPM);
    EXPECT_LT(car->speed, 0.5f);
    // The torque must be exactly zero; the low speed alone could also come from a weak drive.
    for (auto* w : car->wheels())
        EXPECT_EQ(w->motorTorque, 0);
    DriveInput::SetDrive(0, 0);
    Seconds(2);
    EXPECT_NEAR(car->engineRPM, car->minEngineRPM, 50);
    // Back in gear, the same throttle drives the car.
    car->NGear = false;
    DriveInput::SetDrive(1, 0);
    Seconds(2);
    EXPECT_GT(car->speed, 10);
}

TEST_F(VehicleDriveTest, GearUpDuringTheShiftDoesNothingAndTheHookSeesTheGearLeft) {
    Drive();
    // This setting belongs to the class, not to one car, and the fixture puts it back after the
    // test. With it off, only the calls below change gear.
    CarController::automaticGear = false;
    std::vector<int> left;
    car->onGearShiftUp.AddListener([&](int g) { left.push_back(g); });
    ASSERT_EQ(car->currentGear, 0);
    car->GearShiftUp();
    // Gears count from 0. The new gear is shown at once, while isShifting stays true until the
    // delay has passed; the hook gets the gear that was left, here 0.
    EXPECT_EQ(car->currentGear, 1);
    EXPECT_TRUE(car->isShifting());
    car->GearShiftUp();  // still shifting
    EXPECT_EQ(car->currentGear, 1);
    EXPECT_EQ(left, std::vector<int>{0});
    // The extra 0.05 s is a few physics steps of margin, so the shift is over when the next one is
    // asked for.
    Seconds(car->gearShiftingDelay + 0.05f);
    EXPECT_FALSE(car->isShifting());
    car->GearShiftUp();
    EXPECT_EQ(car->currentGear, 2);
    EXPECT_EQ(left, (std::vector<int>{0, 1}));
    // The race's hooks do nothing until something listens.
    car->PerfectShift();
    car->Late_EarlyShift();
    int perfect = 0;
    car->onPerfectShift.AddListener([&] { ++perfect; });
    car->PerfectShift();
    EXPECT_EQ(perfect, 1);
}

TEST_F(VehicleDriveTest, AutomaticGearboxShiftsUpInOrderAndBackDown) {
    Drive();
    std::vector<int> left;
    car->onGearShiftUp.AddListener([&](int g) { left.push_back(g); });
    DriveInput::SetDrive(1, 0);
    Seconds(25);
    ASSERT_GE(left.size(), 3u);
    // Each entry is the gear that was left, so a steady run gives 0, 1, 2 and so on. A gearbox
    // that dropped back and shifted up again would repeat a gear and break the order.
    for (size_t i = 0; i < left.size(); ++i)
        EXPECT_EQ(left[i], static_cast<int>(i));
    // Leaving 0, 1 and 2 makes three entries and ends in gear 3, so the count equals the current
    // gear as long as there was no downshift.
    EXPECT_EQ(car->currentGear, static_cast<int>(left.size()));
    EXPECT_LT(car->rawEngineRPM, car->maxEngineRPM * 1.01f);
    DriveInput::SetDrive(-1, 0);
    // Braking ends at 15 km/h, well before the standstill where a held brake would select reverse.
    Until([&] { return car->speed < 15; }, 20);
    EXPECT_LE(car->currentGear, 1);
}

TEST_F(VehicleDriveTest, ReversesFromAStandstill) {
    Drive();
    DriveInput::SetDrive(-1, 0);  // automatic: held brake at a standstill goes into reverse
    Seconds(3);
    EXPECT_EQ(car->currentGear, -1);
    EXPECT_LT(car->forwardSpeed(), -5);
    DriveInput::SetDrive(1, 0);  // brakes, then forward again
    // The four seconds cover two phases: forward input first brakes the car while it rolls back,
    // then it pulls away in a forward gear.
    Seconds(4);
    EXPECT_GE(car->currentGear, 0);
    EXPECT_GT(car->forwardSpeed(), 2);
    // By hand: stopped in first, shift down into reverse.
    DriveInput::SetDrive(-1, 0);
    Until([&] { return car->speed < 0.5f; }, 10);
    // The brake is released once the car stands, before the automatic can go into reverse, so the
    // manual part starts from a known state.
    DriveInput::SetDrive(0, 0);
    Seconds(1);
    CarController::automaticGear = false;
    car->currentGear = 0;
    car->GearShiftDown();
    car->GearShiftDown();  // shifting: ignored
    // Two calls make one step, from 0 to -1, because the second falls into the shift that is still
    // running.
    EXPECT_EQ(car->currentGear, -1);
    Seconds(0.5f);
    // By hand the gear decides the direction, so throttle now drives the car backwards; with the
    // automatic above, the same input meant forward.
    DriveInput::SetDrive(1, 0);
    Seconds(3);
    EXPECT_LT(car->forwardSpeed(), -5);
}

TEST_F(VehicleDriveTest, TopSpeedAndTorqueWrittenAtRunTimeTakeEffect) {
    Drive();
    car->maxspeed = 40;
    DriveInput::SetDrive(1, 0);
    Seconds(12);
    EXPECT_GT(car->speed, 35);
    // The limit may be passed by up to 1 km/h. The lower bound above shows that the car gets close
    // to it and is not just slow.
    EXPECT_LT(car->speed, 41);
    // Less torque, slower to 30 from rest.
    DriveInput::SetDrive(-1, 0);
    Until([&] { return car->speed < 0.5f; }, 10);
    DriveInput::SetDrive(0, 0);
    Seconds(1);
    DriveInput::SetDrive(1, 0);
    // This is the run to compare with. Both runs start from rest with the pedals released for a
    // second and under the same top speed, so only the torque differs.
    float full = Until([&] { return car->speed > 30; }, 20);
    DriveInput::SetDrive(-1, 0);
    Until([&] { return car->speed < 0.5f; }, 10);
    DriveInput::SetDrive(0, 0);
    Seconds(1);
    car->maxEngineTorque /= 2;
    DriveInput::SetDrive(1, 0);
    float half = Until([&] { return car->speed > 30; }, 20);
    // Half the torque would ideally take twice as long; a factor of 1.5 leaves some room.
    EXPECT_GT(half, full * 1.5f);
}

TEST_F(VehicleDriveTest, HandbrakeLocksTheRearAndStopsTheCar) {
    Drive();
    Cruise(40, 0, 8);
    DriveInput::SetDrive(0, 0, true);
    // One step must be enough for the handbrake to reach the rear wheels.
    Steps(1);
    for (auto& w : car->rearWheels)
        EXPECT_GE(w->brakeTorque, car->handbrakeTorque);
    EXPECT_LT(Until([&] { return car->speed < 0.5f; }, 10), 6.0f);
}

TEST_F(VehicleDriveTest, NoEngineOrNoControlMeansNoDrive) {
    Drive();
    car->KillEngine();
    // This throttle stays held to the end of the test, so each change of state below meets the
    // same input.
    DriveInput::SetDrive(1, 0);
    Seconds(3);
    EXPECT_LT(car->speed, 0.5f);
    EXPECT_LT(car->engineRPM, 100);
    EXPECT_EQ(car->engineSoundVolume, 0);
    // The engine runs again before control is taken away, so the two reasons for not driving are
    // tested one at a time.
    car->StartEngine();
    car->canControl = false;
    Seconds(3);
    EXPECT_LT(car->speed, 0.5f);
    car->canControl = true;
    Seconds(3);
    EXPECT_GT(car->speed, 10);
    EXPECT_GT(car->engineSoundPitch, car->minEngineSoundPitch);
}

// A fixed drive on a fresh engine; returns the car's final pose and speed.
std::vector<float> DriveOnce() {
    // Each drive gets its own engine, but the held input and the class settings are shared by the
    // whole process. They are reset so that neither an earlier test nor the first drive affects
    // the result.
    Engine engine;
    RegisterVehicleTypes();
    CarController::ResetClassSettings();
    DriveInput::Reset();
    std::string err;
    EXPECT_TRUE(engine.LoadSceneFromText(
        R"({"objects": [{"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [2000, 1, 2000]}]},
                        {"include": "vehicles/rally_hatch.json", "position": [0, 0.2, 0]},
                        {"name": "Crate", "position": [3, 1, 30], "components": [{"type": "Rigidbody", "mass": 80},
                                                                                {"type": "BoxCollider", "size": [1, 1, 1]}]}]})",
        "t.json", &err))
        << err;
    auto* car = engine.FindObjectOfType<CarController>();
    for (int i = 0; i < 600; ++i) {
        // The ten seconds go through four phases: full throttle straight ahead, steering added
        // after frame 150, throttle down to 0.3 from frame 300, and the handbrake after frame 450.
        // Frames are 1/60 s here, not the 0.02 s that the fixture steps by.
        DriveInput::SetDrive(i < 300 ? 1.0f : 0.3f, i > 150 ? 0.35f : 0.0f, i > 450);
        engine.Frame(1.0f / 60.0f);
    }
    // No fixture clears up after this function, so the held input is dropped here before later
    // tests can see it.
    DriveInput::Reset();
    Vec3 p = car->transform().position();
    Quat q = car->transform().rotation();
    return {p.x, p.y, p.z, q.x, q.y, q.z, q.w, car->speed, car->engineRPM};
}

TEST(VehicleRepeat, SameInputsGiveBitwiseTheSameDrive) {
    std::vector<float> a = DriveOnce();
    std::vector<float> b = DriveOnce();
    ASSERT_EQ(a.size(), b.size());
    // The car starts at the origin, so this is its distance from the start. Two cars that never
    // moved would also match and prove nothing.
    EXPECT_GT(std::hypot(a[0], a[2]), 20);  // it did go somewhere
    // Comparing bytes is stricter than ==, which takes 0 and -0 as equal.
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof(float)), 0) << i;
}

}  // namespace
}  // namespace th
