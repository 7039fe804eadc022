// The city intro: set-up, the stop points along the route, the timeline's release and caption
// signals, skip and the start of play; the simple two-point traffic spawner.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "city/CinematicCameraManager.h"
#include "city/CinematicLevelManager.h"
#include "city/StopPoints.h"
#include "city/TrafficController.h"
#include "core/ModeTable.h"
#include "level/LevelFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"

namespace th::test {
namespace {

// Two intro sets and two intro vehicles under the manager; the caption box starts hidden.
const char* kIntro = R"({"objects": [
  {"name": "Environment", "active": false},
  {"name": "Intro", "components": [{"type": "CinematicCameraManager",
     "indicationText": {"ref": "Intro/Caption"}, "LoadingScreen": {"ref": "Intro/Loading"},
     "CinematicWork": {"ref": "Intro/Rig"}, "Environment": {"ref": "Environment"},
     "allVehiclesCutScenes": [{"ref": "Intro/Car 0"}, {"ref": "Intro/Car 1"}],
     "levels": [{"ref": "Intro/Rig/Set 0"}, {"ref": "Intro/Rig/Set 1"}]}],
   "children": [
     {"name": "Caption", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
     {"name": "Loading", "active": false},
     {"name": "Car 0", "active": false, "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "CarController"}, {"type": "AIDriver", "loop": false},
        {"type": "VehicleLights"}],
      "children": [{"name": "Body", "tag": "Player", "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]}]},
     {"name": "Car 1", "active": false, "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "CarController"}, {"type": "AIDriver", "loop": false}]},
     {"name": "Rig", "children": [
       {"name": "Set 0", "active": false, "components": [{"type": "CinematicLevelManager",
          "signalRed": {"ref": "Intro/Rig/Set 0/Red"}, "signalGreen": {"ref": "Intro/Rig/Set 0/Green"},
          "waypoints": {"ref": "Intro/Rig/Set 0/Route"},
          "vehicleTargetCams": [{"ref": "Intro/Rig/Set 0/Chase"}],
          "camAndTarget": [{"virtualCam": {"ref": "Intro/Rig/Set 0/Lamp"}, "vCamTargetVehicle": 0}]}],
        "children": [{"name": "Red"}, {"name": "Green", "active": false},
          {"name": "Route", "children": [{"name": "W0", "position": [0, 0, 50]}, {"name": "W1", "position": [0, 0, 100]}]},
          {"name": "Chase", "components": [{"type": "VirtualCamera"}]},
          {"name": "Lamp", "components": [{"type": "VirtualCamera"}]},
          {"name": "Signal Stop", "components": [{"type": "StopPoints", "Stoptype": 2}]},
          {"name": "Zebra Stop", "components": [{"type": "StopPoints", "Stoptype": 3}]},
          {"name": "Turn", "components": [{"type": "StopPoints", "Stoptype": 0}]},
          {"name": "End", "components": [{"type": "StopPoints", "Stoptype": 4}]}]},
       {"name": "Set 1", "active": false, "components": [{"type": "CinematicLevelManager"}]}]}]}]})";

// Plays the city intro in a small scene and checks how it hands over to the level. StartIntro puts
// the mode, level and vehicle into the game manager, loads the gameplay scene and adds the intro
// objects, after which mgr points at the intro manager. The tests then stand in for the timeline
// and the physics: they call the manager's release, caption and skip methods and pass colliders to
// the stop points themselves. The end point and the skip both lead through the loading screen to
// the start of play three seconds later. The traffic spawner is tested apart from this, in an
// engine of its own.
class IntroTest : public LevelTest {
protected:
    // Starts a city-map level with the intro objects added to the gameplay scene.
    void StartIntro(int mode, int level, int car = 0) {
        // The choice must be in place before LoadScene, because the scene takes it over when it
        // loads; a later change counts for the next scene only.
        gm->CarSelected = car;
        std::ofstream(engine.config().contentDir + "/scenes/intro.json") << kIntro;
        gm->ModeSelected = mode;
        gm->LevelSelected = level;
        std::ofstream(engine.config().contentDir + "/scenes/gameplay.json")
            << GameplaySceneJson(kCounts);
        ASSERT_TRUE(engine.LoadScene("New Scene"));
        // Gives the gameplay scene a frame of its own before the intro joins it. The frame after
        // AddObjectsFromFile does the same for the intro, so the tests find its set-up done.
        Frames(1);
        std::string error;
        ASSERT_TRUE(engine.AddObjectsFromFile("scenes/intro.json", &error)) << error;
        Frames(1);
        mgr = CinematicCameraManager::Instance.get();
        ASSERT_NE(mgr, nullptr);
    }
    // Finds inactive objects too, which the tests need when they check that a set, a car or a
    // panel is hidden.
    GameObject* Obj(const std::string& path) { return engine.FindPath(path); }
    // Looks in Set 0 only, so a test that uses it starts level 0, the level whose set is active.
    StopPoints* Stop(const std::string& name) {
        return Obj("Intro/Rig/Set 0/" + name)->GetComponent<StopPoints>();
    }
    // The collider and the "Player" tag sit on a child of the car, so a stop point has to find its
    // way from the body to the parent that holds the Rigidbody and the controller.
    Collider& CarBody() { return *Obj("Intro/Car 0/Body")->GetComponent<BoxCollider>(); }
    // A stopped vehicle has both a kinematic body, which forces no longer move, and a disabled
    // CarController.
    bool Frozen() {
        GameObject* car = Obj("Intro/Car 0");
        return car->GetComponent<Rigidbody>()->isKinematic &&
               !car->GetComponent<CarController>()->enabled();
    }
    // Filled by StartIntro and good for the scene loaded there; the test that moves on to the next
    // scene makes no use of it afterwards.
    CinematicCameraManager* mgr = nullptr;
};

TEST_F(IntroTest, SetUpPicksTheLevelsSetAndTheChosenVehicleAndGivesItTheRoute) {
    StartIntro(kModeCity, 0, 0);
    EXPECT_TRUE(Obj("Intro/Rig/Set 0")->activeSelf());
    EXPECT_FALSE(Obj("Intro/Rig/Set 1")->activeSelf());
    EXPECT_TRUE(Obj("Intro/Car 0")->activeSelf());
    EXPECT_FALSE(Obj("Intro/Car 1")->activeSelf());
    auto* ai = Obj("Intro/Car 0")->GetComponent<AIDriver>();
    // The intro scene gives the driver no waypoints. These two are the children of the set's
    // Route, handed over in order, so index 1 is W1.
    ASSERT_EQ(ai->waypoints.size(), 2u);
    EXPECT_EQ(ai->waypoints[1]->name, "W1");
    // A camera listed in vehicleTargetCams both follows and looks at the chosen vehicle, while one
    // in camAndTarget is aimed at the vehicle light with the given index, here 0.
    auto* chase = Obj("Intro/Rig/Set 0/Chase")->GetComponent<VirtualCamera>();
    EXPECT_EQ(chase->follow.get(), Obj("Intro/Car 0"));
    EXPECT_EQ(chase->lookAt.get(), Obj("Intro/Car 0"));
    auto* lamp = Obj("Intro/Rig/Set 0/Lamp")->GetComponent<VirtualCamera>();
    EXPECT_EQ(lamp->lookAt.get(), Obj("Intro/Car 0")) << "the first vehicle light sits on the car";
    // Panel 0 belongs to play, so it must stay hidden while the intro runs.
    EXPECT_FALSE(PanelShown(0));
}

// The mode, level and vehicle have one home: the intro, the level scene and the result panel all
// read GameManager::Playing(), which stays on the level being played when the result panel
// chains the choice on to the next one.
TEST_F(IntroTest, TheIntroTheLevelAndTheResultPanelReadWhatIsBeingPlayed) {
    // Level and vehicle are both 1 rather than 0, so a reader that ignored the choice and used the
    // first entry would be noticed.
    StartIntro(kModeCity, 1, 1);
    EXPECT_EQ(GameManager::Playing(), (PlayChoice{kModeCity, 1, 1}));
    EXPECT_EQ(mgr->currentLevel.get(), Obj("Intro/Rig/Set 1"));
    EXPECT_TRUE(Obj("Intro/Rig/Set 1")->activeSelf());
    EXPECT_FALSE(Obj("Intro/Rig/Set 0")->activeSelf());
    EXPECT_EQ(mgr->currentVehicle.get(), Obj("Intro/Car 1"));
    EXPECT_FALSE(Obj("Intro/Car 0")->activeSelf());
    // The display counts levels from 1, so index 1 reads "2".
    EXPECT_EQ(ui().LevelsCount->text, "2");
    // Called directly, without the skip and its three seconds, so the level object is on at once.
    mgr->ActivateGameplay();
    EXPECT_TRUE(Obj("Modes/C/L1")->activeSelf());
    EXPECT_FALSE(Obj("Modes/C/L0")->activeSelf());

    ui().btnNext();
    // From here the two differ: the choice already names level 2, while Playing() stays at 1 until
    // the next scene loads.
    EXPECT_EQ(gm->Choice(), (PlayChoice{kModeCity, 2, 1}));
    EXPECT_EQ(GameManager::Playing(), (PlayChoice{kModeCity, 1, 1}));
    ui().Failed();
    // The report uses the index counted from 0, so "Level 1" here is the level that the display
    // calls 2.
    EXPECT_EQ(Count("analytics: City Mode Level 1 is Failed"), 1) << "the level on screen";

    Seconds(2.2f);  // the next level's scene takes the choice
    EXPECT_EQ(GameManager::Playing(), (PlayChoice{kModeCity, 2, 1}));
    EXPECT_EQ(ui().LevelsCount->text, "3");
}

// Adding the same file again brings in a second manager. It has to give way within a frame,
// leaving Instance on the first.
TEST_F(IntroTest, ASecondManagerDestroysItself) {
    StartIntro(kModeCity, 0);
    std::string error;
    ASSERT_TRUE(engine.AddObjectsFromFile("scenes/intro.json", &error)) << error;
    Frames(1);
    EXPECT_EQ(CinematicCameraManager::Instance.get(), mgr);
    EXPECT_EQ(engine.FindObjectsOfType<CinematicCameraManager>(true).size(), 1u);
}

// The loading screen replaces the camera rig at once, but the intro object itself stays until play
// begins. The checks at 2.9 s and 3.1 s bracket the three seconds.
TEST_F(IntroTest, SkipAtOnceShowsTheLoadingScreenAndStartsPlayThreeSecondsLater) {
    StartIntro(kModeCity, 1, 0);
    mgr->SkipButton();
    EXPECT_TRUE(Obj("Intro/Loading")->activeSelf());
    EXPECT_FALSE(Obj("Intro/Rig")->activeSelf());
    Seconds(2.9f);
    EXPECT_FALSE(Obj("Car")->activeSelf());
    EXPECT_TRUE(Obj("Intro")->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(Obj("Intro")->activeSelf());
    EXPECT_TRUE(Obj("Environment")->activeSelf());
    EXPECT_TRUE(Obj("Modes/C/L1")->activeSelf()) << "city driving starts the level's route";
    EXPECT_TRUE(PanelShown(0));
    ASSERT_TRUE(Obj("Car")->activeSelf());
    // Index 1 spawns at x 10 in this scene; the free drive test expects x 40 for index 4.
    EXPECT_FLOAT_EQ(Obj("Car")->transform().position().x, 10) << "at the level's spawn point";
}

// Free drive borrows only the spawn point from the city level with the same index. Neither its own
// level object nor the city's is switched on, so no route starts.
TEST_F(IntroTest, FreeDriveStartsAtTheCityLevelsSpawnPointWithNoLevelObject) {
    StartIntro(kModeFreeDrive, 4, 0);
    mgr->SkipButton();
    Seconds(3.1f);
    EXPECT_FALSE(Obj("Modes/F/L4")->activeSelf());
    EXPECT_FALSE(Obj("Modes/C/L4")->activeSelf());
    EXPECT_FLOAT_EQ(Obj("Car")->transform().position().x, 40) << "city level 5's spawn point";
}

// The stop has no timer of its own: only AcitivateVehicle lets the car go, and that same call
// swaps the red light for the green one.
TEST_F(IntroTest, ASignalStopHoldsTheVehicleUntilTheReleaseSignal) {
    StartIntro(kModeCity, 0, 0);
    Stop("Signal Stop")->OnTriggerEnter(CarBody());
    EXPECT_TRUE(Frozen());
    EXPECT_FALSE(Obj("Intro/Rig/Set 0/Signal Stop")->activeSelf()) << "fires once";
    // Ten seconds without a release signal, to show that waiting alone does not free the car.
    Seconds(10);
    EXPECT_TRUE(Frozen()) << "stays stopped however long";
    EXPECT_TRUE(Obj("Intro/Rig/Set 0/Red")->activeSelf());

    mgr->AcitivateVehicle();
    EXPECT_FALSE(Frozen());
    EXPECT_FALSE(Obj("Intro/Rig/Set 0/Red")->activeSelf());
    EXPECT_TRUE(Obj("Intro/Rig/Set 0/Green")->activeSelf());
}

// A zebra stop holds the car in the same way but has its own release method, which frees the car
// and leaves the red light on.
TEST_F(IntroTest, AZebraStopIsReleasedWithoutTouchingTheSignal) {
    StartIntro(kModeCity, 0, 0);
    Stop("Zebra Stop")->OnTriggerEnter(CarBody());
    EXPECT_TRUE(Frozen());
    mgr->AcitivateVehicleOnZebraCrossing();
    EXPECT_FALSE(Frozen());
    EXPECT_TRUE(Obj("Intro/Rig/Set 0/Red")->activeSelf());
}

TEST_F(IntroTest, IndicatorPointsSetTheIndicatorAndOtherTagsAreIgnored) {
    StartIntro(kModeCity, 0, 0);
    auto* car = Obj("Intro/Car 0")->GetComponent<CarController>();
    // With another tag on the body, the stop must ignore the collider and leave the car driving.
    // The tag is put back afterwards, or the turn points would ignore it as well.
    Obj("Intro/Car 0/Body")->tag = "Untagged";
    Stop("Signal Stop")->OnTriggerEnter(CarBody());
    EXPECT_FALSE(Frozen());
    Obj("Intro/Car 0/Body")->tag = "Player";
    Stop("Turn")->OnTriggerEnter(CarBody());
    // The indicator states are 2 for left and 1 for right, which is not the order of the stop
    // types.
    EXPECT_EQ(car->indicatorsOn, 2) << "left";
    // The same point is turned into a right one by rewriting its type, which works because the
    // type is read when the trigger fires.
    Stop("Turn")->Stoptype = static_cast<int>(StopPointType::RightIndicator);
    Stop("Turn")->OnTriggerEnter(CarBody());
    EXPECT_EQ(car->indicatorsOn, 1) << "right";
}

// Reaching the end takes the same way into play as the skip: the loading screen, three seconds,
// then the level's car and panel 0. The vehicle is stopped as well.
TEST_F(IntroTest, TheEndPointStopsTheVehicleAndStartsPlayOnce) {
    StartIntro(kModeCity, 0, 0);
    Stop("End")->OnTriggerEnter(CarBody());
    Stop("End")->OnTriggerEnter(CarBody());  // a second collider of the same car
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(Obj("Intro/Loading")->activeSelf());
    Seconds(3.1f);
    EXPECT_TRUE(Obj("Car")->activeSelf());
    EXPECT_TRUE(PanelShown(0));
    EXPECT_FALSE(Obj("Intro")->activeSelf());
}

// The display and the engine button start hidden, and the city controller is added before the skip
// so that it exists when play begins. The start of play has to switch on both.
TEST_F(IntroTest, TheStartOfPlayShowsTheCityDisplayOfTheCityController) {
    StartIntro(kModeCity, 0, 0);
    std::ofstream(engine.config().contentDir + "/scenes/city.json") << R"({"objects": [
      {"name": "City UI", "active": false}, {"name": "Start Engine", "active": false},
      {"name": "City", "components": [{"type": "CityHandler", "gameplayUI": {"ref": "City UI"},
        "startEngineUI": {"ref": "Start Engine"}}]}]})";
    std::string error;
    ASSERT_TRUE(engine.AddObjectsFromFile("scenes/city.json", &error)) << error;
    Frames(1);
    mgr->SkipButton();
    Seconds(3.1f);
    EXPECT_TRUE(Obj("City UI")->activeSelf());
    EXPECT_TRUE(Obj("Start Engine")->activeSelf());
}

// Each caption flips the box between shown and hidden and also sets the text. From hidden, the
// first call shows it and the second hides it again, though the new text is still written.
TEST_F(IntroTest, TwoCaptionsInARowLeaveTheBoxAsItWasWithTheSecondText) {
    StartIntro(kModeCity, 0, 0);
    GameObject* box = Obj("Intro/Caption");
    mgr->SetText("Indicate left");
    EXPECT_TRUE(box->activeSelf());
    mgr->SetText("Stop at the red light");
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(Obj("Intro/Caption/Text")->GetComponent<Text>()->text, "Stop at the red light");
}

// Two spawn points 50 apart share one Van template. The renderer sits on the child, and the
// template has no driver, so the copies stay where they appear.
const char* kSpawner = R"({"templates": {"Van": {"name": "Van", "children": [{"name": "Body",
      "components": [{"type": "MeshRenderer"}]}]}},
  "objects": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [50, 0, 0], "rotation": [0, 180, 0]},
    {"name": "Traffic"},
    {"name": "Spawner", "components": [{"type": "TrafficController", "spawnPoint": [{"ref": "A"}, {"ref": "B"}],
      "vehicles": [{"template": "Van"}, {"template": "Van"}], "trafficParent": {"ref": "Traffic"}}]}]})";

TEST(TrafficControllerTest, SpawnsTwoColouredCopiesEveryEightOrNineSeconds) {
    RegisterAllTypes();
    Engine engine;
    std::string error;
    ASSERT_TRUE(engine.LoadSceneFromText(kSpawner, "spawner.json", &error)) << error;
    // The first frame already spawns a pair, one van at each point, without waiting for an
    // interval.
    engine.Frame(1.0f / 60);
    auto* tc = engine.Find("Spawner")->GetComponent<TrafficController>();
    GameObject* parent = engine.Find("Traffic");
    EXPECT_EQ(parent->children().size(), 2u) << "one pair at once";
    std::set<int> intervals;
    // randomTime is the wait, in seconds, until the next pair; it is drawn again at each spawn.
    int last = tc->randomTime;
    intervals.insert(last);
    double lastSpawn = 0;
    size_t pairs = 1;
    for (int f = 0; f < 60 * 400; ++f) {
        engine.Frame(1.0f / 60);
        // Spawned vans stay under the parent, so half the number of children is the number of
        // pairs so far.
        if (parent->children().size() / 2 > pairs) {
            pairs = parent->children().size() / 2;
            double now = engine.time().time;
            double gapSeconds = now - lastSpawn;
            // The gap is compared with the wait drawn at the spawn before. Reading randomTime
            // first would compare it with the wait that has only just begun. The tolerance of 0.05
            // s is three frames.
            EXPECT_NEAR(gapSeconds, static_cast<double>(last), 0.05);
            lastSpawn = now;
            last = tc->randomTime;
            intervals.insert(last);
        }
    }
    // Both values have to turn up during the run, and no other may.
    EXPECT_EQ(intervals, (std::set<int>{8, 9})) << "never 10";
    // Even if all waits were 9 s, 400 s would hold 44 more pairs after the first, so 40 leaves
    // some room.
    EXPECT_GT(pairs, 40u);
    for (auto& car : parent->children()) {
        Color c = car->children()[0]->GetComponent<MeshRenderer>()->material.color;
        // In HSV terms the largest channel is the brightness and a smallest channel of 0 means
        // full saturation: (0.7, 0.2, 0) would pass, (0.7, 0.2, 0.1) would not.
        float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        EXPECT_GE(hi, 0.5f - 1e-5f);
        EXPECT_LE(hi, 1.0f + 1e-5f);
        EXPECT_NEAR(lo, 0, 1e-5f) << "full saturation";
        EXPECT_FLOAT_EQ(c.a, 1);
    }
    // The second van of the first pair stands at B, so the points are used in list order.
    EXPECT_NEAR(parent->children()[1]->transform().position().x, 50, 1e-4f);
}

}  // namespace
}  // namespace th::test
