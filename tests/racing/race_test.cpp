// The drag race: shift judging and its windows, the velocity changes, the tachometer's needle and
// red zones, the race clock, the opponent's pace rule, the first race's tutorial, the finish and
// the way out.
#include "racing/RaceFixture.h"

#include "audio/VoiceDialogs.h"
#include "core/PlayerData.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/AdOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "racing/EndRace.h"
#include "racing/RPMHandler.h"
#include "racing/RaceCamera.h"
#include "services/AdsController.h"

#include <algorithm>
#include <cmath>

namespace th::test {
namespace {

// Plays the drag race in the shipped scene and checks its judging, display, results and saved
// progress, after some tests of the static rules that need no scene. Race tests go through Load,
// which runs the first two frames, or Started, which goes on until the race has begun. They then
// set revs, gears or saved data by hand and call the car, the finish or the handler directly.
// Where no frame runs between setting a value and using it, the simulation cannot overwrite it.
// Saved data that the race reads on starting has to be written before the scene is loaded.
struct JudgeCase {
    float rpm;
    ShiftVerdict verdict;
};

class ShiftWindowTest : public ::testing::TestWithParam<JudgeCase> {};

// max 6000, lower 600, higher 2000: the window is 4000..5400, both ends Perfect.
TEST_P(ShiftWindowTest, JudgesAgainstTheClosedWindow) {
    // Both offsets are taken down from the maximum, so the higher one gives the lower end: 6000 -
    // 2000 = 4000 and 6000 - 600 = 5400.
    EXPECT_EQ(LevelShift::Judge(GetParam().rpm, 6000, 600, 2000), GetParam().verdict);
}

// Covers both ends, half a revolution outside each of them, and values far away. NaN compares
// false with everything, so it needs a verdict of its own and must not fall through to Early or
// Late.
INSTANTIATE_TEST_SUITE_P(
    Bounds, ShiftWindowTest,
    ::testing::Values(JudgeCase{4000, ShiftVerdict::Perfect},
                      JudgeCase{5400, ShiftVerdict::Perfect},
                      JudgeCase{4700, ShiftVerdict::Perfect},
                      JudgeCase{3999.5f, ShiftVerdict::Early}, JudgeCase{800, ShiftVerdict::Early},
                      JudgeCase{5400.5f, ShiftVerdict::Late}, JudgeCase{6300, ShiftVerdict::Late},
                      JudgeCase{std::numeric_limits<float>::quiet_NaN(), ShiftVerdict::None}));

// Gear 0 has two windows: entry 0 for the launch from neutral and entry 1 once in drive. Above
// that the entry is the gear plus one, so gear 3 uses entry 4, the last. From gear 4 on, and for a
// negative gear, -1 says that there is no window to judge against.
TEST(WindowEntryTest, FollowsTheGearboxState) {
    struct Case {
        int gear;
        bool neutral;
        int entry;
    } cases[] = {{0, true, 0},  {0, false, 1},  {1, false, 2},  {2, false, 3},
                 {3, false, 4}, {4, false, -1}, {5, false, -1}, {-1, false, -1}};
    for (auto& c : cases)
        EXPECT_EQ(LevelShift::WindowEntry(c.gear, c.neutral), c.entry)
            << "gear " << c.gear << (c.neutral ? " neutral" : "");
}

// The second argument is the fill shown now, and it comes back unchanged when the value is no key.
// 6.25 lies between the keys 6.0 and 7.5 but is not interpolated; it returns 0.77 like the values
// beyond both ends of the table.
TEST(RedZoneTest, AntiClockwiseFillComesFromTheTableOnlyForItsKeys) {
    struct Case {
        float val;
        float fill;
    } cases[] = {{5.0f, 0.448f}, {5.5f, 0.406f}, {6.0f, 0.35f}, {7.5f, 0.19f},
                 {9.0f, 0.091f}, {6.25f, 0.77f}, {4.5f, 0.77f}, {9.5f, 0.77f}};
    for (auto& c : cases)
        EXPECT_FLOAT_EQ(RPMHandler::AntiClockwiseFill(c.val, 0.77f), c.fill) << c.val;
}

TEST(RaceClockTest, MinutesAndZeroPaddedSecondsSinceTheLaunch) {
    struct Case {
        float t;
        const char* text;
    } cases[] = {{0.0f, "0:00.00"},          {3.35f, "0:03.35"},   {9.0f, "0:09.00"},
                 {10.03f, "0:10.03"},        {59.99f, "0:59.99"},  {59.996f, "1:00.00"},
                 {65.0f, "1:05.00"},         {130.25f, "2:10.25"}, {-8.5f, "0:00.00"},
                 {std::nanf(""), "0:00.00"}, {1e9f, "99:59.99"}};
    for (auto& c : cases)
        EXPECT_EQ(GameHandler::ClockText(c.t), c.text) << c.t;
}

TEST_F(RaceTest, PerfectShiftSpeedsUpAlongMinusZAndOthersSlowDown) {
    GameHandler& gh = Started();
    CarController* car = gh.GetPlayerVehicle();
    ASSERT_NE(car, nullptr);
    Rigidbody* rb = car->gameObject()->GetComponent<Rigidbody>();
    EXPECT_NEAR(car->transform().forward().z, -1.0f, 0.01f);  // facing the finish at world -Z
    Frames(30);
    float before = rb->velocity().z;
    car->PerfectShift();
    // The car drives towards negative Z, so a faster car has a smaller z velocity: a Perfect shift
    // takes 5 off.
    EXPECT_NEAR(rb->velocity().z, before - 5.0f, 0.01f);
    // Each of these adds 5, so after the Perfect shift the sum is -5 + 5 + 5 = +5 from where it
    // began. No frame runs in between, which keeps the engine and friction out of the figure.
    car->Late_EarlyShift();
    car->Late_EarlyShift();
    EXPECT_NEAR(rb->velocity().z, before + 5.0f, 0.01f);
}

TEST_F(RaceTest, ShiftHookJudgesTheGearBeingLeftAndDropsTheRevs) {
    GameHandler& gh = Started();
    CarController* car = gh.GetPlayerVehicle();
    const LevelShift& t = *gh.CurrentShift();
    Frames(60);
    // From gear 2 the window is entry 3; revs inside it make the shift Perfect.
    car->currentGear = 2;
    // Aims at the middle of the window. With a maximum of 6000 and offsets of 600 and 2000 that
    // would be 6000 - 1300 = 4700.
    car->engineRPM = car->maxEngineRPM - (t.lowerRPM[3] + t.higherRPM[3]) / 2.0f;
    car->GearShiftUp();
    // The handler takes over the entry of the gear being left, not of the one being entered.
    EXPECT_EQ(gh.lowerRPM, t.lowerRPM[3]);
    EXPECT_EQ(gh.higherRPM, t.higherRPM[3]);
    EXPECT_EQ(gh.lastVerdict, ShiftVerdict::Perfect);
    // The shift also sets the raw revs to the table's own figure, whatever they were before.
    EXPECT_EQ(car->rawEngineRPM, static_cast<float>(t.negativeRPM));
    Frames(30);
    // Set right before the shift, since a frame in between would let the car compute its revs
    // again.
    car->engineRPM = 1000;
    car->GearShiftUp();  // from gear 3, far below its window
    EXPECT_EQ(gh.lowerRPM, t.lowerRPM[4]);
    EXPECT_EQ(gh.lastVerdict, ShiftVerdict::Early);
}

// Every judged shift of a race, the launch included, plays voice line 4 on the race's own voice
// source, right after its verdict.
TEST_F(RaceTest, EveryShiftPlaysTheStarLine) {
    std::vector<std::string> lines;
    // Attached before the race starts so that the launch is caught. Only these two channels are
    // kept, because a line from another one could land between a verdict and its voice line and
    // hide that they are neighbours.
    Trace::SetSink([&](const std::string& ch, const std::string& t) {
        if (ch == "race" || ch == "audio") lines.push_back(ch + ": " + t);
    });
    GameHandler& gh = Started();
    VoiceDialogs* voice = VoiceDialogs::Instance.get();
    ASSERT_TRUE(voice && voice->_Source);
    ASSERT_EQ(voice->_Source->gameObject()->name, "Voice");
    // Looks at the first verdict in the list only, so the list has to be cleared before the next
    // shift is checked. A verdict that is the last line counts as a miss and is not read past.
    auto verdictThenLine = [&] {
        auto v = std::find_if(lines.begin(), lines.end(),
                              [](const std::string& l) { return l.rfind("race: shift ", 0) == 0; });
        return v != lines.end() && v + 1 != lines.end() && v[1] == "audio: voice 4";
    };
    EXPECT_TRUE(verdictThenLine()) << "the launch";
    // The intro's end line, then the launch.
    EXPECT_EQ(voice->_Source->oneShots(), (std::vector<std::string>{"voice05", "voice04"}));
    lines.clear();
    Frames(60);
    CarController* car = gh.GetPlayerVehicle();
    car->engineRPM = 1000;  // far below the window: judged Early, heard all the same
    car->GearShiftUp();
    EXPECT_EQ(gh.lastVerdict, ShiftVerdict::Early);
    EXPECT_TRUE(verdictThenLine()) << "a gear change";
    // Unlike the captured lines, the source's list was not cleared, so it still holds the intro
    // and the launch ahead of the new voice line.
    EXPECT_EQ(voice->_Source->oneShots(),
              (std::vector<std::string>{"voice05", "voice04", "voice04"}));
    // The sink writes to a local vector by reference, so it has to be detached before the vector
    // goes out of scope.
    Trace::SetSink(nullptr);
}

// Pointers to members name the lists that an outcome should draw from, so one test body can serve
// both the won and the lost race.
struct RewardCase {
    const char* name;
    bool won;
    std::vector<int> GameHandler::*player;
    std::vector<int> GameHandler::*opponent;
    std::vector<int> GameHandler::*playerBonus;
    std::vector<int> GameHandler::*opponentBonus;
};

class RewardFigures : public RaceTest, public ::testing::WithParamInterface<RewardCase> {};

// The result panel shows figures drawn from the lists of the outcome, plays the coin stinger when
// it comes up, and pays the player's shown reward and bonus into the balance once.
TEST_P(RewardFigures, DrawnFromTheOutcomesListsAndThePlayersPaidOnce) {
    const RewardCase& c = GetParam();
    PlayerData::SetGameCoins(700);
    std::vector<std::string> audio;
    Trace::SetSink([&](const std::string& ch, const std::string& t) {
        if (ch == "audio") audio.push_back(t);
    });
    GameHandler& gh = Started();
    auto in = [](const std::vector<int>& list, const std::string& shown) {
        return std::find(list.begin(), list.end(), std::atoi(shown.c_str())) != list.end();
    };
    for (int round = 0; round < 6; ++round) {  // several draws
        if (c.won)
            gh.WinResult();
        else
            gh.FailedResult();
        EXPECT_TRUE(in(gh.*c.player, gh.PlayerReward->text)) << gh.PlayerReward->text;
        EXPECT_TRUE(in(gh.*c.opponent, gh.OpponentReward->text)) << gh.OpponentReward->text;
        ASSERT_EQ(gh.PlayerBonus->text.rfind("+", 0), 0u);
        EXPECT_TRUE(in(gh.*c.playerBonus, gh.PlayerBonus->text.substr(1))) << gh.PlayerBonus->text;
        EXPECT_TRUE(in(gh.*c.opponentBonus, gh.OpponentBonus->text.substr(1)));
    }
    EXPECT_EQ(std::count(audio.begin(), audio.end(), "effect 2"), 0) << "not before the panel";
    Seconds(5.1f);  // the slow-motion finish, then the panel
    ASSERT_TRUE(gh.Refrence[1]->activeSelf());
    EXPECT_GE(std::count(audio.begin(), audio.end(), "effect 2"), 1);
    const int shown = std::atoi(gh.PlayerReward->text.c_str()) +
                      std::atoi(gh.PlayerBonus->text.substr(1).c_str());
    EXPECT_EQ(PlayerData::GameCoins(), 700 + shown) << "the last figures shown, paid once";
    Trace::SetSink(nullptr);
}

// The side that wins draws from its plain lists and the side that loses from those ending in
// OnFail, so each case pairs plain lists for one side with OnFail lists for the other. The last
// argument names the tests Won and Lost instead of numbering them.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardFigures,
    ::testing::Values(RewardCase{"Won", true, &GameHandler::_PlayerReward,
                                 &GameHandler::_OpponentRewardOnFail, &GameHandler::_PlayerBonus,
                                 &GameHandler::_OpponentBonusOnFail},
                      RewardCase{"Lost", false, &GameHandler::_PlayerRewardOnFail,
                                 &GameHandler::_OpponentReward, &GameHandler::_PlayerBonusOnFail,
                                 &GameHandler::_OpponentBonus}),
    [](const auto& info) { return std::string(info.param.name); });

// The race result's interstitial never covers the panel's buttons: none as the panel comes up
// or after, one as the player leaves by a button.
TEST_F(RaceTest, TheResultsInterstitialComesAsThePlayerLeaves) {
    engine.CreateObject("Ads")->AddComponent<AdsController>();
    int shown = 0;
    Trace::SetSink([&](const std::string& ch, const std::string& t) {
        if (ch == "ad" && t == "ShowInterstitialAd") ++shown;
    });
    GameHandler& gh = Started();
    gh.WinResult();
    Seconds(9);  // the slow-motion finish, the panel, its animation
    ASSERT_TRUE(gh.Refrence[1]->activeSelf());
    EXPECT_EQ(shown, 0) << "nothing over the result panel";
    gh.MainMenu();
    gh.MainMenu();
    EXPECT_EQ(shown, 1);
    Trace::SetSink(nullptr);
}

// Pausing stops the race (time scale 0) under the pause panel and resuming gives back the time
// scale it replaced; there is no pausing in the first race's throttle hint, nor once a result
// is in.
TEST_F(RaceTest, APauseStopsTheRaceAndOnlyWhileItCanBePlayed) {
    GameHandler& gh = Started();
    ASSERT_TRUE(gh.CanPauseRace());
    gh.PauseRace();
    EXPECT_TRUE(gh.IsRacePaused());
    EXPECT_TRUE(gh.pausePanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    Vec3 at = gh.GetPlayerVehicle()->transform().position();
    Seconds(1);
    EXPECT_EQ(gh.GetPlayerVehicle()->transform().position(), at) << "the race stands still";
    gh.ResumeRace();
    EXPECT_FALSE(gh.pausePanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    Time::SetTimeScale(0);  // as the gear hint freezes the race
    gh.PauseRace();
    gh.ResumeRace();
    EXPECT_EQ(Time::timeScale(), 0) << "the hint's freeze is given back";
    Time::SetTimeScale(1);
    gh.WinResult();
    EXPECT_FALSE(gh.CanPauseRace());
    gh.PauseRace();
    EXPECT_FALSE(gh.IsRacePaused());

    Prefs::Install(nullptr);  // a first race: the throttle hint holds it
    GameHandler& first = Load();
    Seconds(3.5f);
    ASSERT_TRUE(first.IsPause());
    EXPECT_FALSE(first.CanPauseRace());
}

TEST_F(RaceTest, WindowsTightenAsTheLevelRises) {
    GameHandler& gh = Load();
    ASSERT_EQ(gh.levelShift.size(), 10u);
    for (size_t n = 0; n < gh.levelShift.size(); ++n) {
        const LevelShift& t = gh.levelShift[n];
        // Five entries are needed because WindowEntry can return 0 to 4.
        ASSERT_GE(t.lowerRPM.size(), 5u);
        ASSERT_GE(t.higherRPM.size(), 5u);
        for (size_t e = 0; e < 5; ++e) {
            // The width of a window is the higher offset minus the lower one; if they were equal
            // or swapped, hardly any or no revs would be judged Perfect.
            EXPECT_GT(t.higherRPM[e], t.lowerRPM[e]) << n << " " << e;
            // The first level has none before it to compare with. From the second on, each entry
            // must be strictly narrower than the same entry one level down, so equal widths fail
            // as well.
            if (n > 0) {
                EXPECT_LT(t.higherRPM[e] - t.lowerRPM[e],
                          gh.levelShift[n - 1].higherRPM[e] - gh.levelShift[n - 1].lowerRPM[e]);
            }
        }
    }
}

TEST_F(RaceTest, TachometerTintsTheIndicatorAndFillsTheRedZones) {
    GameHandler& gh = Started();
    CarController* car = gh.GetPlayerVehicle();
    auto* dash = engine.FindObjectOfType<DashboardDisplay>();
    ASSERT_NE(dash, nullptr);
    // Entry 1 (gear 0 in drive) with a table of our own: window 4000..5500, red-zone key 5.5.
    gh.levelShift[0].lowerRPM[1] = 500;
    gh.levelShift[0].higherRPM[1] = 2000;
    // Levels count from 1 and the tables from 0, so level 1 uses the table that was just changed.
    gh.CurrentLevel = 1;
    car->currentGear = 0;
    car->engineRPM = 4500;
    // Called directly and not through a frame, so the revs and the gear set above are the ones it
    // sees.
    RPMHandler::Apply(*dash, gh, *car, 1);
    // 4500 lies inside 4000..5500, so the indicator turns green; the 3000 further down is below
    // the window and turns it red.
    EXPECT_EQ(dash->rpmIndicator->color, (Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(dash->higherVal, 0.45f);
    EXPECT_FLOAT_EQ(gh.redClockwise->fillAmount, 0.45f);
    // The key is the top of the window in thousands: (6000 - 500) / 1000 = 5.5, for which the
    // table gives 0.406.
    EXPECT_FLOAT_EQ(dash->val, 5.5f);
    EXPECT_FLOAT_EQ(gh.redAntiClockwise->fillAmount, 0.406f);
    // A window top of 6.25 thousand leaves the anti-clockwise zone as it was.
    gh.levelShift[0].lowerRPM[1] = -250;
    car->engineRPM = 3000;
    // The negative offset puts the top at 6000 + 250 = 6250. That makes 6.25, which is no key, so
    // the fill of the call before remains.
    RPMHandler::Apply(*dash, gh, *car, 1);
    EXPECT_EQ(dash->rpmIndicator->color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(gh.redAntiClockwise->fillAmount, 0.406f);
}

TEST_F(RaceTest, TheTachometerNeedleTurnsWithTheRevsAndStopsAtTheTopOfTheDial) {
    GameHandler& gh = Started();
    CarController* car = gh.GetPlayerVehicle();
    auto* dash = engine.FindObjectOfType<DashboardDisplay>();
    ASSERT_NE(dash, nullptr);
    ASSERT_TRUE(dash->rpmNeedle);
    dash->car = Handle<CarController>(car);
    const float mid = (dash->needleStart + dash->needleEnd) / 2;
    // Revs beyond either end of the dial hold the needle at that end: three times the top reads as
    // the top, and -500 reads as 0.
    const struct {
        float rpm, angle;
    } cases[] = {{0, dash->needleStart},
                 {dash->rpmTop / 2, mid},
                 {dash->rpmTop, dash->needleEnd},
                 {dash->rpmTop * 3, dash->needleEnd},
                 {-500, dash->needleStart}};
    for (const auto& c : cases) {
        car->engineRPM = c.rpm;
        // Only the needle's step is run; a whole frame would also let the car change its revs.
        dash->LateUpdate();
        float z = dash->rpmNeedle->transform().localEulerAngles().z;
        // Euler angles may come back in 0..360.
        float diff = std::fmod(z - c.angle + 720.0f, 360.0f);
        // The difference is taken round the circle. An angle of -135 returned as 225 gives 225 +
        // 135 + 720 = 1080, which is 0 after the modulo, and a tiny negative error that comes out
        // as 359.99 counts as 0.01.
        EXPECT_NEAR(std::min(diff, 360.0f - diff), 0.0f, 0.01f) << c.rpm << " RPM";
    }
    // NaN would pass through an ordinary comparison with the limits, so the needle rests at its
    // start angle instead.
    EXPECT_FLOAT_EQ(DashboardDisplay::NeedleAngle(std::nanf(""), 7000, -135, 135), -135);
}

TEST_F(RaceTest, TheDisplayAndTheResultHoldOnEveryScreenClearOfTheBanner) {
    Load();
    const std::vector<std::string> driving = {
        "Race Canvas/HUD/Distance Bars", "Race Canvas/HUD/Clock",   "Controls Canvas/Tachometer",
        "Controls Canvas/Play",          "Controls Canvas/Gear Up", "Controls Canvas/Shift Arrow 0",
        "Controls Canvas/Shift Arrow 1"};
    // Next and Upgrade share a place: only one of them shows.
    const std::vector<std::string> result = {"Race Canvas/Result/Menu", "Race Canvas/Result/Retry",
                                             "Race Canvas/Result/Next", "Race Canvas/Result/Winner",
                                             "Race Canvas/Result/Loser"};
    // Rectangles that only touch along an edge count as apart, since the comparisons include
    // equality.
    auto apart = [](const Rect& a, const Rect& b) {
        return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
    };
    // The shapes run from 4:3 to wider than 2:1, so a place anchored to one side is tried on both
    // narrow and wide screens.
    const Vec2 screens[] = {{1280, 720},  {1920, 1080}, {1560, 720},
                            {2340, 1080}, {960, 720},   {1024, 768}};
    for (Vec2 screen : screens) {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" +
                     std::to_string(static_cast<int>(screen.y)));
        // Takes the banner's place from the overlay's own layout, so the test follows if that
        // layout moves it.
        const Rect banner =
            AdOverlay::LayoutFor(std::nullopt,
                                 {{AdKind::Banner, "b", AdPosition::TopRight, 320, 50}}, screen)
                .banners[0];
        Rect frame = engine.FindPath("Race Canvas/Result/Frame")
                         ->GetComponent<RectTransform>()
                         ->ScreenRect(screen);
        // Items are compared within their own list only; something on the driving display may
        // share its place with something on the result.
        for (const auto* list : {&driving, &result}) {
            std::vector<Rect> rects;
            for (const std::string& p : *list) {
                GameObject* go = engine.FindPath(p);
                ASSERT_NE(go, nullptr) << p;
                Rect r = go->GetComponent<RectTransform>()->ScreenRect(screen);
                // The small allowance on the far edges takes up rounding from the scaling; the
                // near edges must not be negative at all.
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= screen.x + 0.01f &&
                            r.yMax() <= screen.y + 0.01f)
                    << p << " leaves the screen";
                EXPECT_TRUE(apart(r, banner)) << p << " is under the ad banner";
                if (list == &result) {
                    EXPECT_TRUE(r.x >= frame.x && r.y >= frame.y && r.xMax() <= frame.xMax() &&
                                r.yMax() <= frame.yMax())
                        << p << " leaves the result's box";
                }
                // Compares with the items already placed, so each pair is looked at once and none
                // with itself. The rectangles are added in the order of the list, which is why the
                // same index finds the other item's name.
                for (size_t i = 0; i < rects.size(); ++i)
                    EXPECT_TRUE(apart(r, rects[i])) << p << " overlaps " << (*list)[i];
                rects.push_back(r);
            }
        }
    }
}

TEST_F(RaceTest, OpponentPaceFollowsTheRunOfRacesSinceALoss) {
    // Each race sets the pace once, on the opponent's first frame.
    struct Race {
        float speed;  // < 0: the authored top speed
        int stored;
        bool lose;
    } races[] = {{200, 1, false}, {200, 2, false}, {500, 3, false}, {-1, 0, false},
                 {200, 1, true},  {200, 1, false}, {200, 2, false}};
    for (size_t i = 0; i < std::size(races); ++i) {
        // Loading again gives a new scene, while the count is kept in the saved data and carries
        // over from race to race. The frames run by Load are enough for the opponent to set its
        // pace.
        GameHandler& gh = Load();
        CarController* ai = gh.OpponentObject()->GetComponent<CarController>();
        if (races[i].speed > 0)
            EXPECT_FLOAT_EQ(ai->maxspeed, races[i].speed) << "race " << i + 1;
        else
            EXPECT_FLOAT_EQ(ai->maxspeed, 250.0f) << "race " << i + 1;
        EXPECT_EQ(PlayerData::RaceTries(), races[i].stored) << "race " << i + 1;
        // Shows that the pace was set once although more than one frame has run; a second time
        // would count the race twice.
        EXPECT_EQ(gh.aiCount, 1);
        if (races[i].lose) {
            gh.FailedResult();
            EXPECT_EQ(PlayerData::RaceTries(), 0);
        }
    }
}

TEST_F(RaceTest, FirstRaceTutorialHoldsTheCountdownThenFreezesForTheGearHint) {
    GameHandler& gh = Load();
    RacingModeTutorial* tut = RacingModeTutorial::Instance.get();
    ASSERT_NE(tut, nullptr);
    Seconds(3.2f);  // the intro ends
    EXPECT_TRUE(tut->tutorialPanels[0]->activeSelf());
    EXPECT_TRUE(gh.isPause);
    // Long enough for a countdown to have finished, so its absence shows that the race is waiting
    // for the player.
    Seconds(6);
    EXPECT_FALSE(gh.countDown->activeSelf());
    EXPECT_FALSE(gh.isGameStart);
    tut->PlayRace();
    EXPECT_FALSE(gh.isPause);
    Seconds(3.2f);
    ASSERT_TRUE(gh.isGameStart);
    // Into second gear after a moment; the hint comes up once the revs are inside its window.
    Seconds(1.5f);
    gh.PlayerGearUp();
    // Waits up to 20 seconds for the hint; if it never comes, the check after the loop fails
    // instead of the test hanging.
    for (int f = 0; f < 20 * 60 && !tut->tutorialPanels[1]->activeSelf(); ++f)
        Frames(1);
    ASSERT_TRUE(tut->tutorialPanels[1]->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    CarController* car = gh.GetPlayerVehicle();
    Vec3 frozen = car->transform().position();
    Frames(30);
    // Frames still run with the time scale at 0, so an exactly equal position shows that the game
    // is frozen and not merely slow.
    EXPECT_EQ(car->transform().position(), frozen);
    // The gear button answers it, and that shift is inside the window.
    gh.gearUp->GetComponent<Button>()->Click();
    // The hint appears only while the revs are in the window, and the freeze keeps them there, so
    // the answer is Perfect however long the player takes.
    EXPECT_EQ(gh.lastVerdict, ShiftVerdict::Perfect);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(tut->tutorialPanels[1]->activeSelf());
    // Stored so that later races skip both hints, as the second load below checks.
    EXPECT_EQ(PlayerData::RacingTutorial(), 1);
    // The next race shows neither hint and counts down by itself.
    GameHandler& again = Load();
    Seconds(3.2f);
    EXPECT_FALSE(RacingModeTutorial::Instance->tutorialPanels[0]->activeSelf());
    EXPECT_TRUE(again.countDown->activeSelf());
}

TEST_F(RaceTest, GearFourHidesTheShiftButtonAndHints) {
    GameHandler& gh = Started();
    EXPECT_TRUE(gh.gearUp->activeSelf());
    // Sets the gear that has no shift window any more; one frame is then needed for the display to
    // react.
    gh.GetPlayerVehicle()->currentGear = 4;
    Frames(1);
    EXPECT_FALSE(gh.gearUp->activeSelf());
    for (auto& h : gh.gearChangeIndicator)
        EXPECT_FALSE(h->activeSelf());
}

TEST_F(RaceTest, AWinRaisesRaceProgressByOneWhateverTheLevel) {
    struct Case {
        // Progress rises by one when it is below the level that was won: level 10 with progress 0
        // gives 1, not 10. Winning a level already reached, as with 2 and 2 or 5 and 7, leaves it
        // unchanged.
        int level, before, after;
    } cases[] = {{3, 1, 2}, {1, 0, 1}, {10, 0, 1}, {2, 2, 2}, {5, 7, 7}};
    for (auto& c : cases) {
        // Written before the load because the handler takes its current level from the saved data
        // as the race starts.
        PlayerData::SetMode3Level(c.level);
        PlayerData::SetUnlockLevels3(c.before);
        GameHandler& gh = Load();
        EXPECT_EQ(gh.CurrentLevel, c.level);
        gh.WinResult();
        EXPECT_EQ(PlayerData::UnlockLevels3(), c.after) << "level " << c.level;
    }
}

TEST_F(RaceTest, FinishTaggedAIMakesTheOpponentTheWinner) {
    PlayerData::SetPlayerName("Me");
    PlayerData::WriteString(key::PlayerAvatar, "avatar_3");
    PlayerData::WriteString(key::OpponentName, "Omar_Dunes");
    PlayerData::WriteString(key::OpponentAvatar, "avatar_5");
    GameHandler& gh = Started();
    EndRace* finish = engine.FindObjectOfType<EndRace>();
    ASSERT_NE(finish, nullptr);
    // A body with another tag is ignored.
    Collider* ground = engine.Find("Ground")->GetComponent<Collider>();
    // The trigger is called by hand, so neither car has to drive to the finish.
    finish->OnTriggerEnter(*ground);
    EXPECT_EQ(finish->count, 0);
    Collider* ai = gh.OpponentObject()->GetComponentInChildren<Collider>();
    ASSERT_TRUE(ai && ai->gameObject()->CompareTag("AI"));
    finish->OnTriggerEnter(*ai);
    // The first car to arrive raises the count, and that is what makes the finish ignore the one
    // coming later.
    EXPECT_EQ(finish->count, 1);
    EXPECT_EQ(gh.WinnerName->text, "Omar_Dunes");
    EXPECT_EQ(gh.LoserName->text, "Me");
    // These two pictures go by place and not by side: AvatarPlayer shows the winner, here the
    // opponent, and AvatarOpponent shows the loser.
    EXPECT_EQ(gh.AvatarPlayer->sprite, "avatar_5");
    EXPECT_EQ(gh.AvatarOpponent->sprite, "avatar_3");
    EXPECT_TRUE(gh.ResultToShow[1]->activeSelf());
    // A lost race offers another try and not the next level.
    EXPECT_TRUE(gh._Retry->activeSelf());
    EXPECT_FALSE(gh._Next->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.4f);
    // The player arriving later changes nothing.
    Collider* player = gh.GetPlayerVehicle()->gameObject()->GetComponentInChildren<Collider>();
    finish->OnTriggerEnter(*player);
    EXPECT_EQ(gh.WinnerName->text, "Omar_Dunes");
    // 2 s of game time at 0.4 (5 real seconds), then the result panel.
    Seconds(5.1f);
    EXPECT_TRUE(gh.Refrence[1]->activeSelf());
    EXPECT_TRUE(gh.isPause);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(RaceTest, RematchNeedsEnergyAndReopensMatchmakingThroughTheMenu) {
    PlayerData::SetEnergy(0);
    GameHandler& gh = Load();
    gh.Restart();
    // Longer than the 1.2 seconds that are enough for the accepted restart below, so staying in
    // scene 4 means that the request was refused and is not just late.
    Seconds(1.5f);
    EXPECT_EQ(engine.activeScene().buildIndex(), 4);
    EXPECT_EQ(PlayerData::Versus(), 0);
    EXPECT_FALSE(gh.energyCam->activeSelf());
    PlayerData::SetEnergy(5);
    gh.Restart();
    EXPECT_TRUE(gh.energyCam->activeSelf());
    Seconds(1.2f);
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    // The menu cleared the flag again when it opened the matchmaking screen.
    EXPECT_EQ(PlayerData::Versus(), 0);
    EXPECT_EQ(PlayerData::Mode3Level(), 1);
}

// The race camera keeps the rival in the picture beside the player while it trails by up to
// its pull-back range, with the player in view too, and closes in on the player once the rival
// has dropped further back; a rival ahead stays in view down the strip.
TEST_F(RaceTest, TheRaceCameraKeepsTheRivalInViewWhileItIsNear) {
    Prefs::Get().SetInt(key::RacingTutorial, 1);
    GameHandler& gh = Load();
    Seconds(3.5f);  // past the intro: the race camera shows the line
    GameObject* camObj = engine.FindPath("Main Camera");
    ASSERT_NE(camObj, nullptr);
    ASSERT_TRUE(camObj->activeInHierarchy());
    Camera* cam = camObj->GetComponent<Camera>();
    auto* raceCam = camObj->GetComponent<RaceCamera>();
    ASSERT_NE(raceCam, nullptr);
    GameObject* player = gh.GetPlayerVehicle()->gameObject();
    GameObject* rival = gh.OpponentObject();
    ASSERT_NE(rival, nullptr);
    for (GameObject* car : {player, rival})
        car->GetComponent<Rigidbody>()->isKinematic = true;
    auto inView = [&](GameObject* car) {
        Vec3 v = cam->WorldToViewportPoint(car->transform().position() + Vec3{0, 0.8f, 0});
        return v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
    };
    const Vec3 p = player->transform().position();
    struct Case {
        float trails;  // metres the rival is behind the player (negative: ahead)
        bool rivalInView;
    };
    const Case cases[] = {{0, true},   {6, true},
                          {15, true},  {0.9f * raceCam->rivalWithin, true},
                          {-40, true}, {raceCam->rivalWithin + 15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trails);
        Vec3 r = rival->transform().position();
        rival->transform().SetPosition({r.x, r.y, p.z + c.trails});
        Seconds(3);  // the camera eases to its place
        EXPECT_TRUE(inView(player));
        EXPECT_EQ(inView(rival), c.rivalInView);
    }
    // Let go of, the camera is back at its distance behind the player.
    EXPECT_NEAR(camObj->transform().position().z - p.z, raceCam->distance, 0.5f);
}

TEST_F(RaceTest, GarageFiguresScaleTheCarsTopSpeedAndTorque) {
    PlayerData::SetChosenVehicle(2);
    // One entry for each index up to 4; the chosen vehicle, 2, picks both the garage entry and the
    // car in the scene.
    std::vector<VehicleUpgrade> garage(5);
    garage[2].maxSpeed = 315;
    garage[2].engineTorque = 4400;
    VehicleUpgrade::Publish(garage);
    GameHandler& gh = Load();
    // The published figures are shared beyond this scene, so they are cleared once the race has
    // read them and do not reach other tests.
    VehicleUpgrade::Publish({});
    CarController* car = gh.GetPlayerVehicle();
    ASSERT_EQ(car->gameObject(), gh.Player_SUVs[2].get());
    EXPECT_TRUE(car->gameObject()->activeSelf());
    EXPECT_FALSE(gh.Player_SUVs[0]->activeSelf());
    // The authored top speed is scaled by the garage's figure over 300: 240 * 315 / 300 = 252.
    EXPECT_FLOAT_EQ(car->maxspeed, 240.0f * 315 / 300);
    EXPECT_NEAR(car->maxEngineTorque, gh.appliedTorque, 1e-3f);
    EXPECT_GT(gh.appliedTorque, 0);
}

}  // namespace
}  // namespace th::test
