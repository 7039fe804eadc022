/*
 * Builds a whole city scene as JSON from a few route descriptions and gives tests a fixture to
 * load and step it. A test fills in CityRoute values, CitySceneJson turns them into level nodes
 * and wires the controllers to them by path, and CityTest::Load picks the mode and level, loads
 * the text and starts play. Tests then move the car, run frames and read the display or the
 * recorded traces. References are plain path strings, so a node's name and the places that refer
 * to it must change together.
 */
#pragma once
// A small city scene: the level controller with its panels, the city controller and display,
// one bare player car (a box tagged "Player", no wheels, no gravity) and city levels whose task
// points and checkpoints each test lays out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "city/CityAutopilot.h"
#include "city/CityHandler.h"
#include "city/GamePlayUIHandler.h"
#include "city/LevelIndications.h"
#include "city/SignalChecker.h"
#include "core/GameManager.h"
#include "level/LevelServices.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Trace.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/Prefs.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DriveInput.h"

namespace th::test {

using nlohmann::json;

// What a test may vary in one level. The defaults make a playable one: a single task point 40 m
// ahead of the spawn and one checkpoint that gives no new task.
struct CityRoute {
    Vec3 spawn{0, 0, 0};
    std::vector<Vec3> tasks{{0, 0, 40}};
    // Its length sets the number of checkpoints, and each value tells whether that checkpoint
    // generates a new task.
    std::vector<bool> checkpointNewTask{false};  // one checkpoint per entry
    // Matched to the checkpoints by index. It may be shorter than their list, and entries beyond
    // it are ignored.
    std::vector<Vec3> checkpointAt;              // where they stand (default: off the task line)
    std::vector<Vec3> drive;                     // the autopilot's "Route" points
    // Added as direct children of the level, so they are switched on and off with it.
    json extra = json::array();                  // more objects in the level (checkers)
};

// The form the scenes use to point at another object. It may name a node that comes later in the
// text, as the controller's references to the canvas do.
inline json Ref(const std::string& path) {
    return json{{"ref", path}};
}

// The common shape of a scene object. It takes no position or tag; callers that need one set it on
// the result.
inline json Node(const std::string& name, json components = json::array(),
                 json children = json::array(), bool active = true) {
    // An empty {} passed as an argument becomes a JSON null, not an empty list. Turning it into an
    // array here lets callers write {} for no components or no children.
    if (components.is_null()) components = json::array();
    if (children.is_null()) children = json::array();
    return json{
        {"name", name}, {"active", active}, {"components", components}, {"children", children}};
}

inline json TextNode(const std::string& name) {
    return Node(name, json::array({{{"type", "Text"}}}));
}

// The seat-belt button's and sign's animator: one bool, "isActive".
inline json BeltAnimator() {
    return json{{"type", "Animator"}, {"parameters", json::array({{{"name", "isActive"}}})}};
}

// Builds level k with its spawn, task points, checkpoints and autopilot route. Task points and
// checkpoints are written twice, once as objects and once as references in the component that uses
// them, in the same order.
inline json CityLevelNode(int k, const CityRoute& r) {
    // Must match the place where CitySceneJson hangs this node, or the references made from it
    // below find nothing.
    std::string base = "Modes/City/L" + std::to_string(k);
    json tasks = json::array(), points = json::array();
    for (size_t t = 0; t < r.tasks.size(); ++t) {
        std::string name = "Task" + std::to_string(t);
        points.push_back(
            json{{"name", name}, {"position", {r.tasks[t].x, r.tasks[t].y, r.tasks[t].z}}});
        // The task number wraps to stay within 0 to 10, so a twelfth task gets 0 again. Names and
        // icons count from 0 but the shown text from 1: the first task is Task0, icon0 and "Task
        // 1".
        tasks.push_back({{"task", static_cast<int>(t % 11)},
                         {"point", Ref(base + "/Points/" + name)},
                         {"tasks", "Task " + std::to_string(t + 1)},
                         {"taskIcon", "icon" + std::to_string(t)}});
    }
    json cps = json::array(), cpRefs = json::array();
    for (size_t c = 0; c < r.checkpointNewTask.size(); ++c) {
        std::string name = "CP" + std::to_string(c);
        cps.push_back(Node(
            name,
            json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {8, 3, 2}}},
                         {{"type", "CheckPointsTriggered"},
                          {"isGenerateNewTask", static_cast<bool>(r.checkpointNewTask[c])}}})));
        // Off the task line unless told, so a car placed by a test never drives into one.
        Vec3 at = c < r.checkpointAt.size() ? r.checkpointAt[c] : Vec3{-200, 0, 20.0f * (c + 1)};
        // By default the checkpoints stand in a row 200 m to the side, the first at (-200, 0, 20)
        // and the second at (-200, 0, 40).
        cps.back()["position"] = {at.x, at.y, at.z};
        cpRefs.push_back(Ref(base + "/Checkpoints/" + name));
    }
    json drive = json::array();
    // The points are named F0, F1 and so on, and keep the order of the route.
    for (size_t d = 0; d < r.drive.size(); ++d)
        drive.push_back(json{{"name", "F" + std::to_string(d)},
                             {"position", {r.drive[d].x, r.drive[d].y, r.drive[d].z}}});
    json kids = json::array(
        {json{{"name", "Spawn"}, {"position", {r.spawn.x, r.spawn.y, r.spawn.z}}},
         Node("Points", json::array(), points),
         Node("Checkpoints",
              json::array({{{"type", "CheckPointsHandler"}, {"checkPoints", cpRefs}}}), cps),
         Node("Route", json::array(), drive)});
    for (auto& e : r.extra)
        kids.push_back(e);
    // The level starts inactive, and CityTest::Load switches on the one under test. Its task list
    // sits on the level's own node, where tasks() looks for it.
    return Node("L" + std::to_string(k),
                json::array({{{"type", "LevelIndications"}, {"allTasks", tasks}}}), kids, false);
}

// realCar: the gameplay scene's first car (wheels, engine, "Player" colliders) on a wide
// ground instead of the bare box.
inline std::string CitySceneJson(const std::vector<CityRoute>& routes, bool realCar = false) {
    // The index is the mode number used by GameManager and Load: 1 is the city and 6 the free
    // mode.
    const char* names[7] = {"P", "City", "O", "T", "TP", "U", "Free"};
    json modes = json::array(), modeNodes = json::array();
    for (int m = 0; m < 7; ++m) {
        json levels = json::array(), kids = json::array();
        // Only these two modes get levels, one per route; the others have an empty list, so no
        // level of theirs can be played here.
        int count = m == 1 || m == 6 ? static_cast<int>(routes.size()) : 0;
        for (int k = 0; k < count; ++k) {
            std::string base = std::string("Modes/") + names[m] + "/L" + std::to_string(k);
            levels.push_back({{"LevelHandler", Ref(base)}, {"SpawnPoint", Ref(base + "/Spawn")}});
            // Free mode levels need just a spawn point, which stays at the origin whatever the
            // route says. It carries the same name as the city's, so one reference form serves
            // both.
            kids.push_back(m == 1 ? CityLevelNode(k, routes[static_cast<size_t>(k)])
                                  : Node("L" + std::to_string(k), json::array(),
                                         json::array({json{{"name", "Spawn"}}}), false));
        }
        modes.push_back(
            {{"ModeHandler", Ref(std::string("Modes/") + names[m])}, {"Levels", levels}});
        modeNodes.push_back(Node(names[m], json::array(), kids, false));
    }
    // panelNodes gathers all children of the canvas, not only the six panels; panels holds just
    // the references that UIManager switches between.
    json panels = json::array(), panelNodes = json::array();
    for (int p = 0; p < 6; ++p) {
        panels.push_back(Ref("Canvas/Panel" + std::to_string(p)));
        json comps = json::array(), kids = json::array();
        // Two panels need more than an empty node: panel 0, shown while driving, has a
        // CanvasGroup, and panel 2 shows the result, with its reward text and three stars.
        if (p == 0) comps.push_back({{"type", "CanvasGroup"}});
        if (p == 2) {
            comps.push_back({{"type", "CompletePannel"},
                             {"rewardText", Ref("Canvas/Panel2/Reward")},
                             {"star1", Ref("Canvas/Panel2/S1")},
                             {"star2", Ref("Canvas/Panel2/S2")},
                             {"star3", Ref("Canvas/Panel2/S3")}});
            kids = json::array({TextNode("Reward"), Node("S1", {}, {}, false),
                                Node("S2", {}, {}, false), Node("S3", {}, {}, false)});
        }
        panelNodes.push_back(Node("Panel" + std::to_string(p), comps, kids, false));
    }
    json controlButtons = json::array();
    for (int b = 0; b < 3; ++b) {
        json kids =
            json::array({Node("A"), Node("B"), Node("Mark", json::array({{{"type", "Image"}}}))});
        panelNodes.push_back(Node("Control" + std::to_string(b), json::array(), kids));
        controlButtons.push_back(Ref("Canvas/Control" + std::to_string(b)));
    }
    // These are the same objects that mode 1 lists as its levels, in the same order, so both
    // controllers mean the same level by one index.
    json cityLevels = json::array();
    for (size_t k = 0; k < routes.size(); ++k)
        cityLevels.push_back(Ref("Modes/City/L" + std::to_string(k)));
    // One node holds the widgets of two components: GamePlayUIHandler, which sits on it, and
    // CityHandler, which refers to the engine prompt, belt sign, distance, progress and totals
    // from outside. Anything that must appear only on demand starts inactive.
    json display = Node(
        "CityUI",
        json::array({{{"type", "GamePlayUIHandler"},
                      {"UICity", Ref("Canvas/CityUI/Group")},
                      {"SeatBelt", Ref("Canvas/CityUI/SeatBelt")},
                      {"challanCounter", Ref("Canvas/CityUI/Fines")},
                      {"bonusesText", Ref("Canvas/CityUI/Bonus")},
                      {"alertPopUp", Ref("Canvas/CityUI/Alert")},
                      {"alertText", Ref("Canvas/CityUI/Alert/Text")},
                      {"alertImage", Ref("Canvas/CityUI/Alert/Image")},
                      {"challanSprite", "fine"},
                      {"bonusSprite", "bonus"},
                      {"leftIndicatorButton", Ref("Canvas/CityUI/Left")},
                      {"rightIndicatorButton", Ref("Canvas/CityUI/Right")}}}),
        json::array(
            {Node("Group", {}, {}, false),
             Node("SeatBelt", json::array({BeltAnimator(), {{"type", "Button"}}}), {}, false),
             TextNode("Fines"), TextNode("Bonus"),
             Node(
                 "Alert", {},
                 json::array({TextNode("Text"), Node("Image", json::array({{{"type", "Image"}}}))}),
                 false),
             Node("Left", json::array({{{"type", "Image"}}})),
             Node("Right", json::array({{{"type", "Image"}}})), Node("StartEngine", {}, {}, false),
             Node("BeltSign", json::array({BeltAnimator()}), {}, false), TextNode("Distance"),
             Node("Icon", json::array({{{"type", "Image"}}})),
             Node("Progress", json::array({{{"type", "Slider"}}})), TextNode("Challan"),
             TextNode("BonusTotal")}));
    panelNodes.push_back(display);
    panelNodes.push_back(Node("LevelNo", {}, json::array({TextNode("Count")})));
    panelNodes.push_back(Node("Loading", {}, {}, false));
    panelNodes.push_back(Node("Ac", json::array({{{"type", "Image"}, {"color", {0, 1, 0, 1}}}})));
    panelNodes.push_back(
        Node("Slide",
             json::array({{{"type", "Animator"},
                           {"states", json::array({{{"name", "Forward"}, {"offset", {0, -120, 0}}},
                                                   {{"name", "Backward"}}})}}})));
    json confetti =
        json::array({Node("Confetti1", {}, {}, false), Node("Confetti2", {}, {}, false)});
    // The order of this list counts: the car has to stay fifth, as the lines after it reach it by
    // index.
    json objects = json::array({
        Node("Controller",
             json::array({{{"type", "NewSceneHandler"},
                           {"Mode", modes},
                           {"Cars", json::array({Ref("Car")})}},
                          {{"type", "UIManager"},
                           {"Panels", panels},
                           {"Cars", json::array({Ref("Car")})},
                           {"LevelsCount", Ref("Canvas/LevelNo/Count")},
                           {"ControlButtons", controlButtons},
                           {"Aconoff", Ref("Canvas/Ac")},
                           {"ToSlide", Ref("Canvas/Slide")},
                           {"Confeti_Particles",
                            json::array({Ref("Effects/Confetti1"), Ref("Effects/Confetti2")})}}})),
        Node("City", json::array({{{"type", "LevelManager"}, {"Levels", cityLevels}},
                                  {{"type", "CityHandler"},
                                   {"Bonus", Ref("Canvas/CityUI/BonusTotal")},
                                   {"Challan", Ref("Canvas/CityUI/Challan")},
                                   {"gameplayUI", Ref("Canvas/CityUI")},
                                   {"startEngineUI", Ref("Canvas/CityUI/StartEngine")},
                                   {"loadingPannel", Ref("Canvas/Loading")},
                                   {"levelManager", Ref("City")},
                                   {"seatBeltButton", Ref("Canvas/CityUI/SeatBelt")},
                                   {"seatBeltIndication", Ref("Canvas/CityUI/BeltSign")},
                                   {"taskDistanceText", Ref("Canvas/CityUI/Distance")},
                                   {"taskDistanceIcon", Ref("Canvas/CityUI/Icon")},
                                   {"JeepSlider", Ref("Canvas/CityUI/Progress")}}})),
        Node("Canvas", json::array(), panelNodes),
        Node("Effects", json::array(), confetti),
        Node("Car",
             json::array({{{"type", "Rigidbody"}, {"useGravity", false}, {"mass", 1200}},
                          {{"type", "BoxCollider"}, {"size", {1.8, 1.4, 4}}},
                          {{"type", "CarController"}}}),
             json::array(), false),
        Node("Modes", json::array(), modeNodes),
        Node("Traffic",
             json::array({{{"type", "TrafficSystem"},
                           {"maxCars", 0},
                           {"carTemplates", json::array({{{"template", "TrafficCar"}}})},
                           {"lanes", json::array({{{"points", {{-20, 0, 8}, {980, 0, 8}}}}})}}})),
    });
    // Node has no tag argument, so the tag is added here. An object inserted ahead of the car
    // would take the tag instead.
    objects[4]["tag"] = "Player";
    if (realCar) {
        // Replaces the whole entry, the tag just set included. The name stays "Car" and the object
        // inactive, so the references to it and the way it is placed work as with the box.
        objects[4] =
            json{{"include", "scenes/gameplay/car0.json"}, {"name", "Car"}, {"active", false}};
        // The ground box is 1 m thick with its centre at -0.5, which puts its top at height 0,
        // where the spawn and task points lie by default. The bare box floats without gravity and
        // needs no ground.
        objects.push_back(json{
            {"name", "Ground"},
            {"layer", "Ground"},
            {"position", {0, -0.5, 0}},
            {"components", json::array({{{"type", "BoxCollider"}, {"size", {1000, 1, 1000}}}})}});
    }
    // Templates stand apart from the objects, so the traffic car is a pattern that the traffic
    // system names and not an object in the scene.
    return json{{"templates", {{"TrafficCar", {{"name", "Traffic Car"}}}}}, {"objects", objects}}
        .dump();
}

// Steps a city scene by hand and keeps every trace as text. Settings that outlive one test are
// reset on both sides, so the order in which tests run doesn't matter.
class CityTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes();
        Prefs::Install(nullptr);
        LevelServices::Reset();
        SignalChecker::yaxisRotation = 0;
        // Each entry reads "channel: text", the form that Count and Voices expect.
        Trace::SetSink([this](const std::string& ch, const std::string& t) {
            traces.push_back(ch + ": " + t);
        });
        // The manager is made before any scene, because Load sets the chosen mode and level on it
        // before the controllers come to life.
        gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
        Prefs::Get().SetString("Mode", "CityDrivingSignals");
    }
    void TearDown() override {
        // Must come before destruction: traces is declared after engine and so is destroyed first,
        // and anything traced while the engine goes down would write into a dead list.
        Trace::SetSink(nullptr);
        Prefs::Install(nullptr);
        CarController::ResetClassSettings();
        DriveInput::Reset();
        // The list is static, so rules one test asks the autopilot to break would carry over to
        // the next.
        CityAutopilot::rulesToBreak.clear();
    }

    // Loads the city scene on level `level` of mode 1 (or `mode`) and runs its first frames;
    // `play` then does what the end of the intro does: level object on, driving panel, vehicle
    // placed, city display shown.
    void Load(std::vector<CityRoute> routes = {CityRoute{}}, int level = 0, int mode = 1,
              bool play = true, bool realCar = false) {
        // The choice is made before the scene loads, so the controllers find it in place from
        // their first frame. In mode 1 the level must be below the number of routes, as it is used
        // as an index without a check.
        gm->ModeSelected = mode;
        gm->LevelSelected = level;
        std::string err;
        ASSERT_TRUE(engine.LoadSceneFromText(CitySceneJson(routes, realCar), "city.json", &err, 2))
            << err;
        // The steps below use the controllers' static instances, so the scene gets a frame to set
        // itself up first.
        Frames(1);
        // With play false the test gets the scene as it stands before the intro ends: no level
        // switched on and no car placed by this code.
        if (!play) return;
        NewSceneHandler& n = *NewSceneHandler::instance.get();
        // The level has to be active before the car is placed and the display shown. The other
        // modes skip this, as only the city's levels hold tasks and checkpoints.
        if (mode == 1) n.Mode[1].Levels[static_cast<size_t>(level)].LevelHandler->SetActive(true);
        UIManager::instance->EnablePanels(0);
        n._FreeMode();
        n.SpawnCar();
        city().ActivateGameplayUI();
        Frames(1);
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            engine.Frame(1.0f / 60.0f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // This and the accessors below dereference what they find without a check, so they are for use
    // after a successful Load.
    CityHandler& city() { return *CityHandler::Instance.get(); }
    GamePlayUIHandler& display() { return *city().gameplayHandler.get(); }
    GameObject* Car() { return engine.FindPath("Car"); }
    CarController& car() { return *Car()->GetComponent<CarController>(); }
    // Looks on the car's own object, where the bare box has its collider; handy for passing the
    // car to trigger handlers directly.
    Collider& CarCollider() { return *Car()->GetComponent<BoxCollider>(); }
    GameObject* Obj(const std::string& path) { return engine.FindPath(path); }
    bool Shown(const std::string& path) { return Obj(path)->activeSelf(); }
    std::string TextAt(const std::string& path) { return Obj(path)->GetComponent<Text>()->text; }
    // Reaches only the city's levels, whatever mode was loaded, and works by index in the order of
    // the routes.
    LevelIndications& tasks(int level = 0) {
        return *Obj("Modes/City/L" + std::to_string(level))->GetComponent<LevelIndications>();
    }
    // Counts exact matches of the whole line, channel included; the comparison adds 1 or 0.
    int Count(const std::string& line) const {
        int c = 0;
        for (auto& t : traces)
            c += t == line;
        return c;
    }
    // The numbers of the voice lines asked for, in order, as text. The prefix is 13 characters
    // long, so "audio: voice 4" yields "4"; searching from position 0 accepts it only at the start
    // of the line.
    std::vector<std::string> Voices() const {
        std::vector<std::string> v;
        for (auto& t : traces)
            if (t.rfind("audio: voice ", 0) == 0) v.push_back(t.substr(13));
        return v;
    }

    // The engine takes its configuration when it is constructed, so a lambda called on the spot
    // fills in the build list first.
    Engine engine{[] {
        EngineConfig cfg;
        cfg.buildList = {{"Splash", ""}, {"MainMenu", ""}, {"New Scene", ""}};
        return cfg;
    }()};
    GameManager* gm = nullptr;
    std::vector<std::string> traces;
};

}  // namespace th::test
