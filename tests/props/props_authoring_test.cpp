// The authoring scene as the console loads it: its references hold, the replacer puts a cone in
// the place of each placeholder, the walker moves on the driving keys with the overhead camera
// above it, the showcase rig turns with the game stopped, and the paint surface takes paint where
// the camera sees it.
#include <gtest/gtest.h>

#include <string>

#include "app/App.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/Input.h"
#include "platform/store/Prefs.h"
#include "props/DrawWithMouse.h"
#include "props/SceneTools.h"

namespace th {
namespace {

// Loads the Authoring scene by name and checks that the objects, references and values stored in
// it work together. Each test has an engine of its own; SetUp loads the scene and runs it until
// its components have started. The tests then find objects by name or component type, drive them
// with keys, time scale or direct calls, and compare the results. Renaming an object in the scene
// therefore breaks the test that looks it up.
class AuthoringSceneTest : public ::testing::Test {
protected:
    // engine_ is a member, so it exists before this body runs; the types are still registered
    // before SetUp loads a scene that needs them.
    AuthoringSceneTest() {
        RegisterAllTypes();
        Prefs::Install(nullptr);
        Input::Reset();
    }
    // Put back here and not at the end of a test, so it also happens when an ASSERT ends the test
    // early.
    ~AuthoringSceneTest() override {
        Input::Reset();
        Time::SetTimeScale(1);
        Prefs::Install(nullptr);
    }
    void SetUp() override {
        // If this fails, the test framework skips the test body.
        ASSERT_TRUE(engine_.LoadScene("Authoring"));
        Frames(2);  // loaded, then started
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            engine_.Frame(1.0f / 60.0f);
    }
    // Records a failure but still returns null, so check the pointer before using it.
    GameObject* Find(const char* name) {
        GameObject* go = engine_.Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go;
    }
    // Static, since it runs while the fixture is still being built.
    static EngineConfig Config() {
        EngineConfig cfg;
        cfg.buildList = {{"Authoring", "scenes/authoring.json"}};
        return cfg;
    }

    Engine engine_{Config()};
};

TEST_F(AuthoringSceneTest, TheReplacerPutsAConeInThePlaceOfEachPlaceholder) {
    auto* rep = engine_.FindObjectOfType<Replacer>();
    ASSERT_NE(rep, nullptr);
    GameObject* layout = Find("Layout");
    GameObject* placed = Find("Placed");
    ASSERT_TRUE(layout && placed);
    ASSERT_EQ(rep->OurMainObjectsParent.get(), layout);
    ASSERT_EQ(rep->Parent.get(), placed);
    rep->ReplaceAll();
    // Too few dummies in the scene would stop the replacer early and show up here.
    ASSERT_EQ(placed->transform().childCount(), layout->transform().childCount());
    for (int i = 0; i < placed->transform().childCount(); ++i) {
        SCOPED_TRACE(i);
        Transform* cone = placed->transform().GetChild(i);
        Transform* spot = layout->transform().GetChild(i);
        EXPECT_EQ(cone->gameObject()->name, "Cone_" + std::to_string(i));
        EXPECT_LT(Vec3::Distance(cone->position(), spot->position()), 1e-4f);
        EXPECT_FLOAT_EQ(cone->localScale.x, spot->localScale.x);
        EXPECT_FLOAT_EQ(cone->eulerAngles().y, spot->eulerAngles().y);
    }
    // All are used up, so the scene holds exactly one dummy for each spot.
    EXPECT_EQ(Find("Dummies")->transform().childCount(), 0);
}

TEST_F(AuthoringSceneTest, TheWalkerMovesOnTheKeysWithTheOverheadCameraAboveIt) {
    GameObject* walker = Find("Walker");
    GameObject* overhead = Find("Overhead Camera");
    ASSERT_TRUE(walker && overhead);
    float height = overhead->transform().position().y;
    Vec3 from = walker->transform().position();
    Input::SetKey(Key::W, true);
    Input::SetKey(Key::D, true);
    Frames(60);
    // The extra frame with no keys held lets the camera catch up with a walker that has stopped,
    // whichever of them updates first.
    Input::Reset();
    Frames(1);
    Vec3 to = walker->transform().position();
    EXPECT_GT(Vec3::Distance(from, to), 3) << "it walked";
    EXPECT_GT(walker->transform().eulerAngles().y, 45) << "and turned right";
    Vec3 cam = overhead->transform().position();
    EXPECT_NEAR(cam.x, to.x, 1e-4);
    EXPECT_NEAR(cam.z, to.z, 1e-4);
    EXPECT_FLOAT_EQ(cam.y, height);
}

TEST_F(AuthoringSceneTest, TheShowcaseTurnsWithTheGameStopped) {
    auto* rig = engine_.FindObjectOfType<CameraRotation>();
    ASSERT_NE(rig, nullptr);
    float before = rig->transform().eulerAngles().y;
    Time::SetTimeScale(0);
    Frames(60);
    // 60 frames are 1 s, so the angle turned equals the scene's own Speed.
    EXPECT_NEAR(rig->transform().eulerAngles().y - before, rig->Speed, 0.1f);
}

TEST_F(AuthoringSceneTest, ThePaintSurfaceTakesPaintWhereTheCameraSeesIt) {
    auto* paint = engine_.FindObjectOfType<DrawWithMouse>();
    ASSERT_NE(paint, nullptr);
    ASSERT_NE(paint->cam.get(), nullptr);
    ASSERT_TRUE(paint->splatMap);
    Vec3 v = paint->cam->WorldToViewportPoint(paint->transform().position());
    // A point behind the camera has no useful viewport position, so the depth is checked before x
    // and y are used.
    ASSERT_GT(v.z, 0) << "in front of the camera";
    EXPECT_TRUE(paint->PaintAtViewport({v.x, v.y}));
    EXPECT_EQ(paint->splatMap->stamps(), 1);
    EXPECT_FALSE(paint->PaintAtViewport({0.98f, 0.5f})) << "the ground beside it takes none";
}

}  // namespace
}  // namespace th
