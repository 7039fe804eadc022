// Buttons that cannot do what they offer say so, in the window: a locked mode's coin unlock and
// the shop's energy with too few coins show "NOT ENOUGH COINS", the energy at its maximum says
// it is full, and every watch-a-video button without a video to play (offline here) says there
// is none, in the menu and on the level's result panels. A timed level's time-out beeps its
// warning once and its failed panel says time ran out. Escape (the phone's back key) is the
// Back or Close of every menu panel and dialog, and on the main panel asks whether to leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/RunGame.h"

namespace th {
namespace {

using test::RunResult;
using test::TempDir;

// A small, silent window drawing one frame in four.
RunResult RunSmallWindow(const std::string& script, const TempDir& dir,
                         const std::string& extra = "") {
    return test::RunInWindow("draw every 4\n" + script, dir.str(), "480x270",
                             "--no-sound " + extra);
}

const std::string kCanvas = "Menu Canvas/";
const std::string kCards = kCanvas + "Panels/Main/Mode Scroller/Modes/";

// A press, then the notice it must bring up, closed with its OK.
std::string NoVideo(const std::string& press) {
    return press +
           "frames 2\n"
           "expect MenuHandler.noticePanel.active == true\n"
           "expect MenuHandler.noticeTitle.text == NO VIDEO RIGHT NOW\n"
           "click " +
           kCanvas +
           "Notice/Box/OK\n"
           "expect MenuHandler.noticePanel.active == false\n";
}

std::string NotEnough(const std::string& press) {
    return press +
           "frames 2\n"
           "expect MenuHandler.notEnoughPanel.active == true\n"
           "click " +
           kCanvas +
           "Not Enough/Box/OK\n"
           "expect MenuHandler.notEnoughPanel.active == false\n";
}

TEST(WindowAnswersTest, EveryButtonThatCannotDoWhatItOffersSaysSo) {
    TempDir dir("window_answers");
    std::string script =
        "scene MainMenu\n"
        "wait 1\n" +
        // A locked mode: 15000 coins asked, none held; the free unlock without a video.
        NotEnough("click " + kCards + "OffRoad Card/Lock/Coins Button\n") +
        "expect OffroadMode == absent\n" +
        NoVideo("click " + kCards + "OffRoad Card/Lock/Video Button\n") +
        // The shop: energy at its maximum, then below it with too few coins; free coins.
        "call MenuHandler.EnableRefrence 9\n"
        "click " +
        kCanvas +
        "Panels/Shop/Energy Offer/Button\n"
        "frames 2\n"
        "expect MenuHandler.noticePanel.active == true\n"
        "expect MenuHandler.noticeTitle.text == ENERGY IS FULL\n"
        "click " +
        kCanvas +
        "Notice/Box/OK\n"
        "store set Energy int 50\n" +
        NotEnough("click " + kCanvas + "Panels/Shop/Energy Offer/Button\n") +
        "expect Energy == 50\n" + NoVideo("click " + kCanvas + "Panels/Shop/Coins Offer/Button\n") +
        // A level grid's unlock of all its levels.
        "click " + kCanvas +
        "Panels/Shop/Back\n"
        "store set Mode string Parking\n"
        "call MenuHandler.EnableRefrence 3\n" +
        NoVideo("click " + kCanvas + "Panels/Parking Levels/Unlock All Levels\n") +
        "expect UnlockLevels1 == absent\n"
        // The level's result panels: skip the level, double the coins.
        "set GameManager.ModeSelected 0\n"
        "set GameManager.LevelSelected 0\n"
        "scene New Scene\n"
        "call UIManager.Failed\n"
        "click Canvas/Failed Panel/Skip\n"
        "frames 2\n"
        "expect UIManager.noVideoNotice.active == true\n"
        "wait 3\n"
        "expect UIManager.noVideoNotice.active == false\n"
        "scene New Scene\n"
        "call UIManager.Completed\n"
        "click Canvas/Complete Panel/Double\n"
        "frames 2\n"
        "expect UIManager.noVideoNotice.active == true\n"
        "expect Coins == 500\n";
    auto r = RunSmallWindow(script, dir, "--offline");
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    EXPECT_EQ(r.status, 0) << r.output;
    // The leftover debug line of "UNLOCK ALL LEVELS" is gone.
    EXPECT_FALSE(r.Has("log: Parking")) << r.output;
    for (const std::string& l : r.lines)
        EXPECT_NE(l.rfind("error:", 0), 0u) << l;
}

TEST(WindowAnswersTest, ATimeOutWarnsOnceAndItsPanelSaysTimeRanOut) {
    TempDir dir("window_timeout");
    std::string script =
        "set GameManager.ModeSelected 4\n"
        "set GameManager.LevelSelected 0\n"
        "scene New Scene\n"
        "wait 5.5\n"
        "set TimeParkingHandler.totalLevelTime[0] 10.5\n"
        "wait 11\n"
        "expect UIManager.Panels[3].active == true\n"
        "expect UIManager.failedHint.text contains Time is up\n";
    auto r = RunSmallWindow(script, dir);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), "audio: voice 9"), 1) << r.output;
}

TEST(WindowAnswersTest, EscapeIsThePanelsBackOrTheDialogsClose) {
    TempDir dir("window_escape");
    struct Step {
        const char* open;   // the script lines that bring the panel or dialog up
        const char* shown;  // what is up then
        const char* after;  // and after Escape
    };
    const Step steps[] = {
        {"", "MenuHandler.Refrence[0].active", "MenuHandler.Refrence[6].active"},  // main: exit?
        {"", "MenuHandler.Refrence[6].active", "MenuHandler.Refrence[0].active"},  // exit: stay
        {"call MenuHandler.EnableRefrence 1\n", "MenuHandler.Refrence[1].active",
         "MenuHandler.Refrence[0].active"},
        {"call MenuHandler.EnableRefrence 11\n", "MenuHandler.Refrence[11].active",
         "MenuHandler.Refrence[1].active"},  // upgrades: back to the garage
        {"call MenuHandler.EnableRefrence 2\n", "MenuHandler.Refrence[2].active",
         "MenuHandler.Refrence[0].active"},
        {"call MenuHandler.EnableRefrence 9\n", "MenuHandler.Refrence[9].active",
         "MenuHandler.Refrence[0].active"},
        {"call MenuHandler.EnableRefrence 10\n", "MenuHandler.Refrence[10].active",
         "MenuHandler.Refrence[0].active"},
        {"call MenuHandler.EnableRefrence 3\n", "MenuHandler.Refrence[3].active",
         "MenuHandler.Refrence[0].active"},
        {"call MenuHandler.EnableRefrence 4\n", "MenuHandler.Refrence[4].active",
         "MenuHandler.Refrence[0].active"},
        {"call MenuHandler.EnableRefrence 7\n", "MenuHandler.Refrence[7].active",
         "MenuHandler.Refrence[0].active"},
        {"call MenuHandler.EnableRefrence 12\n", "MenuHandler.Refrence[12].active",
         "MenuHandler.Refrence[0].active"},
        {"call MenuHandler.EnableRefrence 13\n", "MenuHandler.Refrence[13].active",
         "MenuHandler.Refrence[0].active"},
        {"call MenuHandler.EnableRefrence 14\n", "MenuHandler.Refrence[14].active",
         "MenuHandler.Refrence[0].active"},
        {"call MenuHandler.EnableRefrence 15\n", "MenuHandler.Refrence[15].active",
         "MenuHandler.Refrence[0].active"},
        // Dialogs over the main panel: Escape closes them and leaves the panel.
        {"call MenuHandler.ShowNotEnough\n", "MenuHandler.notEnoughPanel.active",
         "MenuHandler.Refrence[0].active"},
        {"call MenuHandler.MoreGamesButton\n", "MenuHandler.moregamePannel.active",
         "MenuHandler.Refrence[0].active"},
        {"call MenuHandler.EnableRefrence 2\nclick Menu Canvas/Panels/Settings/Rate Button\n",
         "MenuHandler.RateUsPanel.active", "MenuHandler.Refrence[2].active"},
    };
    std::string script =
        "scene MainMenu\n"
        "wait 1\n";
    for (const Step& s : steps)
        script += std::string(s.open) + "frames 2\nexpect " + s.shown +
                  " == true\nkey press escape\nframes 1\nexpect " + s.shown + " == false\nexpect " +
                  s.after + " == true\n";
    auto r = RunSmallWindow(script, dir);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
}  // namespace th
