// Engine rules that the game relies on: callback order, activation, delayed calls and routines,
// time scale, weak handles, deferred destroy, scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "support/TestComponents.h"

namespace th {
namespace {

using test::Journal;
using test::Recorder;

// Drives an Engine frame by frame and compares the outcome with exact expectations. Recorder
// components append label-prefixed callback names to one journal shared by the whole process, and
// Take empties it, so a check sees just what happened since the previous Take. Many expected
// counts rest on the frame length: a frame of 1/60 s is shorter than the 0.02 s fixed step, so the
// first frame runs no fixed step and the second runs one. Component types declared here must be
// added to the Registry before a test attaches them to an object.
constexpr float kFrame = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
protected:
    // The journal outlives a test, so entries left by the previous one would otherwise show up in
    // the first Take of the next.
    void SetUp() override {
        test::RegisterTestTypes();
        Journal().clear();
    }
    // Journal() hands out the shared list itself, so the entries are copied before the list is
    // cleared.
    std::vector<std::string> Take() {
        auto j = Journal();
        Journal().clear();
        return j;
    }
    // The label can be set only after AddComponent has returned. On an active object Awake and
    // OnEnable have run by then and are logged under the default label "r"; under an inactive
    // parent they are still to come and carry the given label.
    Recorder* Make(const std::string& label, Transform* parent = nullptr) {
        auto* go = engine.CreateObject(label, parent);
        auto* r = go->AddComponent<Recorder>();
        r->label = label;
        return r;
    }
    Engine engine;
};

TEST_F(EngineTest, CallbacksRunInFrameOrder) {
    Make("a");
    // Awake and OnEnable run at once when the component is added to an active object (before
    // the test could give it its label).
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    engine.Frame(kFrame);  // t = 0.0167: no fixed step is due yet
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"}));
    engine.Frame(kFrame);  // t = 0.0333: one fixed step (0.02)
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"}));
}

// The first frame reaches 0.0167 s and owes no fixed step, so the Take after it loses none. With
// the 59 frames that follow, 60 frames make 1 s of game time, and 1 / 0.02 = 50 steps.
TEST_F(EngineTest, FixedStepsFollowScaledTime) {
    Make("a");
    engine.Frame(kFrame);
    Take();
    int fixed = 0;
    for (int i = 0; i < 59; ++i)
        engine.Frame(kFrame);
    for (auto& e : Take())
        fixed += e == "a.FixedUpdate";
    EXPECT_EQ(fixed, 50);  // one second of game time at 0.02 s
    // At scale 0 game time stands still, so no further fixed step falls due; the other callbacks
    // may go on, which is why only the fixed ones are ruled out below.
    Time::SetTimeScale(0);
    for (int i = 0; i < 30; ++i)
        engine.Frame(kFrame);
    for (auto& e : Take())
        EXPECT_NE(e, "a.FixedUpdate");
}

TEST_F(EngineTest, AFrameCatchesUpABoundedAmountWhateverTheTimeScale) {
    Make("a");
    engine.Frame(kFrame);
    Take();
    // The most steps one frame can owe. With a cap of a third of a second, 0.3333 / 0.02 = 16.67,
    // and the added 1 covers the part of a step carried over from earlier frames.
    const float maxSteps = engine.time().maximumDeltaTime / engine.time().fixedDeltaTime + 1;
    const struct {
        float scale;
        float stored;  // what the engine keeps
    } cases[] = {
        {2, 2},
        {100, 100},
        {1e30f, TimeState::kMaxTimeScale},
        {std::numeric_limits<float>::infinity(), TimeState::kMaxTimeScale},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {-5, 0},
    };
    // Each positive scale reaches the cap: even scale 2 turns the 0.25 s frame into 0.5 s, which
    // is cut to 0.333 s. Infinity and 1e30 are stored as the largest scale, while NaN and negative
    // scales are stored as 0 and add no time at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Time::SetTimeScale(c.scale);
        EXPECT_EQ(Time::timeScale(), c.stored);
        const double before = engine.time().time;
        engine.Frame(0.25f);  // a slow frame on top
        const auto steps = std::count(Journal().begin(), Journal().end(), "a.FixedUpdate");
        Take();
        // Only an upper bound, since the exact number depends on the fraction of a step left over
        // from the case before.
        EXPECT_LE(steps, maxSteps);
        EXPECT_LE(engine.time().time - before, engine.time().maximumDeltaTime + 1e-6);
        EXPECT_NEAR(engine.time().time - before, std::min(0.25f * c.stored, 1.0f / 3.0f), 1e-6);
    }
    Time::SetTimeScale(1);
}

TEST_F(EngineTest, InactiveObjectsGetNoCallbacksUntilActivated) {
    auto* parent = engine.CreateObject("parent");
    parent->SetActive(false);
    // The child's own object is active; only its parent is off. Awake is therefore put off until
    // the parent is switched on, by which time the label is set, hence "child.Awake" and not
    // "r.Awake".
    Recorder* child = Make("child", &parent->transform());
    EXPECT_TRUE(Take().empty());  // no Awake while inactive in the hierarchy
    engine.Frame(kFrame);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.OnDisable"}));
    // Only the parent was switched off, so this shows that the answer takes the ancestors into
    // account and not just the object's own flag.
    EXPECT_FALSE(child->isActiveAndEnabled());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.OnEnable"}));  // Awake only once
}

// Flips two objects' active states from its Update.
class Flipper : public Component {
public:
    // Targets for one flip, not owned; null means there is nothing to switch.
    GameObject* off = nullptr;
    GameObject* on = nullptr;
    // Switches off before it switches on, the order in which the journal then shows OnDisable and
    // OnEnable. Both pointers are cleared at the end, so one assignment causes one flip and later
    // frames do nothing.
    void Update() override {
        if (off) off->SetActive(false);
        if (on) on->SetActive(true);
        off = on = nullptr;
    }
    static void Reflect(Fields<Flipper>&) {}
};

TEST_F(EngineTest, ActivationDuringAPassTakesEffectLaterInThatPass) {
    Registry::Get().Add<Flipper>("Flipper");
    // Made first, so it runs before the two it flips.
    auto* flipper = engine.CreateObject("flipper")->AddComponent<Flipper>();
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    // This frame gets Start out of the way for both recorders, so that no "Start" entry mixes with
    // the callbacks checked later.
    engine.Frame(kFrame);  // both start
    // Leaves a "b.OnDisable" entry behind, which the Take on the next line throws away.
    b->gameObject()->SetActive(false);
    Take();
    flipper->off = a->gameObject();
    flipper->on = b->gameObject();
    // The fixed step at 0.02 s comes before Update, when a is still on and b still off, so only a
    // logs it. The flipper then runs ahead of both: a loses its Update of this frame, and b,
    // switched on midway, still gets Update, LateUpdate and OnGUI.
    engine.Frame(kFrame);  // t = 0.0333: one fixed step, before the flip
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "a.OnDisable", "b.OnEnable",
                                                "b.Update", "b.LateUpdate", "b.OnGUI"}));
    engine.Frame(kFrame);  // t = 0.05: another fixed step
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"b.FixedUpdate", "b.Update", "b.LateUpdate", "b.OnGUI"}));
}

// Counts how often a delayed call and two endless routines have run, one waiting in game time and
// one in real time.
class Ticker : public Component {
public:
    int invoked = 0;
    int routineSteps = 0;
    int realSteps = 0;
    // Never returns by itself, so it ends only when the engine stops it. The counter goes up after
    // each wait: 0 until 0.5 s have passed, then 1.
    Routine Steps() {
        for (;;) {
            co_await WaitForSeconds{0.5f};
            ++routineSteps;
        }
    }
    // The same loop on unscaled time, so it goes on counting while the time scale is 0.
    Routine RealSteps() {
        for (;;) {
            co_await WaitForSecondsRealtime{0.5f};
            ++realSteps;
        }
    }
    static void Reflect(Fields<Ticker>&) {}
};

TEST_F(EngineTest, DelayedCallOutlivesDeactivationButRoutineStops) {
    Registry::Get().Add<Ticker>("Ticker");
    auto* go = engine.CreateObject("t");
    auto* t = go->AddComponent<Ticker>();
    // Due at 1 s, which falls after the deactivation at 0.67 s. The raw pointer in the capture
    // holds because t is not destroyed in this test.
    t->Invoke([t] { ++t->invoked; }, 1.0f);
    t->StartCoroutine(t->Steps());
    for (int i = 0; i < 40; ++i)
        engine.Frame(kFrame);  // 0.67 s
    EXPECT_EQ(t->routineSteps, 1);
    go->SetActive(false);
    // Brings the clock to 1.67 s. The delayed call falls due on the way, and a routine still alive
    // would have counted again at about 1.0 and 1.5 s.
    for (int i = 0; i < 60; ++i)
        engine.Frame(kFrame);
    EXPECT_EQ(t->invoked, 1);       // the delayed call ran although the object is inactive
    EXPECT_EQ(t->routineSteps, 1);  // the routine stopped with the deactivation
    go->SetActive(true);
    for (int i = 0; i < 60; ++i)
        engine.Frame(kFrame);
    EXPECT_EQ(t->routineSteps, 1);  // and does not come back
}

TEST_F(EngineTest, ZeroTimeScaleFreezesGameTimeWaitsOnly) {
    Registry::Get().Add<Ticker>("Ticker");
    auto* t = engine.CreateObject("t")->AddComponent<Ticker>();
    t->StartCoroutine(t->Steps());
    t->StartCoroutine(t->RealSteps());
    t->Invoke([t] { ++t->invoked; }, 0.25f);
    // Set after the routines and the delayed call were started, so waits already under way must
    // freeze too.
    Time::SetTimeScale(0);
    for (int i = 0; i < 120; ++i)
        engine.Frame(kFrame);  // two real seconds
    EXPECT_EQ(t->routineSteps, 0);
    EXPECT_EQ(t->invoked, 0);
    // Two real seconds hold four waits of 0.5 s.
    EXPECT_EQ(t->realSteps, 4);
    Time::SetTimeScale(1);
    // 31 frames make 0.517 s, enough for the 0.25 s call and for one 0.5 s wait even if rounding
    // leaves the 30th frame a hair short.
    for (int i = 0; i < 31; ++i)
        engine.Frame(kFrame);
    EXPECT_EQ(t->routineSteps, 1);
    EXPECT_EQ(t->invoked, 1);
}

TEST_F(EngineTest, ScheduledTwiceRunsTwiceAndRepeatingKeepsGoing) {
    Registry::Get().Add<Ticker>("Ticker");
    auto* t = engine.CreateObject("t")->AddComponent<Ticker>();
    // The two calls look alike but are scheduled separately; neither replaces the other, so the
    // count must reach 2.
    t->Invoke([t] { ++t->invoked; }, 0.1f);
    t->Invoke([t] { ++t->invoked; }, 0.1f);
    int reps = 0;
    // The first delay is 0 and the period 0.25 s, so by 0.92 s it has run four times and the fifth
    // run, at 1.0 s, is still ahead.
    t->InvokeRepeating([&reps] { ++reps; }, 0.0f, 0.25f);
    for (int i = 0; i < 55; ++i)
        engine.Frame(kFrame);  // 0.92 s
    EXPECT_EQ(t->invoked, 2);
    EXPECT_EQ(reps, 4);  // at 0, 0.25, 0.5, 0.75 s
    // Destroys the component, not its object. The second that follows would have held four more
    // runs, at 1.0, 1.25, 1.5 and 1.75 s.
    engine.Destroy(t);
    for (int i = 0; i < 60; ++i)
        engine.Frame(kFrame);
    EXPECT_EQ(reps, 4);  // the repeating call ended with its component
}

class Waiter : public Component {
public:
    // Each entry after "start" carries the frame number, so the log shows both the frame and the
    // place within it where a wait ended.
    std::vector<std::string> log;
    bool go = false;
    // Passes through three kinds of wait in turn and logs where each one resumes. The condition of
    // the last wait reads the member go through this, so the component must live as long as the
    // routine waits.
    Routine Run() {
        log.push_back("start");
        co_await NextFrame{};
        log.push_back("next@" + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};
        log.push_back("end@" + std::to_string(Time::frameCount()));
        co_await WaitUntil{[this] { return go; }};
        log.push_back("until@" + std::to_string(Time::frameCount()));
    }
    void LateUpdate() override { log.push_back("late@" + std::to_string(Time::frameCount())); }
    static void Reflect(Fields<Waiter>&) {}
};

TEST_F(EngineTest, RoutineWaitsResumeAtTheirPointsOfTheFrame) {
    Registry::Get().Add<Waiter>("Waiter");
    auto* w = engine.CreateObject("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Run());
    EXPECT_EQ(w->log, std::vector<std::string>{"start"});  // runs at once to its first wait
    engine.Frame(kFrame);                                  // frame 1
    engine.Frame(kFrame);                                  // frame 2
    // Frame 2 logged nothing but LateUpdate because the condition was still false. Set between
    // frames, the flag is seen in frame 3 ahead of LateUpdate.
    w->go = true;
    engine.Frame(kFrame);  // frame 3
    // next frame resumes after Update, before LateUpdate; end of frame after LateUpdate.
    EXPECT_EQ(w->log, (std::vector<std::string>{"start", "next@1", "late@1", "end@1", "late@2",
                                                "until@3", "late@3"}));
}

TEST_F(EngineTest, HandlesReadNullOnlyAfterTheDeferredDestroy) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", &parent->transform());
    // Handles to an object and to a component of its child, so one Destroy on the parent is
    // checked both directly and through the hierarchy.
    Handle<GameObject> hp(parent->gameObject());
    Handle<Recorder> hc(child);
    engine.Frame(kFrame);
    Take();
    engine.Destroy(parent->gameObject());
    EXPECT_TRUE(hp);  // still there until the end of the frame
    EXPECT_TRUE(hc);
    engine.Frame(kFrame);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);  // children go with their parent
    EXPECT_EQ(hc.get(), nullptr);
    auto j = Take();
    EXPECT_NE(std::find(j.begin(), j.end(), "c.OnDestroy"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "p.OnDisable"), j.end());
    // Both recorders must be gone from type searches too, not just from the handles.
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(EngineTest, DestroyingAComponentLeavesItsObject) {
    Recorder* r = Make("a");
    // The handle is taken from r before the destroy, since r may not be used once the next frame
    // has carried it out.
    Handle<GameObject> go(r->gameObject());
    engine.Destroy(r);
    engine.Frame(kFrame);
    EXPECT_TRUE(go);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST_F(EngineTest, ReparentingKeepsWorldPlacement) {
    auto* a = engine.CreateObject("a");
    a->transform().localPosition = {10, 0, 0};
    a->transform().localRotation = Quat::Euler(0, 90, 0);
    auto* b = engine.CreateObject("b");
    b->transform().localPosition = {1, 2, 3};
    // With no second argument the world placement is kept, so b's local fields must change to make
    // up for a parent that stands at x = 10 and is turned by 90 degrees.
    b->transform().SetParent(&a->transform());
    Vec3 p = b->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    // Moves the parent by 10 along x. A shift of the parent moves the child by the same amount
    // whatever the parent's rotation, so b goes from x = 1 to 11.
    a->transform().localPosition = {20, 0, 0};
    EXPECT_NEAR(b->transform().position().x, 11, 1e-4);  // moves with its parent now
    b->transform().SetParent(nullptr);
    EXPECT_NEAR(b->transform().position().x, 11, 1e-4);
    // Back at the top level b comes after a, which has index 0.
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
}

TEST_F(EngineTest, HeadingIsTheYawInZeroTo360) {
    auto* a = engine.CreateObject("a");
    // The pitch of 10 degrees must not leak into the heading. The list covers zero, a negative yaw
    // (-90 must read 270) and 359.5, close to the wrap; 360 itself is never a valid result.
    for (float yaw : {0.0f, 45.0f, 179.0f, 270.0f, -90.0f, 359.5f}) {
        a->transform().localRotation = Quat::Euler(10, yaw, 0);
        float h = a->transform().heading();
        float want = yaw < 0 ? yaw + 360 : yaw;
        EXPECT_NEAR(h, want, 1e-2) << yaw;
        EXPECT_GE(h, 0);
        EXPECT_LT(h, 360);
    }
}

TEST_F(EngineTest, MoveToLastSiblingChangesOrder) {
    auto* p = engine.CreateObject("p");
    auto* a = engine.CreateObject("a", &p->transform());
    engine.CreateObject("b", &p->transform());
    a->transform().SetAsLastSibling();
    EXPECT_EQ(p->transform().GetChild(0)->gameObject()->name, "b");
    EXPECT_EQ(p->transform().GetChild(1)->gameObject()->name, "a");
}

// Only LateUpdate and Update, the first marked as serving only the view.
class ViewMarker : public Component {
public:
    // Read from the type itself, so it holds for all instances. Headless frames drop the
    // LateUpdate of such a type but keep its Update.
    static constexpr bool kViewOnly = true;
    void Update() override { test::Journal().push_back("view.Update"); }
    void LateUpdate() override { test::Journal().push_back("view.LateUpdate"); }
    static void Reflect(Fields<ViewMarker>&) {}
};

// A scene system whose fixed step takes at least `ms` of wall time.
class SlowSystem : public SceneSystem {
public:
    explicit SlowSystem(float ms) : ms_(ms) {}
    // Spins on the steady clock, which never runs backwards, so a step cannot end early; 3 ms
    // becomes 3000 microseconds. The time may run over, so checks can only use a lower bound.
    void FixedStep(float) override {
        auto until = std::chrono::steady_clock::now() +
                     std::chrono::microseconds(static_cast<long>(ms_ * 1000));
        while (std::chrono::steady_clock::now() < until) {
        }
    }

private:
    float ms_;
};

TEST_F(EngineTest, HeadlessFramesLeaveOutOnlyTheViewOnlyLateUpdates) {
    Registry::Get().Add<ViewMarker>("ViewMarker");
    Make("a");
    engine.CreateObject("v")->AddComponent<ViewMarker>();
    engine.Frame(kFrame);
    Take();
    engine.SetHeadless(true);
    engine.Frame(kFrame);
    // The missing "view.LateUpdate" is the only difference from the list expected after headless
    // is switched off again; OnGUI runs in both.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "view.Update",
                                                "a.LateUpdate", "a.OnGUI"}));
    engine.SetHeadless(false);
    engine.Frame(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "view.Update",
                                                "a.LateUpdate", "view.LateUpdate", "a.OnGUI"}));
}

TEST_F(EngineTest, TheFrameCostHoldsTheSimulationAndTheSystemsStepsWithinIt) {
    engine.activeScene().AddSystem(std::make_unique<SlowSystem>(3.0f));
    engine.Frame(kFrame);  // no fixed step yet
    // Exactly 0 and not merely small, because no step ran in this frame.
    EXPECT_EQ(engine.frameCost().physicsMs, 0);
    EXPECT_GE(engine.frameCost().simulationMs, 0);
    engine.Frame(kFrame);  // one fixed step
    EXPECT_GE(engine.frameCost().physicsMs, 3.0f);
    EXPECT_GE(engine.frameCost().simulationMs, engine.frameCost().physicsMs);
    // The clock goes from 0.0333 to 0.1333 s. That makes six steps due in all, of which one is
    // done; the other five take at least 3 ms each, hence 15 ms.
    engine.Frame(0.1f);  // 0.1 s of game time: five fixed steps
    EXPECT_GE(engine.frameCost().physicsMs, 15.0f);
}

// The world placement a transform keeps equals the one worked out afresh (the same arithmetic,
// parent by parent), bit for bit, after every kind of change: direct writes to an ancestor's
// fields, setters, re-parenting, and a parent destroyed and another made in its place.
Vec3 FreshPosition(const Transform& t);
// Works down from the root and normalizes after each product, while a root's own rotation is
// returned as written. Since results are compared bit for bit, the order of the factors and the
// place of the normalizing are part of the expected answer.
Quat FreshRotation(const Transform& t) {
    const Transform* p = t.parent();
    return p ? (FreshRotation(*p) * t.localRotation).Normalized() : t.localRotation;
}
Vec3 FreshScale(const Transform& t) {
    const Transform* p = t.parent();
    return p ? Vec3::Scale(FreshScale(*p), t.localScale) : t.localScale;
}
// The local position is scaled by the parent's world scale, then rotated, then shifted. At set-up
// the root has scale (2, 1, 0.5) and neither turn nor offset, so mid's (1, 2, 3) lands at (2, 2,
// 1.5).
Vec3 FreshPosition(const Transform& t) {
    const Transform* p = t.parent();
    return p ? FreshPosition(*p) + FreshRotation(*p) * Vec3::Scale(FreshScale(*p), t.localPosition)
             : t.localPosition;
}

TEST_F(EngineTest, KeptWorldPlacementsFollowEveryChangeBitForBit) {
    auto* root = engine.CreateObject("root");
    auto* mid = engine.CreateObject("mid", &root->transform());
    auto* leaf = engine.CreateObject("leaf", &mid->transform());
    auto* other = engine.CreateObject("other");
    root->transform().localScale = {2, 1, 0.5f};
    mid->transform().localPosition = {1, 2, 3};
    mid->transform().localRotation = Quat::Euler(10, 20, 30);
    leaf->transform().localPosition = {0.5f, -1, 4};
    other->transform().localRotation = Quat::Euler(0, 45, 0);
    // Compares bytes, because == would let 0 and -0 pass as equal. The text names the change made
    // just before, so a failure tells which one was not followed. The round trip through
    // TransformPoint only needs to be close, as inverting rounds.
    auto same = [&](const char* after) {
        const Transform& t = leaf->transform();
        Vec3 p = t.position(), fp = FreshPosition(t);
        Quat q = t.rotation(), fq = FreshRotation(t);
        Vec3 s = t.lossyScale(), fs = FreshScale(t);
        EXPECT_EQ(std::memcmp(&p, &fp, sizeof p), 0) << after;
        EXPECT_EQ(std::memcmp(&q, &fq, sizeof q), 0) << after;
        EXPECT_EQ(std::memcmp(&s, &fs, sizeof s), 0) << after;
        Vec3 tp = t.TransformPoint({1, 1, 1});
        Vec3 back = t.InverseTransformPoint(tp);
        EXPECT_NEAR(back.x, 1, 1e-3f) << after;
    };
    same("set-up");
    // No call goes with this write, so the leaf two levels down must notice it by the time its
    // placement is read.
    root->transform().localPosition.x = 7;  // a direct write, no setter
    same("an ancestor's field written directly");
    root->transform().localRotation = Quat::Euler(0, 0, 5);
    same("an ancestor turned directly");
    mid->transform().SetPosition({3, 3, 3});
    same("the parent placed through its setter");
    leaf->transform().localScale = {1, 3, 1};
    same("its own scale");
    mid->transform().SetParent(&other->transform());
    same("the parent moved under another object");
    leaf->transform().SetParent(&root->transform(), false);
    same("itself moved under its grandparent");
    // The leaf was moved out from under mid just before; as its child it would be destroyed too,
    // and the pointer used below would dangle.
    engine.Destroy(mid);
    engine.Frame(kFrame);
    // Made only after the frame that carried out the destroy, so it may land at the address mid
    // had. A kept placement recognised by the parent's pointer alone would then be stale.
    auto* again = engine.CreateObject("again", &root->transform());
    again->transform().localPosition = {9, 9, 9};
    leaf->transform().SetParent(&again->transform(), false);
    same("a new parent made after the old one went");
}

TEST(RandomTest, IntRangeExcludesTheTopAndSeedsRepeat) {
    Random::InitState(7);
    // Keeps the first 20 draws, to be compared with the draws after seeding again.
    std::vector<int> first;
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(1, 10);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 10);
        // Nine values are possible, so 2000 draws without a single 1 are out of the question
        // unless the low end is left out.
        sawLow = sawLow || v == 1;
        if (i < 20) first.push_back(v);
    }
    EXPECT_TRUE(sawLow);
    Random::InitState(7);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Random::Range(1, 10), first[static_cast<size_t>(i)]);
    // An empty range gives back its low end.
    EXPECT_EQ(Random::Range(5, 5), 5);
    // The float arguments pick the float version of Range; its top value is allowed here, unlike
    // in the int version.
    float f = Random::Range(0.5f, 0.75f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 0.75f);
}

}  // namespace
}  // namespace th
