// The effects in the real gameplay scene: the mini-map camera follows the vehicle being driven
// in every mode once a level starts, and on an off-road level driven by the autopilot the
// animals are scared off and run, the monkey jumps on and rides along, the wheels paint ruts in
// the mud and the skid trails follow the rear tyres.
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/Wiring.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "core/PlayerData.h"
#include "level/LevelAutopilot.h"
#include "level/LevelServices.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "level/miniCameraScript.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/render/TrailRenderer.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/DriveInput.h"
#include "props/AnimalMovement.h"
#include "props/WheelTracks.h"

namespace th {
namespace {

// Runs whole gameplay levels inside the test by stepping the engine a frame at a time and reading
// the state of the scene's objects. The fixture wires the game, clears shared static state and
// creates a GameManager; a test then sets its selection through Load, which opens the scene and
// waits for the UI. One test repeats this for seven modes on the same engine and GameManager. The
// other loads a single level, lets the autopilot drive and gathers peaks and latched flags every
// frame, judging them after the drive ends.
class LevelEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes();
        WireGame();
        Prefs::Install(nullptr);
        LevelServices::Reset();
        DriveInput::Reset();
        gm_ = engine_.CreateObject("GameManager")->AddComponent<GameManager>();
    }
    void TearDown() override { Prefs::Install(nullptr); }

    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            engine_.Frame(1.0f / 60.0f);
    }
    // The selection is written before LoadScene, so the new scene's first frames already see it.
    // The assertion only returns from this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Load(int mode, int level, int car) {
        gm_->ModeSelected = mode;
        gm_->LevelSelected = level;
        gm_->CarSelected = car;
        engine_.LoadScene("New Scene");
        Frames(2);
        ASSERT_TRUE(UIManager::instance);
    }
    GameObject* Car() { return NewSceneHandler::instance->ChosenCar(); }

    static EngineConfig Config() {
        EngineConfig cfg;
        cfg.buildList = {{"Splash", "scenes/splash.json"},
                         {"MainMenu", "scenes/menu.json"},
                         {"New Scene", "scenes/gameplay.json"}};
        return cfg;
    }

    // Config is static, so it can be called here while the fixture is still being built.
    Engine engine_{Config()};
    GameManager* gm_ = nullptr;
};

TEST_F(LevelEffectsTest, TheMiniMapFollowsTheVehicleBeingDrivenInEveryMode) {
    for (int mode : {kModeParking, kModeCity, kModeOffRoad, kModeTrolly, kModeTimeParking,
                     kModeUrbanParking, kModeFreeDrive}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        // Each mode starts from newly installed prefs, so nothing stored by the previous pass can
        // satisfy the checks.
        Prefs::Install(nullptr);
        // Deliberately differs from the car 3 loaded next: if the level kept the stored choice,
        // MapVehicle would give 1.
        PlayerData::SetChosenVehicle(1);  // what the garage stored last
        ASSERT_NO_FATAL_FAILURE(Load(mode, 1, 3));
        Frames(30);
        EXPECT_EQ(PlayerData::MapVehicle(), 3);
        auto* cam = engine_.FindObjectOfType<miniCameraScript>();
        ASSERT_NE(cam, nullptr);
        GameObject* car = NewSceneHandler::instance->Cars[3].get();
        ASSERT_NE(car, nullptr);
        EXPECT_NEAR(cam->transform().position().x, car->transform().position().x, 1e-3);
        EXPECT_NEAR(cam->transform().position().z, car->transform().position().z, 1e-3);
    }
}

TEST_F(LevelEffectsTest, OffroadAnimalsRunFromTheVehicleTheMonkeyRidesAndTheMudTakesRuts) {
    // Off-road level 3: a deer, a boar that waits until it is passed, mud with a monkey over it.
    ASSERT_NO_FATAL_FAILURE(Load(kModeOffRoad, 2, 0));
    Frames(5 * 60 + 10);
    std::string why;
    ASSERT_TRUE(LevelAutopilot::Start(&why)) << why;
    auto animals = engine_.FindObjectsOfType<AnimalMovement>();
    // Must be exactly two, since the loop below indexes the two-element arrays by animals.size().
    ASSERT_EQ(animals.size(), 2u);
    GameObject* monkey = engine_.Find("Monkey");
    ASSERT_NE(monkey, nullptr);
    auto* tracks = engine_.FindObjectOfType<WheelTracks>();
    ASSERT_NE(tracks, nullptr);
    ASSERT_TRUE(tracks->splatMap);
    auto* trail = Car()->GetComponentInChildren<TrailRenderer>();
    ASSERT_NE(trail, nullptr);

    std::vector<Vec3> starts;
    for (AnimalMovement* a : animals)
        starts.push_back(a->transform().position());
    bool scared[2] = {false, false};
    // The peak is kept because an animal that has run back would show little distance at the end.
    float farthest[2] = {0, 0};
    bool riding = false;
    float rideOffset = -1, rideDrift = 0;
    UIManager& ui = *UIManager::instance.get();
    // Gives up after 5400 frames, 90 s of game time, so a level that is never won fails below
    // instead of hanging.
    for (int f = 0; f < 90 * 60 && !ui.PanelAt(2)->activeSelf(); ++f) {
        Frames(1);
        for (size_t k = 0; k < animals.size(); ++k) {
            // Latched: one frame with the parameter set is enough, even if it is cleared later.
            scared[k] = scared[k] ||
                        animals[k]->gameObject()->GetComponent<Animator>()->GetBool("isScared");
            farthest[k] = std::max(farthest[k],
                                   Vec3::Distance(animals[k]->transform().position(), starts[k]));
        }
        // The parent is checked first because the monkey may have none. Once riding is set this
        // block is skipped, so the offset is taken only once.
        if (!riding && monkey->parent() && Car()->transform().Find("Body") &&
            monkey->transform().parent() == Car()->transform().Find("Body")) {
            riding = true;
            rideOffset =
                Vec3::Distance(monkey->transform().position(), Car()->transform().position());
        }
        // Keeps the largest departure from the first offset: 1.500 m at the jump and 1.496 m later
        // gives 0.004, within the 0.01 limit.
        if (riding)
            rideDrift =
                std::max(rideDrift, std::fabs(Vec3::Distance(monkey->transform().position(),
                                                             Car()->transform().position()) -
                                              rideOffset));
    }
    EXPECT_TRUE(ui.PanelAt(2)->activeSelf()) << "the level is still won";
    for (size_t k = 0; k < animals.size(); ++k) {
        SCOPED_TRACE(animals[k]->gameObject()->name);
        EXPECT_TRUE(scared[k]);
        // Unlike the latched flag above, this reads the component as it stands when the drive
        // ends.
        EXPECT_TRUE(animals[k]->isScared) << "running";
        // It runs out to twice its distance from the level's start, and back (see the
        // generator's animal()).
        EXPECT_GT(farthest[k], 10);
    }
    // Needed beside the drift check, which would pass at its initial 0 if the monkey never got on.
    EXPECT_TRUE(riding) << "the monkey jumped on";
    EXPECT_LT(rideDrift, 0.01f) << "and rode along";
    EXPECT_TRUE(monkey->GetComponent<Animator>()->GetBool("isJump"));
    EXPECT_GT(tracks->splatMap->stamps(), 30) << "ruts in the mud";
    EXPECT_GT(trail->points().size(), 20) << "the skid trail follows the tyre";
}

}  // namespace
}  // namespace th
