// Scenes as data: what a scene file can say, what a bad one reports, and how loads behave.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/TestComponents.h"

namespace th {
namespace {

using test::Holder;
using test::Recorder;

constexpr float kFrame = 1.0f / 60.0f;

// A content folder in a temp dir with a build list of small scene files.
class SceneTest : public ::testing::Test {
protected:
    SceneTest()
        : dir_(std::filesystem::temp_directory_path() /
               ("th_scene_" + std::to_string(::getpid()))) {
        test::RegisterTestTypes();
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "levels");
        Write(
            "scenes/a.json",
            R"({"objects": [{"name": "Keeper", "components": [{"type": "Recorder", "label": "keep"}]},
                                              {"name": "Local", "components": [{"type": "Recorder", "label": "local"}]}]})");
        Write(
            "scenes/b.json",
            R"({"objects": [{"name": "B", "components": [{"type": "Recorder", "label": "b"}]}]})");
        Write("scenes/broken.json",
              R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
        cfg_.contentDir = dir_.string();
        cfg_.buildList = {
            {"A", "scenes/a.json"}, {"B", "scenes/b.json"}, {"Broken", "scenes/broken.json"}};
    }
    ~SceneTest() override { std::filesystem::remove_all(dir_); }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir_ / rel) << text;
    }

    std::filesystem::path dir_;
    EngineConfig cfg_;
};

TEST_F(SceneTest, FieldsOfEveryKindLoad) {
    Write("levels/one.json",
          R"({"name": "Level1", "children": [{"name": "Goal", "tag": "Finish"}]})");
    Engine engine(cfg_);
    std::string err;
    const char* scene = R"({
      "name": "T",
      "templates": {"Sign": {"name": "Sign", "components": [{"type": "Recorder", "label": "sign", "target": {"ref": "."}}]}},
      "objects": [
        {"name": "Root", "position": [1, 2, 3], "layer": "Ground", "components": [
          {"type": "Recorder", "label": "r", "count": 4, "speed": 2.5, "flag": true, "note": "hi there",
           "target": {"ref": "Root/Course/Goal"}, "numbers": [1, 2, 3],
           "onPing": [{"call": "Recorder.Add", "arg": 5, "target": "Root"}, {"call": "Recorder.SetNote", "arg": "pinged", "target": "Root"}]},
          {"type": "Holder", "recorder": {"ref": "Root"}, "sign": {"template": "Sign"}, "tint": "#ff800080",
           "stages": [{"handler": {"ref": "Root/Course"}, "spawn": [0, 1, 0]}, {"handler": null}]}
        ], "children": [{"include": "levels/one.json", "name": "Course", "active": false}]}
      ]})";
    ASSERT_TRUE(engine.LoadSceneFromText(scene, "t.json", &err)) << err;
    auto* r = engine.FindObjectOfType<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->count, 4);
    EXPECT_FLOAT_EQ(r->speed, 2.5f);
    EXPECT_TRUE(r->flag);
    EXPECT_EQ(r->note, "hi there");
    ASSERT_TRUE(r->target);
    EXPECT_EQ(r->target->tag, "Finish");
    EXPECT_EQ(r->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r->gameObject()->layer, 8);
    r->onPing.Invoke();
    EXPECT_EQ(r->count, 9);
    EXPECT_EQ(r->note, "pinged");

    auto* h = engine.FindObjectOfType<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->recorder.get(), r);
    ASSERT_EQ(h->stages.size(), 2u);
    EXPECT_EQ(h->stages[0].handler->name, "Course");
    EXPECT_FALSE(h->stages[0].handler->activeSelf());
    EXPECT_FALSE(h->stages[1].handler);
    EXPECT_FLOAT_EQ(h->tint.g, 128.0f / 255.0f);
    // A template becomes live objects; its "." reference points at its own copy.
    GameObject* copy = engine.Instantiate(h->sign, Vec3{0, 3, 0}, Quat::Identity());
    ASSERT_NE(copy, nullptr);
    auto* sr = copy->GetComponent<Recorder>();
    EXPECT_EQ(sr->target.get(), copy);
    EXPECT_FLOAT_EQ(copy->transform().position().y, 3);
}

TEST_F(SceneTest, BadFilesNameTheFileAndThePath) {
    Write("levels/bad.json",
          R"({"name": "L", "components": [{"type": "Recorder", "count": "three"}]})");
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "s.json: /objects/0/components/0/type: unknown component type 'Nope'"},
        {R"({"objects": [{"components": [{"type": "Recorder", "cuont": 1}]}]})",
         "s.json: /objects/0/components/0/cuont: 'Recorder' has no field 'cuont'"},
        {R"({"objects": [{"components": [{"type": "Recorder", "count": 1.5}]}]})",
         "s.json: /objects/0/components/0/count: expected an integer"},
        {R"({"objects": [{"components": [{"type": "Recorder", "target": {"ref": "Nowhere"}}]}]})",
         "s.json: /objects/0/components/0/target: no object at 'Nowhere'"},
        {R"({"objects": [{"components": [{"type": "Recorder", "onPing": [{"call": "Recorder.Fly"}]}]}]})",
         "/onPing/0/call: 'Recorder' has no operation 'Fly'"},
        {R"({"objects": [{"components": [{"type": "Recorder", "onPing": [{"call": "Recorder.Add"}]}]}]})",
         "/onPing/0: 'Recorder.Add' needs an argument"},
        {R"({"objects": [{"components": [{"type": "Recorder", "onPing": [{"call": "Recorder.Add", "arg": "x"}]}]}]})",
         "/onPing/0/arg: expected an integer argument"},
        {R"({"objects": [{"name": "A", "children": [{"include": "levels/bad.json"}]}]})",
         "levels/bad.json: /components/0/count: expected an integer, found a string"},
        {R"({"objects": [{"include": "levels/missing.json"}]})",
         "s.json: /objects/0/include: cannot read included file 'levels/missing.json'"},
        {R"({"objects": [{"nmae": "A"}]})", "s.json: /objects/0/nmae: unknown key 'nmae'"},
        {R"({"objects": [{"components": [{"type": "Holder", "sign": {"template": "None"}}]}]})",
         "/sign: no template named 'None'"},
        {R"({"objects": [{"components": [{"type": "Holder", "recorder": {"ref": "X"}}]}, {"name": "X"}]})",
         "'X' has no Recorder"},
        {R"({"objects": [)", "s.json: not valid JSON"},
    };
    for (auto& c : cases) {
        Engine engine(cfg_);
        std::string err;
        EXPECT_FALSE(engine.LoadSceneFromText(c.text, "s.json", &err)) << c.text;
        EXPECT_NE(err.find(c.want), std::string::npos) << "got: " << err;
        EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), nullptr);  // nothing half-built
    }
}

TEST_F(SceneTest, AFailedLoadLeavesTheCurrentSceneRunning) {
    Engine engine(cfg_);
    LogCapture log;
    ASSERT_TRUE(engine.LoadScene("B"));
    engine.Frame(kFrame);
    EXPECT_EQ(engine.activeScene().name(), "B");
    ASSERT_TRUE(engine.LoadScene("Broken"));
    engine.Frame(kFrame);
    EXPECT_EQ(engine.activeScene().name(), "B");
    EXPECT_NE(engine.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_TRUE(log.Contains("scenes/broken.json: /objects/0/components/0/type"));
    EXPECT_FALSE(engine.LoadScene("Nope"));
}

TEST_F(SceneTest, ObjectsMarkedToSurviveOutliveTheLoad) {
    Engine engine(cfg_);
    engine.LoadScene(0);
    engine.Frame(kFrame);
    GameObject* keeper = engine.Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    engine.DontDestroyOnLoad(keeper);
    Handle<GameObject> hk(keeper), hl(engine.Find("Local"));
    engine.LoadScene("B");
    engine.Frame(kFrame);
    EXPECT_EQ(engine.activeScene().name(), "B");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    EXPECT_TRUE(hk);
    EXPECT_FALSE(hl);
    EXPECT_EQ(engine.Find("Keeper"), keeper);
}

TEST_F(SceneTest, AsyncLoadReportsProgressThenSwitches) {
    Engine engine(cfg_);
    auto op = engine.LoadSceneAsync("B");
    EXPECT_FLOAT_EQ(op->progress, 0);
    EXPECT_FALSE(op->isDone);
    engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(engine.activeScene().name(), "B");
    engine.Frame(kFrame);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1);
    EXPECT_EQ(engine.activeScene().name(), "B");
    auto bad = engine.LoadSceneAsync(42);
    EXPECT_TRUE(bad->isDone);
    EXPECT_TRUE(bad->failed);
}

TEST_F(SceneTest, StartRunsBeforeTheFirstUpdateOfALoadedScene) {
    Engine engine(cfg_);
    test::Journal().clear();
    engine.LoadScene("B");
    engine.Frame(kFrame);  // switch at the end of this frame: Awake, OnEnable
    EXPECT_EQ(test::Journal(), (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
    engine.Frame(kFrame);
    auto& j = test::Journal();
    ASSERT_GE(j.size(), 4u);
    EXPECT_EQ(j[2], "b.Start");
    EXPECT_NE(std::find(j.begin() + 3, j.end(), "b.Update"), j.end());
}

}  // namespace
}  // namespace th
