#pragma once
// Shared set-up for the vehicle tests: a fresh engine with the vehicle types, a wide flat
// ground, the content vehicles loaded through a scene that includes them, and the class-wide
// driving state put back to its defaults around each test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/VehicleTypes.h"

namespace th::test {

class VehicleTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterVehicleTypes();
        ResetDriving();
    }
    void TearDown() override { ResetDriving(); }
    static void ResetDriving() {
        DriveInput::Reset();
        Autopilot::Stop();
        CarController::ResetClassSettings();
    }

    // Loads a scene of a flat ground (top at y = 0, on the Ground layer) plus `extra` objects
    // (JSON object nodes, comma separated).
    void LoadScene(const std::string& extra, const std::string& ground = kFlatGround) {
        std::string err;
        std::string text = R"({"objects": [)" + ground + (extra.empty() ? "" : ", " + extra) + "]}";
        ASSERT_TRUE(engine.LoadSceneFromText(text, "t.json", &err)) << err;
    }
    static constexpr const char* kFlatGround =
        R"({"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
            "components": [{"type": "BoxCollider", "size": [2000, 1, 2000]}]})";
    // A ground plane through the origin tilted `degrees` about X (rising towards +Z for
    // negative angles).
    static std::string TiltedGround(float degrees) {
        float r = degrees * kDeg2Rad;
        return R"({"name": "Ground", "layer": "Ground", "rotation": [)" + std::to_string(degrees) +
               R"(, 0, 0], "position": [0, )" + std::to_string(-0.5f * std::cos(r)) + ", " +
               std::to_string(0.5f * std::sin(r)) +
               R"(], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]})";
    }
    static std::string Include(const std::string& file, Vec3 pos, float heading = 0) {
        return R"({"include": "vehicles/)" + file + R"(", "position": [)" + std::to_string(pos.x) +
               ", " + std::to_string(pos.y) + ", " + std::to_string(pos.z) +
               R"(], "rotation": [0, )" + std::to_string(heading) + ", 0]}";
    }
    // A scene with one content vehicle standing at the origin; returns its controller.
    CarController* LoadCar(const std::string& file, const std::string& extra = "",
                           const std::string& ground = kFlatGround) {
        LoadScene(Include(file, {0, 0.2f, 0}) + (extra.empty() ? "" : ", " + extra), ground);
        auto* car = engine.FindObjectOfType<CarController>();
        EXPECT_NE(car, nullptr);
        return car;
    }

    PhysicsWorld& world() { return PhysicsWorld::For(engine.activeScene()); }
    void Steps(int n) {
        long target = world().stepCount() + n;
        while (world().stepCount() < target)
            engine.Frame(0.02f);
    }
    void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }
    // Runs until `done` holds or `limit` seconds pass; returns the seconds it took (or limit).
    template <class F>
    float Until(F done, float limit) {
        for (int i = 0; i < static_cast<int>(limit / 0.02f); ++i) {
            if (done()) return i * 0.02f;
            Steps(1);
        }
        return limit;
    }

    Engine engine;
};

}  // namespace th::test
