// Ambient actors, cameras and small tools: the animals' set-up by behaviour, their run 4 s after
// a player body enters (and its restart when entered again), Behaviour3 waiting, the monkey
// riding along, the test controller, the follow-from-above and showcase cameras (turning with
// the game stopped), the mini-map's picture, the turntable's torque, the paint surface and the
// placeholder replacer.
#include <memory>

#include "PropsFixture.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Input.h"
#include "platform/ui/ImmediateGui.h"
#include "props/AnimalMovement.h"
#include "props/DrawWithMouse.h"
#include "props/SceneTools.h"

namespace th {
namespace {

using test::PropsTest;

// Builds small scenes of animals, cameras and tools in code, runs them frame by frame, and reads
// the results from transforms, animator bools, sounds and drawn pictures. The animal tests share
// Animal(), which leaves its helper objects in the fixture's fields; each test runs a frame so the
// component starts, then moves game time on. RunUntil takes an absolute engine time, not a
// duration, so delays are counted from the moment of entry. Keys, time scale, pointer and screen
// size are static state outside the engine, so a test that changes them has to leave them usable
// for the next.
class AnimalTest : public PropsTest {
protected:
    // An animal at (10, 0, 20) whose running point is a root object at (30, 0, 60), so endPoint
    // (the point's local position less the animal's position) is (20, 0, 40).
    AnimalMovement* Animal(AnimalMovement::AnimalBehaviour b) {
        // Everything is set before a frame has run, so the component finds these values when it
        // starts. A test may still move the objects between this call and its first Frames().
        runTo = engine.CreateObject("Run To");
        runTo->transform().SetPosition({30, 0, 60});
        GameObject* go = engine.CreateObject("Deer");
        go->transform().SetPosition({10, 0, 20});
        go->AddComponent<Animator>();
        source = go->AddComponent<AudioSource>();
        source->clip = "roar";
        auto* a = go->AddComponent<AnimalMovement>();
        a->runningPoint = runTo;
        a->animalBehaviour = b;
        a->speed = 4;
        // Tests hand this body to OnTriggerEnter themselves, so the car's distance from the animal
        // plays no part. The tag must be on the object that holds the collider.
        car = engine.CreateObject("Car Body");
        car->tag = "Player";
        body = car->AddComponent<BoxCollider>();
        return a;
    }
    // Dereferences the result unchecked, which relies on Animal() having added the Animator.
    Animator& anim(AnimalMovement* a) { return *a->gameObject()->GetComponent<Animator>(); }
    Vec3 At(AnimalMovement* a) { return a->transform().position(); }

    // These point at what the latest Animal() call made; a second call overwrites them, so destroy
    // the old objects first, as the table test does.
    GameObject* runTo = nullptr;
    GameObject* car = nullptr;
    Collider* body = nullptr;
    AudioSource* source = nullptr;
};

// Runs the behaviours one after another in the same engine. Only SimpleWalk runs from its first
// frame, and it leaves idleAnimName empty.
TEST_F(AnimalTest, EachBehaviourStartsAsItSays) {
    struct {
        AnimalMovement::AnimalBehaviour behaviour;
        const char* idle;  // the bool set on start, or "isWalk" for a runner
        bool running;
    } cases[] = {{AnimalMovement::SimpleWalk, "isWalk", true},
                 {AnimalMovement::Behaviour1, "isIdle1", false},
                 {AnimalMovement::Behaviour2, "isIdle2", false},
                 {AnimalMovement::Behaviour3, "", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.idle);
        AnimalMovement* a = Animal(c.behaviour);
        Frames(1);
        EXPECT_EQ(a->isScared, c.running);
        EXPECT_EQ(a->idleAnimName, c.running ? "" : c.idle);
        // Exactly the bool named in the row may be set. Behaviour3 has an empty name that matches
        // none of the four, so all of them must be false.
        for (const char* b : {"isIdle1", "isIdle2", "isWalk", "isScared"})
            EXPECT_EQ(anim(a).GetBool(b), std::string(b) == c.idle) << b;
        EXPECT_FLOAT_EQ(a->startPoint.x, 10);
        EXPECT_FLOAT_EQ(a->endPoint.x, 20);
        EXPECT_FLOAT_EQ(a->endPoint.z, 40);
        // The frame after the Destroy calls lets them take effect before the next row creates
        // objects with the same names.
        engine.Destroy(a->gameObject());
        engine.Destroy(runTo);
        engine.Destroy(car);
        Frames(1);
    }
    // A component on no object shows the defaults that Animal() hides by setting speed to 4.
    AnimalMovement fresh;
    EXPECT_FLOAT_EQ(fresh.speed, 10);
    EXPECT_EQ(fresh.animalBehaviour, AnimalMovement::Behaviour1);
    EXPECT_EQ(fresh.idleAnimName, "");
}

// The delay is game time from the entry at t0. The checks at 3.95 s and 4.05 s leave three frames
// on either side of the 4 s mark.
TEST_F(AnimalTest, APlayerBodyScaresItAndItRunsFourSecondsLater) {
    AnimalMovement* a = Animal(AnimalMovement::Behaviour1);
    Frames(1);
    // Played first so that its stopping can be seen: it still sounds while the animal stands and
    // falls silent when the run begins.
    source->Play();
    float t0 = engine.time().time;
    a->OnTriggerEnter(*body);
    // The animator changes inside the call, with no frame in between. The animator's isScared bool
    // means frightened, while the component's isScared field turns true only once it runs.
    EXPECT_FALSE(anim(a).GetBool("isIdle1"));
    EXPECT_TRUE(anim(a).GetBool("isScared"));
    EXPECT_FALSE(a->isScared) << "scared, not running yet";
    RunUntil(t0 + 3.95f);
    EXPECT_FLOAT_EQ(At(a).x, 10) << "it stands for 4 s";
    EXPECT_TRUE(source->isPlaying());
    RunUntil(t0 + 4.05f);
    EXPECT_TRUE(a->isScared);
    EXPECT_TRUE(anim(a).GetBool("isWalk"));
    EXPECT_FALSE(anim(a).GetBool("isScared"));
    EXPECT_FALSE(source->isPlaying()) << "its call stops";
    // It heads for the point endPoint at `speed`, facing along endPoint.
    Vec3 from = At(a);
    // 30 frames are 0.5 s, so at speed 4 it covers 2 m.
    Frames(30);
    Vec3 moved = At(a) - from;
    EXPECT_NEAR(moved.Length(), 4 * 0.5f, 0.05f);
    // endPoint is used here as a place to run to: from about (10, 0, 20) to (20, 0, 40) the way is
    // along (10, 0, 20). That is also the direction of endPoint itself, so movement and facing
    // agree in this layout.
    Vec3 want = (a->endPoint - from).Normalized();
    EXPECT_NEAR(Vec3::Dot(moved.Normalized(), want), 1, 1e-3);
    EXPECT_GT(Vec3::Dot(a->transform().forward(), a->endPoint.Normalized()), 0.99f);
}

// Retagging the same body leaves the tag as the only difference from the scare test. 6 s is well
// past the 4 s delay, so a late start would show too.
TEST_F(AnimalTest, OtherBodiesDoNotScareIt) {
    AnimalMovement* a = Animal(AnimalMovement::Behaviour2);
    Frames(1);
    car->tag = "Untagged";
    a->OnTriggerEnter(*body);
    RunUntil(6);
    EXPECT_FALSE(a->isScared);
    EXPECT_TRUE(anim(a).GetBool("isIdle2"));
    EXPECT_FLOAT_EQ(At(a).x, 10);
}

// The entry comes at 10 s, so the run is due at 14 s; 13.9 and 14.1 lie on either side of it. The
// long wait first shows that nothing but the entry sets it off.
TEST_F(AnimalTest, Behaviour3StandsStillUntilEnteredThenRuns) {
    AnimalMovement* a = Animal(AnimalMovement::Behaviour3);
    RunUntil(10);
    EXPECT_FALSE(a->isScared);
    EXPECT_FLOAT_EQ(At(a).x, 10);
    a->OnTriggerEnter(*body);
    RunUntil(13.9f);
    EXPECT_FLOAT_EQ(At(a).x, 10);
    RunUntil(14.1f);
    EXPECT_TRUE(a->isScared);
    Frames(10);
    EXPECT_GT(At(a).x, 10);
}

// The first run is under way by 5 s, when the second entry restarts the 4 s wait, due at 9 s.
// Until then the animator shows fright while the component's isScared field stays true and the
// animal keeps moving.
TEST_F(AnimalTest, EnteredAgainWhileRunningItIsScaredAgainAndWalksAgainFourSecondsLater) {
    AnimalMovement* a = Animal(AnimalMovement::Behaviour1);
    Frames(1);
    a->OnTriggerEnter(*body);
    RunUntil(5);
    ASSERT_TRUE(a->isScared);
    a->OnTriggerEnter(*body);
    EXPECT_TRUE(anim(a).GetBool("isScared"));
    Vec3 before = At(a);
    RunUntil(8.9f);
    EXPECT_TRUE(a->isScared) << "it keeps running";
    // At speed 4 it could cover 15.6 m in these 3.9 s; the low bound only asks that it did not
    // stop.
    EXPECT_GT(Vec3::Distance(At(a), before), 1);
    EXPECT_TRUE(anim(a).GetBool("isScared"));
    RunUntil(9.1f);
    EXPECT_FALSE(anim(a).GetBool("isScared"));
    EXPECT_TRUE(anim(a).GetBool("isWalk"));
}

TEST_F(AnimalTest, NearItsRunningPointTheAnimalTurnsBackTowardsWhereItStarted) {
    // The running point a root object at (2, 0, 4) and the animal at the origin: endPoint is the
    // running point itself, and it runs there and back.
    AnimalMovement* a = Animal(AnimalMovement::SimpleWalk);
    // Both moves come before the first frame, so the start-up works from these positions. The
    // point is about 4.47 m away, so at speed 4 the animal is within 1.5 m of it after roughly
    // 0.75 s, before the check at 1 s.
    a->transform().SetPosition({0, 0, 0});
    runTo->transform().SetPosition({2, 0, 4});
    Frames(1);
    ASSERT_TRUE(a->isScared);
    RunUntil(1.0f);
    // Within 1.5 m the point went to where the animal started, and endPoint follows it.
    EXPECT_FLOAT_EQ(runTo->transform().position().x, 0);
    EXPECT_FLOAT_EQ(runTo->transform().position().z, 0);
    // With the point at x 0, endPoint.x is 0 less the animal's own x. The half metre leaves room
    // for its movement between the turn and this check.
    EXPECT_NEAR(a->endPoint.x, -At(a).x, 0.5f);
}

TEST_F(AnimalTest, PlayRoarSoundPlaysItsSource) {
    // The source is silent after a frame, so the sound heard later comes from the call alone.
    AnimalMovement* a = Animal(AnimalMovement::Behaviour1);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    a->PlayRoarSound();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(PropsTest, TheMonkeyRidesAlongOnThePlayersBodyAndJumps) {
    GameObject* car = engine.CreateObject("Car");
    // The tag and collider sit on a child, not on the car's root. The monkey must hang under that
    // child, and moving the root must still carry it.
    GameObject* bodyObj = engine.CreateObject("Body", &car->transform());
    bodyObj->tag = "Player";
    auto* body = bodyObj->AddComponent<BoxCollider>();
    GameObject* stranger = engine.CreateObject("Stranger");
    auto* other = stranger->AddComponent<BoxCollider>();
    GameObject* monkey = engine.CreateObject("Monkey");
    monkey->transform().SetPosition({1, 2, 3});
    auto* anim = monkey->AddComponent<Animator>();
    auto* m = monkey->AddComponent<MonkeyBehaviour>();
    Frames(1);
    // An untagged body comes first: it must neither take the monkey as a child nor start the jump.
    m->OnTriggerEnter(*other);
    EXPECT_EQ(monkey->parent(), nullptr);
    EXPECT_FALSE(anim->GetBool("isJump"));
    m->OnTriggerEnter(*body);
    EXPECT_EQ(monkey->parent(), bodyObj);
    EXPECT_TRUE(anim->GetBool("isJump"));
    EXPECT_FLOAT_EQ(monkey->transform().position().y, 2) << "it stays where it was";
    car->transform().SetPosition({0, 0, 50});
    // Joining the body kept the monkey's world position, so its z offset stays 3 and moving the
    // car to z 50 gives 53.
    EXPECT_FLOAT_EQ(monkey->transform().position().z, 53) << "and rides along";
}

TEST_F(PropsTest, TheTestControllerTurnsAndMovesByTheAxes) {
    Input::Reset();
    auto* p = engine.CreateObject("Walker")->AddComponent<Player>();
    EXPECT_FLOAT_EQ(p->movementSpeed, 10);
    EXPECT_FLOAT_EQ(p->turningSpeed, 60);
    // 60 frames are 1 s, so at speed 10 it goes 10 m along z. The tolerance of 0.01 leaves no room
    // for an axis that builds up slowly.
    Input::SetKey(Key::W, true);
    Frames(60);
    EXPECT_NEAR(p->transform().position().z, 10, 0.01f);
    Input::SetKey(Key::W, false);
    Input::SetKey(Key::D, true);
    // 90 frames are 1.5 s, which at 60 degrees a second makes 90 degrees.
    Frames(90);
    EXPECT_NEAR(p->transform().eulerAngles().y, 90, 0.1f);
    Input::Reset();
}

TEST_F(PropsTest, FollowCharacterTakesTheTargetsGroundPositionAndYawOnly) {
    GameObject* target = engine.CreateObject("Target");
    // The height of 1, the pitch of 10 and the roll of 5 are there to be ignored; only x, z and
    // the yaw of 70 may reach the camera.
    target->transform().SetPositionAndRotation({5, 1, -7}, Quat::Euler(10, 70, 5));
    GameObject* cam = engine.CreateObject("Above");
    cam->transform().SetPositionAndRotation({0, 30, 0}, Quat::Euler(90, 0, 0));
    cam->AddComponent<FollowCharacter>()->MainTarget = target;
    Frames(1);
    Vec3 p = cam->transform().position();
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.y, 30);
    EXPECT_FLOAT_EQ(p.z, -7);
    // Straight down, turned to the target's heading.
    EXPECT_NEAR(cam->transform().forward().y, -1, 1e-4);
    // Looking straight down, the camera's up vector lies flat and shows the heading: for 70
    // degrees that is about (0.94, 0, 0.34). Euler angles are ambiguous at this pitch.
    Vec3 up = cam->transform().up();
    EXPECT_NEAR(up.x, std::sin(70 * kDeg2Rad), 1e-3);
    EXPECT_NEAR(up.z, std::cos(70 * kDeg2Rad), 1e-3);
}

TEST_F(PropsTest, TheShowcaseCameraKeepsTurningWithTheGameStopped) {
    auto* r = engine.CreateObject("Showcase")->AddComponent<CameraRotation>();
    r->Speed = 12;
    // With the scale at 0 the turn can only come from unscaled time: 60 frames make 1 s, and Speed
    // 12 gives 12 degrees.
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_NEAR(r->transform().eulerAngles().y, 12, 0.05f);
    EXPECT_FLOAT_EQ(engine.time().time, 0) << "game time stood still";
    Time::SetTimeScale(1);
}

TEST_F(PropsTest, TheMiniMapPictureGoesIntoItsShareOfTheScreen) {
    // The picture list is static, so pictures left by an earlier test would upset the count.
    ImmediateGui::Clear();
    ImmediateGui::SetScreenSize({1280, 720});
    auto* gui = engine.CreateObject("GUI")->AddComponent<GUIManager>();
    EXPECT_FLOAT_EQ(gui->offset, 10);
    gui->MiniMapTexture = "@minimap";
    gui->MiniMapMaterial.color = {1, 1, 1, 0.8f};
    // x and w are shares of the screen's width, y and h of its height: 0.75 of 1280 is 960, 0.05
    // of 720 is 36, 0.2 of 1280 is 256 and 0.3 of 720 is 216. The offset of 10 does not enter into
    // it.
    gui->x = 0.75f;
    gui->y = 0.05f;
    gui->w = 0.2f;
    gui->h = 0.3f;
    Frames(1);
    ASSERT_EQ(ImmediateGui::pictures().size(), 1u);
    const GuiPicture& p = ImmediateGui::pictures()[0];
    EXPECT_EQ(p.texture, "@minimap");
    EXPECT_FLOAT_EQ(p.rect.x, 960);
    EXPECT_FLOAT_EQ(p.rect.y, 36);
    EXPECT_FLOAT_EQ(p.rect.width, 256);
    EXPECT_FLOAT_EQ(p.rect.height, 216);
    EXPECT_FLOAT_EQ(p.tint.a, 0.8f);
    Frames(1);
    EXPECT_EQ(ImmediateGui::pictures().size(), 1u) << "each pass draws anew";
    ImmediateGui::SetScreenSize({1920, 1080});
}

TEST_F(PropsTest, TheTurntableSpinsAgainstTheDragAndOnlyWhileDraggedOverIt) {
    GameObject* stage = engine.CreateObject("Stage");
    auto* rb = stage->AddComponent<Rigidbody>();
    rb->useGravity = false;
    stage->AddComponent<BoxCollider>()->size = {4, 0.5f, 4};
    auto* r = stage->AddComponent<Rotator>();
    EXPECT_EQ(r->rotationSpeed, 100);
    // The arguments are the pointer's movement and the time step: 2.5 * 100 * 0.02 is 5, turned
    // negative and put on the y axis.
    Vec3 t = r->DragTorque(2.5f, 0.02f);
    EXPECT_FLOAT_EQ(t.x, 0);
    EXPECT_FLOAT_EQ(t.y, -5);
    EXPECT_FLOAT_EQ(t.z, 0);
    GameObject* camObj = engine.CreateObject("Camera");
    camObj->AddComponent<Camera>()->aspect = 1920.0f / 1080.0f;
    camObj->transform().SetPosition({0, 0.25f, -10});
    ImmediateGui::SetScreenSize({1920, 1080});
    Frames(1);
    // A drag that starts beside the stage turns nothing; one that starts on it does.
    ScreenPointer::Set({100, 540}, true);
    ScreenPointer::Set({300, 540}, true);
    Frames(3);
    EXPECT_NEAR(rb->angularVelocity().y, 0, 1e-6);
    // The button goes up for a frame, so the press at the centre counts as a new drag and not as
    // the first one carried on.
    ScreenPointer::Set({960, 540}, false);
    Frames(1);
    ScreenPointer::NewFrame();
    ScreenPointer::Set({960, 540}, true);
    Frames(1);
    ScreenPointer::Set({1160, 540}, true);  // 200 px to the right: Mouse X 20
    Frames(2);                              // the torque acts in the next physics step
    // Only the sign is checked: a drag to the right must give a negative spin about y.
    EXPECT_LT(rb->angularVelocity().y, 0);
    ScreenPointer::Set({1160, 540}, false);
    ScreenPointer::NewFrame();
}

TEST_F(PropsTest, ThePaintSurfacePaintsWhereThePointerRayMeetsItAndShowsItsMap) {
    GameObject* camObj = engine.CreateObject("Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->aspect = 16.0f / 9.0f;
    camObj->transform().SetPositionAndRotation({0, 10, 0}, Quat::Euler(90, 0, 0));
    GameObject* surface = GroundBox("Canvas", {0, 0, 0}, {10, 0.2f, 10}, Layers::Default);
    auto* paint = surface->AddComponent<DrawWithMouse>();
    // Set before the first frame, in which the component also makes its splat map and gives it to
    // the surface's material.
    paint->cam = cam;
    Frames(1);
    ASSERT_TRUE(paint->splatMap);
    EXPECT_EQ(surface->GetComponent<MeshRenderer>()->material.splat, paint->splatMap);
    Color red = paint->drawMaterial.GetColor("_Color");
    EXPECT_FLOAT_EQ(red.r, 1);
    EXPECT_FLOAT_EQ(red.a, 1);
    EXPECT_TRUE(paint->PaintAtViewport({0.5f, 0.5f}));
    // The camera looks straight down at the middle of the box, so the centre of the view lands at
    // the middle of the map.
    EXPECT_NEAR(paint->splatMap->pending().back().coordinate.x, 0.5f, 1e-3);
    EXPECT_FALSE(paint->PaintAtViewport({0.02f, 0.02f})) << "beside the surface";
    // The miss added no stamp, so the count is still that of the one hit.
    EXPECT_EQ(paint->splatMap->stamps(), 1);
    ASSERT_FALSE(ImmediateGui::pictures().empty());
    const GuiPicture& p = ImmediateGui::pictures().back();
    EXPECT_EQ(p.texture, "@rt" + std::to_string(paint->splatMap->serial()));
    EXPECT_FLOAT_EQ(p.rect.x, 0);
    EXPECT_FLOAT_EQ(p.rect.width, 256);
}

TEST_F(PropsTest, TheReplacerPutsEachDummyInThePlaceOfTheMatchingObject) {
    GameObject* ours = engine.CreateObject("Ours");
    for (int i = 0; i < 3; ++i) {
        GameObject* o = engine.CreateObject("Tree " + std::to_string(i), &ours->transform());
        o->transform().localPosition = {static_cast<float>(i) * 4, 0, 1};
        o->transform().localScale = {1, 1.5f + static_cast<float>(i), 1};
    }
    GameObject* dummies = engine.CreateObject("Dummies");
    // One dummy more than there are trees, so one is left over for the second run.
    for (int i = 0; i < 4; ++i)
        engine.CreateObject("Dummy", &dummies->transform());
    GameObject* parent = engine.CreateObject("Forest");
    auto* rep = engine.CreateObject("Tool")->AddComponent<Replacer>();
    rep->OurMainObjectsParent = ours;
    rep->TemplateDummyObjectsParent = dummies;
    rep->Parent = parent;
    rep->Name = "Pine";
    LogCapture log;
    rep->ReplaceAll();
    ASSERT_EQ(parent->transform().childCount(), 3);
    // Dummies are moved to the new parent, not copied: three of the four are gone from here.
    EXPECT_EQ(dummies->transform().childCount(), 1);
    for (int i = 0; i < 3; ++i) {
        Transform* t = parent->transform().GetChild(i);
        EXPECT_EQ(t->gameObject()->name, "Pine_" + std::to_string(i));
        EXPECT_FLOAT_EQ(t->localPosition.x, static_cast<float>(i) * 4);
        EXPECT_FLOAT_EQ(t->localScale.y, 1.5f + static_cast<float>(i));
    }
    ASSERT_GE(log.lines().size(), 4u);
    EXPECT_NE(log.lines()[0].find('3'), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[1].find("Loop"), std::string::npos);

    // Too few dummies: it says so and stops, leaving what it placed.
    rep->ReplaceAll();
    // The second run places the one dummy left, making 3 + 1, and then finds none for the next
    // tree.
    EXPECT_EQ(parent->transform().childCount(), 4);
    EXPECT_NE(log.lines().back().find("no children left"), std::string::npos);
}

}  // namespace
}  // namespace th
