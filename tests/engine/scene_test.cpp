// Scenes as data: what a scene file can say, what a bad one reports, and how loads behave.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/PhysicsTypes.h"
#include "support/TestComponents.h"

namespace th {
namespace {

using test::Holder;
using test::Recorder;

// Loads scene text and files through real Engine instances and checks the objects that come out,
// or the error text with its file and path. The fixture writes a small content folder and build
// list, and tests add files to it before they load them. Scenes loaded by name or index switch
// during a later Frame call, while LoadSceneFromText and AddObjectsFromFile report errors to the
// caller at once. Component types must be registered before a scene names them.
constexpr float kFrame = 1.0f / 60.0f;

// A content folder in a temp dir with a build list of small scene files.
class SceneTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running side by side out of each
    // other's files. Tests within one process reuse the name, as the destructor removes the folder
    // each time.
    SceneTest()
        : dir_(std::filesystem::temp_directory_path() /
               ("th_scene_" + std::to_string(::getpid()))) {
        test::RegisterTestTypes();
        // Both folders must exist before the first Write, because opening a file stream does not
        // create directories.
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "levels");
        Write(
            "scenes/a.json",
            R"({"objects": [{"name": "Keeper", "components": [{"type": "Recorder", "label": "keep"}]},
                                              {"name": "Local", "components": [{"type": "Recorder", "label": "local"}]}]})");
        Write(
            "scenes/b.json",
            R"({"objects": [{"name": "B", "components": [{"type": "Recorder", "label": "b"}]}]})");
        // Valid JSON with a component type nobody registered, so the load fails on its content and
        // not on its syntax.
        Write("scenes/broken.json",
              R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
        cfg_.contentDir = dir_.string();
        // The order gives the build indices: A is 0, B is 1 and Broken is 2.
        cfg_.buildList = {
            {"A", "scenes/a.json"}, {"B", "scenes/b.json"}, {"Broken", "scenes/broken.json"}};
    }
    ~SceneTest() override { std::filesystem::remove_all(dir_); }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when the next line loads it.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir_ / rel) << text;
    }

    std::filesystem::path dir_;
    EngineConfig cfg_;
};

TEST_F(SceneTest, FieldsOfEveryKindLoad) {
    // The file calls itself "Level1", but the scene below includes it under the name "Course", and
    // the references use that new name.
    Write("levels/one.json",
          R"({"name": "Level1", "children": [{"name": "Goal", "tag": "Finish"}]})");
    Engine engine(cfg_);
    std::string err;
    // References may point at objects listed later: Root's components name Root/Course/Goal,
    // although the children come after them in the text and Course is inactive.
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
    // Found through the included file, below an object that is switched off; the tag proves that
    // it is the Goal from that file.
    ASSERT_TRUE(r->target);
    EXPECT_EQ(r->target->tag, "Finish");
    EXPECT_EQ(r->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r->gameObject()->layer, 8);
    // Runs both listed calls on Root's recorder: Add takes the count from 4 to 4 + 5 = 9, and
    // SetNote replaces the note.
    r->onPing.Invoke();
    EXPECT_EQ(r->count, 9);
    EXPECT_EQ(r->note, "pinged");

    auto* h = engine.FindObjectOfType<Holder>();
    ASSERT_NE(h, nullptr);
    // The reference names the object "Root", yet the field receives the component of its own type
    // found there.
    EXPECT_EQ(h->recorder.get(), r);
    ASSERT_EQ(h->stages.size(), 2u);
    EXPECT_EQ(h->stages[0].handler->name, "Course");
    EXPECT_FALSE(h->stages[0].handler->activeSelf());
    // A null in the file loads as an empty handle and is not an error.
    EXPECT_FALSE(h->stages[1].handler);
    // The colour's digits are read in pairs: ff is red, 80 is green, and hexadecimal 80 is 128 of
    // 255.
    EXPECT_FLOAT_EQ(h->tint.g, 128.0f / 255.0f);
    // A template becomes live objects; its "." reference points at its own copy.
    GameObject* copy = engine.Instantiate(h->sign, Vec3{0, 3, 0}, Quat::Identity());
    ASSERT_NE(copy, nullptr);
    auto* sr = copy->GetComponent<Recorder>();
    EXPECT_EQ(sr->target.get(), copy);
    EXPECT_FLOAT_EQ(copy->transform().position().y, 3);
}

TEST_F(SceneTest, BadFilesNameTheFileAndThePath) {
    // When this file is included, the error path starts again at the included file's own top:
    // "levels/bad.json: /components/0/count", without the path of the object that includes it.
    Write("levels/bad.json",
          R"({"name": "L", "components": [{"type": "Recorder", "count": "three"}]})");
    // The wanted text is a fragment to be found in the message, so a case may leave out the start
    // of the path or the end of the sentence. Numbers in a path are list positions counted from 0.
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
        {R"({"objects": [{"components": [{"type": "Holder", "recorder": {"ref": "X"}, "fields": {"recorder": {"ref": "X"}}}]}, {"name": "X", "components": [{"type": "Recorder"}]}]})",
         "'recorder' is set twice"},
        {R"({"objects": [{"components": [{"type": "Holder", "sign": {"template": "None"}}]}]})",
         "/sign: no template named 'None'"},
        {R"({"objects": [{"components": [{"type": "Holder", "recorder": {"ref": "X"}}]}, {"name": "X"}]})",
         "'X' has no Recorder"},
        {R"({"objects": [)", "s.json: /objects/0: not valid JSON"},
        {R"([])", "s.json: /: a scene file is an object"},
        {R"({"objects": {}})", "s.json: /objects: expected a list"},
        {R"({"objects": [{"name": "A", "children": 3}]})",
         "s.json: /objects/0/children: expected a list"},
        {R"({"objects": [{"children": [{"name": "B"}, [1]]}]})",
         "s.json: /objects/0/children/1: expected an object, found a list"},
        {R"({"objects": [{"children": [{"name": "B"}, 7]}]})",
         "s.json: /objects/0/children/1: expected an object, found an integer"},
        {R"({"objects": [{"children": [{"name": "B"}], "include": "levels/bad.json"}]})",
         "s.json: /objects/0/children: an include takes only name, active, position and rotation"},
    };
    for (auto& c : cases) {
        // A new engine for each case, so objects from one load cannot hide or cause a failure in
        // the next.
        Engine engine(cfg_);
        std::string err;
        EXPECT_FALSE(engine.LoadSceneFromText(c.text, "s.json", &err)) << c.text;
        EXPECT_NE(err.find(c.want), std::string::npos) << "got: " << err;
        EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), nullptr);  // nothing half-built
    }
}

// Objects are built while the file is read: what comes after an object's children, templates
// listed after the objects that use them, and a repeated key (the last one holds) all load as if
// the file had been read whole first.
TEST_F(SceneTest, KeysInAnyOrderLoadAsWritten) {
    // Here too the children come before the name and tag of the object they belong to.
    Write("levels/two.json", R"({"children": [{"name": "In"}], "name": "Two", "tag": "Finish"})");
    Engine engine(cfg_);
    std::string err;
    // Root uses the template "Sign" before the templates are listed, and its own position, active
    // flag and tag follow its children. The object "Again" has the key "children" twice.
    const char* scene = R"({
      "objects": [
        {"name": "Root", "components": [{"type": "Holder", "sign": {"template": "Sign"}}],
         "children": [{"name": "A"}, {"name": "B", "children": [{"name": "B1"}]}, {"include": "levels/two.json", "position": [0, 5, 0]}],
         "position": [1, 2, 3], "active": false, "tag": "Late"},
        {"name": "Again", "children": [{"name": "Dropped"}], "children": [{"name": "Kept"}]}
      ],
      "templates": {"Sign": {"name": "Sign", "children": [{"name": "Post"}], "position": [0, 7, 0]}},
      "name": "Ordered"})";
    ASSERT_TRUE(engine.LoadSceneFromText(scene, "o.json", &err)) << err;
    EXPECT_EQ(engine.activeScene().name(), "Ordered");
    const auto& roots = engine.activeScene().roots();
    // Checked with ASSERT because the lines below index into the list.
    ASSERT_EQ(roots.size(), 2u);
    GameObject& root = *roots[0];
    EXPECT_EQ(root.name, "Root");
    EXPECT_EQ(root.tag, "Late");
    EXPECT_FALSE(root.activeSelf());
    EXPECT_FLOAT_EQ(root.transform().localPosition.z, 3);
    ASSERT_EQ(root.children().size(), 3u);
    EXPECT_EQ(root.children()[0]->name, "A");
    // Uses at(), so a missing grandchild raises an exception instead of reading past the end of
    // the list.
    EXPECT_EQ(root.children()[1]->children().at(0)->name, "B1");
    GameObject& two = *root.children()[2];
    EXPECT_EQ(two.name, "Two");
    EXPECT_EQ(two.tag, "Finish");
    // The position stands on the include, not in the included file, and is applied to the object
    // that file describes.
    EXPECT_FLOAT_EQ(two.transform().localPosition.y, 5);
    ASSERT_EQ(two.children().size(), 1u);
    EXPECT_EQ(two.children()[0]->name, "In");
    // Just one child: the second list replaces the first and is not added to it, so "Dropped" must
    // be gone.
    ASSERT_EQ(roots[1]->children().size(), 1u);
    EXPECT_EQ(roots[1]->children()[0]->name, "Kept");

    auto* h = root.GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->sign.valid());
    EXPECT_EQ(h->sign.name(), "Sign");
    // With no placement given, the copy keeps the position written in the template, here y = 7.
    GameObject* sign = engine.Instantiate(h->sign);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->children().at(0)->name, "Post");
    EXPECT_FLOAT_EQ(sign->transform().localPosition.y, 7);
}

// Content a broken disk, a bad generator or a hostile player could hand the loader: every one is
// a load error naming the file and the path, none a crash, none loaded silently.
TEST_F(SceneTest, HostileContentFailsWithTheFileAndThePath) {
    // Without this the body and collider cases would fail for an unknown component type, before
    // their values were ever looked at.
    RegisterPhysicsTypes();
    Write("levels/huge.json",
          R"({"name": "L", "components": [{"type": "Recorder", "speed": 1e999}]})");
    // Wraps one object in 3000 levels of children, far beyond the 128 levels the loader allows.
    std::string deepChildren = "{\"name\": \"n\"}";
    for (int i = 0; i < 3000; ++i)
        deepChildren = "{\"children\": [" + deepChildren + "]}";
    const std::string deepList = std::string(100000, '[') + std::string(100000, ']');
    // Puts the given fields into a single Recorder, so its error paths begin with
    // /objects/0/components/0.
    auto recorder = [](const std::string& fields) {
        return R"({"objects": [{"components": [{"type": "Recorder", )" + fields + "}]}]}";
    };
    // Places a Rigidbody first, so the component under test is number 1 in the error path.
    auto body = [](const std::string& fields) {
        return R"({"objects": [{"components": [{"type": "Rigidbody"}, )" + fields + "]}]}";
    };
    // Holds its text as a string because many cases are put together at run time. Several integers
    // are picked at the edges of their types: 4294967296 is 2^32 and would turn into 0 if cut to
    // 32 bits, and 18446744073709551615 would turn into -1, so only a range check before the
    // conversion catches them.
    struct Case {
        std::string text;
        const char* want;
    } cases[] = {
        // Numbers the JSON reader or the field cannot hold.
        {R"({"objects": [{"position": [0, 1e999, 0]}]})",
         "s.json: /objects/0/position/1: a number too large to read"},
        {R"({"objects": [{"name": "A", "children": [{"include": "levels/huge.json"}]}]})",
         "levels/huge.json: /components/0/speed: a number too large to read"},
        {recorder(R"("speed": 1e300)"),
         "s.json: /objects/0/components/0/speed: the number 1e+300 is out of range"},
        {recorder(R"("count": 3000000000)"),
         "s.json: /objects/0/components/0/count: the integer 3000000000 is out of range"},
        {recorder(R"("count": -3000000000)"),
         "s.json: /objects/0/components/0/count: the integer -3000000000 is out of range"},
        {recorder(R"("numbers": [1, 18446744073709551615])"),
         "s.json: /objects/0/components/0/numbers/1: the integer 18446744073709551615 is out"},
        {recorder(R"("onPing": [{"call": "Recorder.Add", "arg": 4294967296}])"),
         "s.json: /objects/0/components/0/onPing/0/arg: the integer 4294967296 is out of range"},
        {R"({"objects": [{"layer": 4294967296}]})", "s.json: /objects/0/layer: unknown layer"},
        // Physically absurd values.
        {R"({"objects": [{"position": [3e38, 0, 0]}]})",
         "s.json: /objects/0/position/0: a position beyond 100000"},
        {R"({"objects": [{"scale": [1, 1, -1e9]}]})",
         "s.json: /objects/0/scale/2: a scale beyond 10000"},
        {R"({"objects": [{"components": [{"type": "Rigidbody", "mass": 0}]}]})",
         "s.json: /objects/0/components/0/mass: 'mass' must be from 0.001 to"},
        {R"({"objects": [{"components": [{"type": "Rigidbody", "mass": -5}]}]})",
         "s.json: /objects/0/components/0/mass: 'mass' must be from 0.001 to"},
        {body(R"({"type": "BoxCollider", "size": [1, -2, 1]})"),
         "s.json: /objects/0/components/1/size/1: 'size' must be from 0 to"},
        {body(R"({"type": "SphereCollider", "radius": -1})"),
         "s.json: /objects/0/components/1/radius: 'radius' must be from 0 to"},
        {R"({"objects": [{"components": [{"type": "Holder", "tint": "#-1-1-1"}]}]})",
         "s.json: /objects/0/components/0/tint: bad colour '#-1-1-1'"},
        {R"({"objects": [{"components": [{"type": "Holder", "tint": "#12345g"}]}]})",
         "s.json: /objects/0/components/0/tint: bad colour '#12345g'"},
        {R"({"objects": [{"components": [{"type": "Holder", "tint": [1, -0.5, 0]}]}]})",
         "s.json: /objects/0/components/0/tint/1: colour channels are from 0 to 1"},
        {R"({"objects": [{"components": [{"type": "Holder", "tint": [2, 0, 0, 1]}]}]})",
         "s.json: /objects/0/components/0/tint/0: colour channels are from 0 to 1"},
        // Nesting that would overflow the stack.
        {R"({"objects": [)" + deepChildren + "]}", "nested more than 128 levels deep"},
        {recorder(R"("numbers": )" + deepList), "nested more than 128 levels deep"},
    };
    for (auto& c : cases) {
        // Names the case by its wanted message, as the text itself can be 200000 brackets long.
        SCOPED_TRACE(c.want);
        Engine engine(cfg_);
        std::string err;
        EXPECT_FALSE(engine.LoadSceneFromText(c.text, "s.json", &err));
        EXPECT_NE(err.find(c.want), std::string::npos) << "got: " << err;
        EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), nullptr);
    }
    // The app-wide objects come through the same loader.
    Write("scenes/app.json", R"({"objects": [{"position": [0, 0, -1e999]}]})");
    Engine engine(cfg_);
    std::string err;
    EXPECT_FALSE(engine.AddObjectsFromFile("scenes/app.json", &err));
    // The whole message is compared here. The file is named by its path relative to the content
    // folder, just as it was passed in.
    EXPECT_EQ(err, "scenes/app.json: /objects/0/position/2: a number too large to read");
}

// Random damage to a real content file (a vehicle, with bodies, wheels and references): a load
// either works or fails with a message naming the file, and never takes the process down.
TEST_F(SceneTest, MutatedContentFilesNeverCrashTheLoader) {
    // The file read below is real game content, so the test types from the fixture are not enough.
    RegisterAllTypes();
    const std::string content = TRAILHEAD_CONTENT_DIR;
    std::ifstream in(content + "/scenes/gameplay/car0.json");
    const std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A wrong content path would give an empty string, and the rounds below would then have
    // nothing to damage.
    ASSERT_FALSE(level.empty());
    EngineConfig cfg;
    cfg.contentDir = content;
    {
        // The undamaged file must load first, or failures in the rounds below would say nothing
        // about the damage. It holds a single object, so it is wrapped in an object list.
        Engine engine(cfg);
        std::string err;
        ASSERT_TRUE(engine.LoadSceneFromText("{\"objects\": [" + level + "]}", "m.json", &err))
            << err;
    }
    // A fixed seed gives the same 300 damaged texts in each run, so a failure can be repeated.
    Random::InitState(17);
    // Pieces that strain different parts of the loader: numbers out of range, stray brackets and
    // commas, a bad colour, a reference to nothing, and values of the wrong type.
    const char* tokens[] = {"1e999", "-1e999", "3e38",        "4294967296",       "-0", "null",
                            "[[[[",  "}",      "\"#-1-1-1\"", "{\"ref\": \"x\"}", "0",  "-1",
                            "true",  ","};
    int failed = 0;
    for (int round = 0; round < 300; ++round) {
        std::string text = level;
        // Range leaves out its top, so a round makes one to three edits.
        for (int edits = 1 + Random::Range(0, 3); edits > 0; --edits) {
            const auto at =
                static_cast<std::size_t>(Random::Range(0, static_cast<int>(text.size())));
            // From 0 to 7 characters are replaced; with 0 the token is only inserted.
            const auto len = static_cast<std::size_t>(Random::Range(0, 8));
            // Near the end fewer characters are left: at position 98 of 100, a length of 7 is cut
            // to 2.
            text.replace(at, std::min(len, text.size() - at),
                         tokens[Random::Range(0, static_cast<int>(std::size(tokens)))]);
        }
        Engine engine(cfg);
        std::string err;
        // Success is accepted as well, since an edit may hit a harmless spot; only failures have a
        // message to check.
        if (!engine.LoadSceneFromText("{\"objects\": [" + text + "]}", "m.json", &err)) {
            ++failed;
            // rfind with position 0 tests whether the message starts with the given text. Damage
            // can also surface in an included file, whose name then comes first.
            EXPECT_TRUE(err.rfind("m.json: /", 0) == 0 || err.rfind("levels/", 0) == 0) << err;
        }
    }
    // More than a third of the rounds must fail, otherwise the edits are too mild to prove
    // anything.
    EXPECT_GT(failed, 100) << "the mutations hardly broke anything: the test is not testing";
}

TEST_F(SceneTest, AFailedLoadLeavesTheCurrentSceneRunning) {
    Engine engine(cfg_);
    // Must exist before the failing frame: LoadScene has returned by then, so the log is where the
    // error can be read.
    LogCapture log;
    ASSERT_TRUE(engine.LoadScene("B"));
    engine.Frame(kFrame);
    EXPECT_EQ(engine.activeScene().name(), "B");
    // Returns true because the name is in the build list. The file's content fails only in the
    // next Frame, which then leaves B in place.
    ASSERT_TRUE(engine.LoadScene("Broken"));
    engine.Frame(kFrame);
    EXPECT_EQ(engine.activeScene().name(), "B");
    EXPECT_NE(engine.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_TRUE(log.Contains("scenes/broken.json: /objects/0/components/0/type"));
    // A name outside the build list is refused at once, without waiting for a frame.
    EXPECT_FALSE(engine.LoadScene("Nope"));
}

TEST_F(SceneTest, ObjectsMarkedToSurviveOutliveTheLoad) {
    Engine engine(cfg_);
    // Index 0 is scene A, which holds both Keeper and Local.
    engine.LoadScene(0);
    engine.Frame(kFrame);
    GameObject* keeper = engine.Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    engine.DontDestroyOnLoad(keeper);
    // Handles and not pointers, since Local is expected to be destroyed by the load and its handle
    // must then read as null.
    Handle<GameObject> hk(keeper), hl(engine.Find("Local"));
    engine.LoadScene("B");
    engine.Frame(kFrame);
    EXPECT_EQ(engine.activeScene().name(), "B");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    EXPECT_TRUE(hk);
    EXPECT_FALSE(hl);
    // The same address as before the load: the object itself was carried over, not copied.
    EXPECT_EQ(engine.Find("Keeper"), keeper);
}

TEST_F(SceneTest, AsyncLoadReportsProgressThenSwitches) {
    Engine engine(cfg_);
    auto op = engine.LoadSceneAsync("B");
    // Asking for the load does no work yet; progress starts with the first frame.
    EXPECT_FLOAT_EQ(op->progress, 0);
    EXPECT_FALSE(op->isDone);
    engine.Frame(kFrame);
    // The first frame stops at 0.9 with the old scene still active. The switch, isDone and the
    // last tenth all come with the second frame.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(engine.activeScene().name(), "B");
    engine.Frame(kFrame);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1);
    EXPECT_EQ(engine.activeScene().name(), "B");
    // Index 42 lies outside the three entries of the build list. The operation comes back already
    // done and marked failed, so code that waits for isDone does not wait forever.
    auto bad = engine.LoadSceneAsync(42);
    EXPECT_TRUE(bad->isDone);
    EXPECT_TRUE(bad->failed);
}

TEST_F(SceneTest, StartRunsBeforeTheFirstUpdateOfALoadedScene) {
    Engine engine(cfg_);
    // This fixture does not clear the shared journal, so entries from earlier tests have to go
    // before the exact comparison below.
    test::Journal().clear();
    engine.LoadScene("B");
    engine.Frame(kFrame);  // switch at the end of this frame: Awake, OnEnable
    // Unlike a recorder labelled by hand after AddComponent, a loaded one has its fields set
    // before Awake, so its first entries already read "b.".
    EXPECT_EQ(test::Journal(), (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
    engine.Frame(kFrame);
    // A reference to the running journal, still holding the two entries of the first frame, so the
    // new ones begin at index 2.
    auto& j = test::Journal();
    ASSERT_GE(j.size(), 4u);
    EXPECT_EQ(j[2], "b.Start");
    // The search starts behind Start, so an Update logged before it would not count.
    EXPECT_NE(std::find(j.begin() + 3, j.end(), "b.Update"), j.end());
}

}  // namespace
}  // namespace th
