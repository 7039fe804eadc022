// The rule checkers and street actors: signals, turns, speed zones, double lines,
// pedestrians, the warden and barriers, the see-through container and the self-removing car.
#include "city/CharacterMove.h"
#include "city/CityFixture.h"
#include "city/DestroyVehicle.h"
#include "city/DoubleLineChecker.h"
#include "city/EntryPointChecker.h"
#include "city/SignalChecker.h"
#include "city/SpeedLimitChecker.h"
#include "city/StopBarrier.h"
#include "city/TransparentContainer.h"
#include "city/WardenBarrier.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace th {
namespace {

using test::CityTest;
using Turn = EntryPointChecker::Turn;

// Sets only the name, so the remaining fields keep the defaults of AnimParameter. The tests read
// these parameters back with GetBool.
AnimParameter Bool(const char* name) {
    AnimParameter p;
    p.name = name;
    return p;
}

AnimState State(const char* name) {
    AnimState s;
    s.name = name;
    return s;
}

// Tests here mostly call the trigger handlers by hand instead of driving the car into them, which
// gives exact control over how often and in what order a checker hears of each collider.
class CityCheckersTest : public CityTest {
protected:
    // Checkers stand well away from the car, so only the calls a test makes reach them.
    template <class T>
    T* Place(const std::string& name, Vec3 at = {300, 0, 300}) {
        GameObject* go = engine.CreateObject(name);
        // The running count spreads the objects 20 m apart along z: the first lands at z = 300,
        // the second at 320. It is not reset by Load, so a test that loads in a loop keeps moving
        // outwards.
        go->transform().SetPosition(at + Vec3{0, 0, 20.0f * static_cast<float>(placed_++)});
        // The collider goes on before the checker, so it is already on the object when T is added.
        go->AddComponent<BoxCollider>()->isTrigger = true;
        return go->AddComponent<T>();
    }
    // Sets the yaw at once without driving. The signal stores this heading and the exit compares
    // against it.
    void Heading(float deg) { Car()->transform().SetEulerAngles({0, deg, 0}); }
    int placed_ = 0;
    // A collider with neither the player's tag nor a rigidbody, for checking that a handler
    // ignores it. Every call creates another object.
    Collider& Stranger() {
        GameObject* go = engine.CreateObject("Stranger");
        return *go->AddComponent<BoxCollider>();
    }
};

// Each bound is tested on both sides: 35 is no turn but 36 is left, 109 is left but 110 is no
// turn. The far ranges cover turns that cross north, where the raw difference wraps, so -270
// counts as left just like 90. A U-turn at -180 falls between the ranges.
TEST_F(CityCheckersTest, TurnBoundsAreExclusive) {
    struct Row {
        float d;
        Turn turn;
    };
    const Row rows[] = {
        {35, Turn::None},   {36, Turn::Left},   {90, Turn::Left},   {109, Turn::Left},
        {110, Turn::None},  {150, Turn::None},  {200, Turn::None},  {201, Turn::Right},
        {270, Turn::Right}, {299, Turn::Right}, {300, Turn::None},  {0, Turn::None},
        {-35, Turn::None},  {-36, Turn::Right}, {-90, Turn::Right}, {-109, Turn::Right},
        {-110, Turn::None}, {-180, Turn::None}, {-200, Turn::None}, {-201, Turn::Left},
        {-270, Turn::Left}, {-299, Turn::Left}, {-300, Turn::None}, {355, Turn::None},
    };
    for (const Row& r : rows)
        EXPECT_EQ(EntryPointChecker::Classify(r.d), r.turn) << r.d;
}

// The angle judged is the heading at the signal minus the heading at the exit, so the signal has
// to be entered first. The heading is kept in a static member, which is how two separate checkers
// share it.
TEST_F(CityCheckersTest, ASignalStoresTheHeadingAndTheExitJudgesTheTurn) {
    struct Row {
        float atSignal, atExit;
        int indicator;
        int bonus;
        int fines;
    };
    // In the first row 0 - 270 = -270, which Classify calls left, and the left indicator is on, so
    // the turn pays 300. In the fifth, 0 - 90 = -90 is a right turn with the indicators off, which
    // costs 150 and counts one fine.
    const Row rows[] = {
        {0, 270, CarController::IndicatorLeft, 300, 0},   // left across north: d = -270
        {180, 90, CarController::IndicatorLeft, 300, 0},  // left: d = 90
        {0, 90, CarController::IndicatorRight, 300, 0},   // right: d = -90
        {270, 0, CarController::IndicatorRight, 300, 0},  // right across north: d = 270
        {0, 90, CarController::IndicatorsOff, -150, 1},   // right without the indicator
        {90, 90, CarController::IndicatorLeft, 0, 0},     // straight on: not judged
        {0, 180, CarController::IndicatorLeft, 0, 0},     // U-turn: not judged
    };
    for (const Row& r : rows) {
        // Loading for every row starts the bonus and the fines from zero again, which the expected
        // totals below rely on.
        Load();
        auto* signal = Place<SignalChecker>("Signal");
        auto* exitCheck = Place<EntryPointChecker>("Exit");
        Frames(1);
        Heading(r.atSignal);
        signal->OnTriggerEnter(CarCollider());  // no red lamp: a signal bonus
        EXPECT_NEAR(SignalChecker::yaxisRotation, r.atSignal, 1e-3);
        Heading(r.atExit);
        car().indicatorsOn = r.indicator;
        exitCheck->OnTriggerEnter(CarCollider());
        // The signal's own 300 is part of every total: a correct turn gives 600, a turn without
        // the indicator 150, and one that is not judged stays at 300.
        EXPECT_EQ(city().bonusCount, 300 + r.bonus) << r.atSignal << " -> " << r.atExit;
        EXPECT_EQ(city().challanCounter, r.fines) << r.atSignal << " -> " << r.atExit;
    }
}

// The lamp object's active state decides: active means red and a fine of 150, inactive means a
// bonus of 300. The test above relies on the third case, a signal with no lamp assigned, which
// also pays.
TEST_F(CityCheckersTest, ARedSignalFinesAndAnyOtherPays) {
    Load();
    auto* signal = Place<SignalChecker>("Signal");
    GameObject* red = engine.CreateObject("Red");
    signal->redLight = Handle<GameObject>(red);
    signal->OnTriggerEnter(CarCollider());
    // The exit separates the two passes and adds no fine of its own: the count is still 1 below.
    signal->OnTriggerExit(CarCollider());
    EXPECT_EQ(city().challanCounter, 1);
    EXPECT_EQ(TextAt("Canvas/CityUI/Alert/Text"), "Move When Signal Turns Green");
    red->SetActive(false);
    // Drops the lines recorded for the fine, so the check on the voices below sees only the second
    // pass.
    traces.clear();
    signal->OnTriggerEnter(CarCollider());
    EXPECT_EQ(city().challanCounter, 1);
    EXPECT_EQ(city().bonusCount, -150 + 300);
    EXPECT_EQ(TextAt("Canvas/CityUI/Alert/Text"), "Signal Bonus");
    EXPECT_TRUE(Voices().empty());  // a signal bonus has no line
}

// The fine comes from staying in the zone and the bonus from leaving it. A fine taken inside
// suppresses the bonus on the way out.
TEST_F(CityCheckersTest, TheSpeedLimitFinesOnceAboveTheLimitAndPaysForCleanLeaves) {
    Load();
    auto* zone = Place<SpeedLimitChecker>("Zone");
    zone->speedLimit = 40;
    car().speed = 40;  // exactly the limit
    zone->OnTriggerStay(CarCollider());
    EXPECT_EQ(city().challanCounter, 0);
    zone->OnTriggerExit(CarCollider());
    zone->OnTriggerExit(CarCollider());  // every clean leave pays
    EXPECT_EQ(city().bonusCount, 600);
    car().speed = 40.01f;
    zone->OnTriggerStay(CarCollider());
    // A stay is reported again and again while the car is inside, so the second call must not fine
    // again. The isChallaned flag records that this zone has already fined.
    zone->OnTriggerStay(CarCollider());
    EXPECT_EQ(city().challanCounter, 1);
    EXPECT_TRUE(zone->isChallaned);
    // This leave pays nothing because the zone has fined: 600 - 150 = 450, not 750.
    zone->OnTriggerExit(CarCollider());
    EXPECT_EQ(city().bonusCount, 600 - 150);
}

// The exit is what makes the line ready to fine again. Two enters without an exit between them
// count as one crossing, as the test with two colliders shows.
TEST_F(CityCheckersTest, EachDoubleLineCrossingIsFined) {
    Load();
    auto* line = Place<DoubleLineChecker>("Line");
    for (int k = 0; k < 2; ++k) {
        line->OnTriggerEnter(CarCollider());
        line->OnTriggerExit(CarCollider());
    }
    EXPECT_EQ(city().challanCounter, 2);
    EXPECT_EQ(Count("audio: voice 9"), 2);
    EXPECT_EQ(TextAt("Canvas/CityUI/Alert/Text"), "Double Line Crossed");
}

TEST_F(CityCheckersTest, ACarWithTwoCollidersEntersAndLeavesAsOneBody) {
    Load();
    GameObject* cabin = engine.CreateObject("Cabin", &Car()->transform());
    // The second collider carries the player's tag as well, so the checkers cannot tell it apart
    // by tag. Only the shared rigidbody shows that both belong to one car.
    cabin->tag = "Player";
    Collider& second = *cabin->AddComponent<BoxCollider>();
    Frames(1);
    // The rest of the test means nothing unless the cabin's collider belongs to the car's
    // rigidbody, so it stops here if that does not hold.
    ASSERT_EQ(second.attachedRigidbody(), CarCollider().attachedRigidbody());
    auto* line = Place<DoubleLineChecker>("Line");
    auto* box = Place<TransparentContainer>("Container");
    auto* mesh = box->gameObject()->AddComponent<MeshRenderer>();
    box->TransContainer = Handle<MeshRenderer>(mesh);
    box->Trans_Material.transparent = true;
    // Both colliders enter before either leaves, as happens when a car with two boxes rolls into a
    // trigger. The line must fine on the first enter only.
    for (auto* c : {&CarCollider(), &second}) {
        line->OnTriggerEnter(*c);
        box->OnTriggerEnter(*c);
    }
    EXPECT_EQ(city().challanCounter, 1);
    EXPECT_TRUE(mesh->material.transparent);
    box->OnTriggerExit(CarCollider());
    EXPECT_TRUE(mesh->material.transparent);  // the cabin is still behind it
    box->OnTriggerExit(second);
    EXPECT_FALSE(mesh->material.transparent);
}

TEST_F(CityCheckersTest, CheckersIgnoreBodiesThatAreNotThePlayers) {
    Load();
    Collider& other = Stranger();
    // A high speed gives the zone something to fine, so a count of zero comes from ignoring the
    // collider and not from slow driving.
    car().speed = 200;
    auto* zone = Place<SpeedLimitChecker>("Zone");
    zone->OnTriggerStay(other);
    zone->OnTriggerExit(other);
    Place<DoubleLineChecker>("Line")->OnTriggerEnter(other);
    Place<SignalChecker>("Signal")->OnTriggerEnter(other);
    Place<EntryPointChecker>("Exit")->OnTriggerEnter(other);
    EXPECT_EQ(city().challanCounter, 0);
    // A stranger's exit must not pay either, although leaving a zone without a fine normally does.
    EXPECT_EQ(city().bonusCount, 0);
}

class PedestrianTest : public CityCheckersTest {
protected:
    // Builds everything a walker refers to: a hidden limp body with its hip, a separate
    // destination object and the animator flags. The destination is an object of its own because
    // stepping up a kerb moves it. The player must come within moveDistance metres before the
    // walker sets off.
    CharacterMove* Walker(Vec3 at, Vec3 to, int moveDistance = 30) {
        GameObject* body = engine.CreateObject("Limp Body");
        body->SetActive(false);
        auto* hip = body->AddComponent<Rigidbody>();
        // Without gravity the limp body stays where the hit puts it.
        hip->useGravity = false;
        body->AddComponent<SphereCollider>();
        GameObject* dest = engine.CreateObject("Destination");
        dest->transform().SetPosition(to);
        auto* p = Place<CharacterMove>("Walker");
        // Overrides the spread-out position from Place, since these tests measure distances from
        // the walker.
        p->transform().SetPosition(at);
        p->gameObject()->AddComponent<Animator>()->parameters = {Bool("isWalk"), Bool("isStep")};
        p->destination = Handle<GameObject>(dest);
        p->ragDoll = Handle<GameObject>(body);
        p->hipBoneRagDoll = Handle<Rigidbody>(hip);
        p->moveDistance = moveDistance;
        return p;
    }
    // The helper above does not assign anim, so the walker has to find its Animator by itself.
    // Call this only after at least one frame has run.
    bool Walking(CharacterMove* p) { return p->anim->GetBool("isWalk"); }
};

TEST_F(PedestrianTest, WalksAtTwoMetresASecondOnceThePlayerIsNearAndStopsAtTheDestination) {
    Load();
    // The car is 50 m away, outside the default moveDistance of 30, so half a second passes
    // without a step. Later it is moved to 20 m, which is inside.
    Car()->transform().SetPosition({0, 0, -50});
    CharacterMove* p = Walker({0, 0, 0}, {10, 0, 0});
    Seconds(0.5f);
    EXPECT_FALSE(p->isWalk);
    EXPECT_NEAR(p->transform().position().x, 0, 1e-4);
    Car()->transform().SetPosition({0, 0, -20});
    Frames(1);
    EXPECT_TRUE(p->isWalk);
    EXPECT_TRUE(Walking(p));
    Seconds(1.0f);
    EXPECT_NEAR(p->transform().position().x, 2.0f, 0.1f);
    // Six seconds at 2 m/s would cover 12 m, so being near 10 shows that the walker stopped. The
    // wide tolerance allows for stopping a little short of the exact point.
    Seconds(5.0f);
    EXPECT_NEAR(p->transform().position().x, 10.0f, 0.71f);
    // Arrived with the player still near: the walk flag alternates frame by frame.
    bool a = p->isWalk;
    Frames(1);
    EXPECT_NE(p->isWalk, a);
    // With the player far away nothing restarts the walk, so the alternation ends and the flag
    // stays down.
    Car()->transform().SetPosition({0, 0, -500});
    Frames(2);
    EXPECT_FALSE(p->isWalk);
}

// The step replaces the walk while it lasts: still climbing after 0.3 s, finished by 0.6 s, and
// then the walk flag comes back by itself.
TEST_F(PedestrianTest, AKerbStepsUpAndRaisesTheDestination) {
    Load();
    CharacterMove* p = Walker({50, 0, 50}, {60, 0, 50});
    p->isWalk = true;
    Frames(1);
    GameObject* kerb = engine.CreateObject("Kerb");
    kerb->tag = "Step";
    p->OnTriggerEnter(*kerb->AddComponent<BoxCollider>());
    EXPECT_TRUE(p->isStep);
    EXPECT_FALSE(p->isWalk);
    EXPECT_TRUE(p->anim->GetBool("isStep"));
    Seconds(0.3f);
    EXPECT_GT(p->transform().position().y, 0.3f);  // climbing
    Seconds(0.3f);
    EXPECT_FALSE(p->isStep);
    EXPECT_TRUE(p->isWalk);
    // The destination started at y = 0, so the kerb raised it by 1.3.
    EXPECT_NEAR(p->destination->transform().position().y, 1.3f, 1e-4);
}

TEST_F(PedestrianTest, AHitFinesOnceAndLeavesTheLimpBody) {
    Load();
    CharacterMove* p = Walker({3, 0, 7}, {10, 0, 7});
    Frames(1);
    // Clears what the first frame recorded, so that the order of the voices, 9 for the fine and
    // then 11, can be compared exactly.
    traces.clear();
    p->OnTriggerEnter(CarCollider());
    p->OnTriggerEnter(CarCollider());  // a second collider of the same car
    EXPECT_EQ(city().challanCounter, 1);
    EXPECT_EQ(Voices(), (std::vector<std::string>{"9", "11"}));
    EXPECT_EQ(TextAt("Canvas/CityUI/Alert/Text"), "You Hit Pedestrian");
    EXPECT_FALSE(p->gameObject()->activeSelf());
    GameObject* body = p->ragDoll.get();
    EXPECT_TRUE(body->activeSelf());
    // The body was created without a position while the walker stands at (3, 0, 7), so a distance
    // of 0 shows that the hit moved it there.
    EXPECT_NEAR(Vec3::Distance(body->transform().position(), p->transform().position()), 0, 1e-4);
}

TEST_F(CityCheckersTest, TheWardenWavesWhileThePlayerIsThereAndTheGuardOpensOnce) {
    Load();
    auto* warden = Place<WardenBarrier>("Warden");
    // The warden's animator sits on a child and the guard's on its own object. The component has
    // to find both.
    GameObject* figure = engine.CreateObject("Figure", &warden->transform());
    auto* wardenAnim = figure->AddComponent<Animator>();
    wardenAnim->parameters = {Bool("isReverseIndication")};
    auto* guard = Place<WardenBarrier>("Guard");
    guard->wardenState = WardenBarrier::BarrierOpener;
    auto* guardAnim = guard->gameObject()->AddComponent<Animator>();
    guardAnim->parameters = {Bool("isButtonPress")};
    Frames(1);
    EXPECT_EQ(warden->anim.get(), wardenAnim);
    // The warden waves from the first frame, before any trigger call. An exit stops it and an
    // enter starts it again.
    EXPECT_TRUE(wardenAnim->GetBool("isReverseIndication"));
    warden->OnTriggerExit(CarCollider());
    EXPECT_FALSE(wardenAnim->GetBool("isReverseIndication"));
    warden->OnTriggerEnter(CarCollider());
    EXPECT_TRUE(wardenAnim->GetBool("isReverseIndication"));
    guard->OnTriggerEnter(CarCollider());
    // Leaving does not release the button: unlike the warden's wave, the guard's flag stays set.
    guard->OnTriggerExit(CarCollider());
    EXPECT_TRUE(guardAnim->GetBool("isButtonPress"));
}

TEST_F(CityCheckersTest, TheStopBarrierLowersWhileThePlayerStaysAndRisesAfter) {
    Load();
    auto* barrier = Place<StopBarrier>("Barrier");
    GameObject* arm = engine.CreateObject("Arm");
    auto* anim = arm->AddComponent<Animator>();
    anim->states = {State("Stop"), State("Back")};
    barrier->animator = Handle<Animator>(anim);
    // A stranger plays no state at all, so the animator's current state is still empty.
    barrier->OnTriggerStay(Stranger());
    EXPECT_EQ(anim->currentState, "");
    barrier->OnTriggerStay(CarCollider());
    EXPECT_EQ(anim->currentState, "Stop");
    // Staying is reported repeatedly, and the barrier must remain in its lowered state through the
    // repeats.
    barrier->OnTriggerStay(CarCollider());
    EXPECT_EQ(anim->currentState, "Stop");
    barrier->OnTriggerExit(CarCollider());
    EXPECT_EQ(anim->currentState, "Back");
    // This call leaves the animator disabled, as the next check shows.
    barrier->EnableAnimator();
    EXPECT_FALSE(anim->enabled());
}

TEST_F(CityCheckersTest, TheContainerTurnsSeeThroughAndBack) {
    Load();
    auto* box = Place<TransparentContainer>("Container");
    auto* mesh = box->gameObject()->AddComponent<MeshRenderer>();
    // The two materials share a colour and differ in alpha, 1 against 0.3. The last check
    // therefore proves that the original material came back, not merely that the transparent flag
    // was cleared.
    mesh->material.color = {0.6f, 0.2f, 0.1f, 1};
    box->TransContainer = Handle<MeshRenderer>(mesh);
    box->Trans_Material.color = {0.6f, 0.2f, 0.1f, 0.3f};
    box->Trans_Material.transparent = true;
    box->OnTriggerEnter(Stranger());
    EXPECT_FALSE(mesh->material.transparent);
    box->OnTriggerEnter(CarCollider());
    EXPECT_TRUE(mesh->material.transparent);
    box->OnTriggerExit(CarCollider());
    EXPECT_FALSE(mesh->material.transparent);
    EXPECT_EQ(mesh->material.color, (Color{0.6f, 0.2f, 0.1f, 1}));
}

TEST_F(CityCheckersTest, AVehicleRemovesItself) {
    Load();
    // The pointer from Place is not kept, since the component goes away with its object. The
    // lookup by name follows after a frame, which gives the removal time to complete.
    Place<DestroyVehicle>("Parked Car")->VehicleDestroy();
    Frames(1);
    EXPECT_EQ(engine.FindPath("Parked Car"), nullptr);
}

}  // namespace
}  // namespace th
