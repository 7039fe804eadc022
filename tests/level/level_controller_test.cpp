// The level controller: start, payout, progress limits, chaining into the next mode, failure,
// pause, restart and the rewarded-video actions.
#include "level/LevelFixture.h"

#include <set>

#include "core/ModeTable.h"
#include "core/PlayerData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace th {
namespace {

using test::LevelTest;

TEST_F(LevelTest, StartShowsTheLevelThenTheDrivingPanelAndSpawnsTheCar) {
    // A value other than 0 is set first, so the 0 checked after the start can only come from the
    // start itself.
    gm->AdsCounter = 7;
    StartLevel(0, 2);
    // The level index counts from 0 and the label from 1, so index 2 reads "3".
    EXPECT_EQ(ui().LevelsCount->text, "3");
    EXPECT_EQ(gm->AdsCounter, 0);
    EXPECT_EQ(Count("analytics: Parking Modeis Started"), 1);
    EXPECT_EQ(Count("ad: ShowBanner"), 1);
    EXPECT_TRUE(engine.FindPath("Modes/P")->activeSelf());
    EXPECT_TRUE(engine.FindPath("Modes/P/L2")->activeSelf());
    EXPECT_FALSE(engine.FindPath("Modes/P/L1")->activeSelf());
    EXPECT_TRUE(engine.FindPath("Canvas/Hits")->activeSelf());  // parking shows the hit counter
    GameObject* car = engine.FindPath("Car");
    Frames(2);
    EXPECT_TRUE(car->activeSelf());  // 0.02 s after start
    EXPECT_FLOAT_EQ(car->transform().position().x, 20);
    EXPECT_TRUE(PanelShown(5));
    Seconds(5);
    EXPECT_TRUE(PanelShown(0));
    EXPECT_FALSE(PanelShown(5));
}

TEST_F(LevelTest, TheFourthParkingLevelShowsTheReverseHint) {
    StartLevel(0, 3);
    EXPECT_TRUE(engine.FindPath("Reverse")->activeSelf());
}

TEST_F(LevelTest, CompletedPaysAndRecords) {
    StartLevel(0, 0);
    ui().Completed();
    EXPECT_TRUE(PanelShown(2));
    EXPECT_EQ(PlayerData::GameCoins(), 500);
    EXPECT_EQ(ui().CoinsText->text, "500");
    EXPECT_EQ(Count("audio: effect 2"), 1);  // the coin stinger
    EXPECT_EQ(PlayerData::UnlockLevels1(), 1);
    EXPECT_EQ(Count("analytics: Parking Mode Level 0is Completed"), 1);
}

// The result panels' interstitial never covers their buttons: it comes as the player leaves the
// panel, once, whichever way out; the pause panel's buttons keep their own cadence.
TEST_F(LevelTest, AResultPanelsInterstitialComesAsThePlayerLeavesIt) {
    struct Case {
        const char* what;
        bool won;
        void (UIManager::*leave)();
    };
    const Case cases[] = {
        {"won, next", true, &UIManager::btnNext},
        {"won, restart", true, &UIManager::btnRestart},
        {"won, menu", true, &UIManager::btnMenu},
        {"failed, restart", false, &UIManager::btnRestart},
        {"failed, menu", false, &UIManager::btnMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel(0, 0);
        traces.clear();
        if (c.won)
            ui().Completed();
        else
            ui().Failed();
        EXPECT_EQ(Count("ad: ShowInterstitialAd"), 0) << "not over the panel";
        (ui().*c.leave)();
        (ui().*c.leave)();
        // Both leave calls have run by now; a single trace shows that the second press found the
        // interstitial already used up.
        EXPECT_EQ(Count("ad: ShowInterstitialAd"), 1);
    }
    StartLevel(0, 0);
    traces.clear();
    // This is the first pause of the test, so the interstitial due at every second pause stays out
    // of the count too.
    ui().btnPause();
    ui().btnRestart();
    EXPECT_EQ(Count("ad: ShowInterstitialAd"), 0) << "leaving the pause panel is not a result";
}

// One row of the progress table: level is the index from 0, before is what the key holds when the
// level starts, and after what it holds once the progress step has run.
struct ProgressCase {
    int mode, level;
    const char* key;
    int before, after;
};

TEST_F(LevelTest, ProgressFollowsEachModesRuleAndLimit) {
    // Progress moves by one step, and just when the finished level is not behind the record: in
    // mode 0, level index 4 with 2 stored gives 3, while index 0 with 5 stored stays at 5. Modes
    // 0, 2 and 3 stop at 29 and mode 4 at 24. Mode 5 stores numbers from 1, so index 2 with 3
    // stored gives 4, index 1 with 4 stored changes nothing, and the cap is 30.
    const ProgressCase cases[] = {
        {0, 0, "UnlockLevels1", 0, 1},
        {0, 4, "UnlockLevels1", 2, 3},
        {0, 0, "UnlockLevels1", 5, 5},
        {0, 29, "UnlockLevels1", 29, 29},
        {0, 28, "UnlockLevels1", 28, 29},
        {2, 29, "UnlockLevels2", 29, 29},
        {3, 29, "UnlockLevelsTrolly", 29, 29},
        {4, 23, "UnlockLevelsTimeModeParking", 23, 24},
        {4, 24, "UnlockLevelsTimeModeParking", 24, 24},
        {5, 2, "ModeUrbanLevel", 3, 4},
        {5, 1, "ModeUrbanLevel", 4, 4},
        {5, 29, "ModeUrbanLevel", 30, 30},
        {5, 28, "ModeUrbanLevel", 29, 30},
    };
    for (auto& c : cases) {
        // Rows share keys, so each begins with a fresh store. The row's value goes in before the
        // start, so the level begins with that progress in place.
        Prefs::Install(nullptr);
        Prefs::Get().SetInt(c.key, c.before);
        StartLevel(c.mode, c.level);
        // Called directly rather than through Completed, so that the row tests the progress rule
        // alone.
        ui().LevelsProgression();
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(Prefs::Get().GetInt(c.key, -1), c.after)
            << "mode " << c.mode << " level " << c.level + 1;
    }
}

// One row for a mode that has a successor: the index of its last level, the preference strings
// that the step must write, and the mode that comes next.
struct ChainCase {
    int mode, lastLevel;
    std::vector<std::pair<const char*, const char*>> writes;
    int nextMode;
};

TEST_F(LevelTest, FinishingAModeChainsIntoTheNext) {
    const ChainCase cases[] = {
        {0, 29, {{"Mode", "OffRoad"}}, 1},
        {1, 9, {{"OffroadMode", "Open"}, {"Mode2Unlock", "Shown"}}, 2},
        {2, 29, {{"TrollyMode", "Open"}, {"Mode4Unlock", "Shown"}}, 3},
        {3, 29, {{"TimeModeParking", "Open"}, {"Mode5Unlock", "Shown"}}, 4},
        {4, 24, {{"UrbanModeParking", "Open"}, {"Mode2Unlock", "Shown"}}, 5},
    };
    int chained = 0;
    for (auto& c : cases) {
        // "Mode2Unlock" is expected from two rows, so a store carried over could satisfy the later
        // one without any write.
        Prefs::Install(nullptr);
        StartLevel(c.mode, c.lastLevel);
        ui().EnablePanels(2);
        long loads = engine.sceneLoadCount();
        ui().btnNext();
        // The expectations follow ModePlayable, so the test holds for either answer and needs no
        // edit when a mode becomes playable.
        if (!ModePlayable(c.nextMode)) {
            // A mode that cannot be played yet is not chained into: the result panel stays,
            // nothing is written and nothing loads.
            EXPECT_TRUE(PanelShown(2)) << "from mode " << c.mode;
            EXPECT_EQ(gm->ModeSelected, c.mode);
            for (auto& [k, v] : c.writes)
                EXPECT_EQ(Prefs::Get().GetString(k, ""), "") << k;
            // Longer than the 2 s that a chained load takes to come, so a late load would be
            // caught.
            Seconds(2.2f);
            EXPECT_EQ(engine.sceneLoadCount(), loads);
            continue;
        }
        ++chained;
        EXPECT_TRUE(PanelShown(4));
        EXPECT_EQ(gm->ModeSelected, c.nextMode) << "from mode " << c.mode;
        EXPECT_EQ(gm->LevelSelected, 0);
        for (auto& [k, v] : c.writes)
            EXPECT_EQ(Prefs::Get().GetString(k, ""), v) << k;
        if (c.mode == 0) {
            EXPECT_EQ(PlayerData::Mode2Level(), 1);
        }
        Seconds(1.9f);
        EXPECT_EQ(engine.sceneLoadCount(), loads);
        Seconds(0.2f);
        EXPECT_EQ(engine.sceneLoadCount(), loads + 1);  // the next level 2 s later
    }
    EXPECT_GE(Count("ad: HideMediumRect"), chained);
}

TEST_F(LevelTest, NextLevelWithinAModeAndFreeDriveIndices) {
    StartLevel(2, 3);
    ui().btnNext();
    EXPECT_EQ(gm->ModeSelected, 2);
    EXPECT_EQ(gm->LevelSelected, 4);

    if (!ModePlayable(kModeFreeDrive)) {
        // Free drive cannot be played yet: the last urban level ends at its result panel.
        StartLevel(5, 29);
        ui().EnablePanels(2);
        ui().btnNext();
        EXPECT_TRUE(PanelShown(2));
        EXPECT_EQ(gm->ModeSelected, 5);
        EXPECT_EQ(gm->LevelSelected, 29);
        return;
    }
    // The last urban level chains into free drive at a random index from 1 to 9.
    std::set<int> seen;
    for (int k = 0; k < 40; ++k) {
        StartLevel(5, 29);
        ui().btnNext();
        EXPECT_EQ(gm->ModeSelected, 6);
        EXPECT_GE(gm->LevelSelected, 1);
        EXPECT_LE(gm->LevelSelected, 9);
        seen.insert(gm->LevelSelected);
    }
    // Nine indices are possible. If they are drawn evenly, the chance that 40 draws give four or
    // fewer different ones is about one in a million million, so this catches a fixed or narrow
    // choice without failing by luck.
    EXPECT_GT(seen.size(), 4u);

    StartLevel(6, 9);  // the last entry of free drive's list: same index again
    ui().btnNext();
    EXPECT_EQ(gm->ModeSelected, 6);
    EXPECT_EQ(gm->LevelSelected, 9);
    StartLevel(6, 3);
    ui().btnNext();
    EXPECT_EQ(gm->LevelSelected, 4);
}

TEST_F(LevelTest, FreeDriveStartsAtTheCitySpawnOfTheSameIndex) {
    StartLevel(6, 4);
    EXPECT_FALSE(PanelShown(5));  // free drive drops the start panel at once
    // Called by hand, it gives the selected free-drive entry the spawn point of the city entry
    // with the same index. The comparisons are of pointers, so two spawns at the same place would
    // not pass; index 3 was not selected and keeps its own.
    nsh()._FreeMode();
    EXPECT_EQ(nsh().Mode[6].Levels[4].SpawnPoint.get(), nsh().Mode[1].Levels[4].SpawnPoint.get());
    EXPECT_NE(nsh().Mode[6].Levels[3].SpawnPoint.get(), nsh().Mode[1].Levels[3].SpawnPoint.get());
}

TEST_F(LevelTest, ASecondFailureIsIgnored) {
    StartLevel(2, 4);
    ui().Failed();
    ui().Failed();
    EXPECT_TRUE(PanelShown(3));
    EXPECT_TRUE(nsh().IsLevelFail);
    EXPECT_EQ(Count("analytics: Offroad Mode Level 4 is Failed"), 1);
}

TEST_F(LevelTest, EverySecondPauseShowsAnInterstitialAndTheCountCarriesOn) {
    StartLevel(0, 0);
    for (int k = 0; k < 3; ++k) {
        ui().btnPause();
        EXPECT_TRUE(PanelShown(1));
        ui().btnResume();
        EXPECT_TRUE(PanelShown(0));
    }
    EXPECT_EQ(Count("ad: ShowInterstitialAd"), 1);
    EXPECT_EQ(Count("analytics: Parking Mode Level 0 is Paused"), 3);
    // Three pauses with one interstitial leave 1, which means the counter is brought back when the
    // second pause shows the ad and the third counts from there.
    EXPECT_EQ(gm->AdsCounterPause, 1);
    // Unlike AdsCounter, the pause counter is not cleared by a level start, so the next pause is
    // again a second one.
    StartLevel(0, 1);
    ui().btnPause();
    EXPECT_EQ(Count("ad: ShowInterstitialAd"), 2);  // the fourth pause overall
    EXPECT_TRUE(ui().PauseQuoteText->text == "one" || ui().PauseQuoteText->text == "two");
}

TEST_F(LevelTest, RestartPressedTwiceLoadsOnce) {
    StartLevel(0, 0);
    ui().btnPause();
    auto* restart = engine.FindPath("Canvas/Panel1/Restart")->GetComponent<Button>();
    long loads = engine.sceneLoadCount();
    // Goes through the button itself, because what stops a second press is its interactable state,
    // which a direct call to btnRestart would not test.
    EXPECT_TRUE(restart->Click());
    EXPECT_FALSE(restart->Click());  // no longer interactable
    Frames(3);
    EXPECT_EQ(engine.sceneLoadCount(), loads + 1);
    EXPECT_EQ(gm->LevelSelected, 0);
}

TEST_F(LevelTest, MenuReturnSetsTheGridFlagAndLoadsTheMenu) {
    bool flagged = false;
    LevelServices::ReopenLevelGrid = [&] { flagged = true; };
    StartLevel(0, 0);
    ui().btnMenu();
    Frames(3);
    EXPECT_TRUE(flagged);
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
}

TEST_F(LevelTest, RewardedVideosAskWithTheirStrings) {
    StartLevel(0, 0);
    ui().btnDoubleCoins();
    ui().SkipLevel();
    EXPECT_EQ(Count("ad: ShowRewardedVideoAd 2X Coins"), 1);
    EXPECT_EQ(Count("ad: ShowRewardedVideoAd Skip_Levels"), 1);
}

TEST_F(LevelTest, ASkipCountsTheLevelWithoutCoinsAndMovesOn) {
    StartLevel(0, 4);
    // The record equals the index of the level being played, so this skip is one that may advance
    // it, from 4 to 5.
    Prefs::Get().SetInt("UnlockLevels1", 4);
    gm->skiplevel = true;
    // A skip goes through the same step as a win, and the flag makes it also move on to the next
    // level. The flag has to be cleared on the way, or the next win would be taken for a skip.
    ui().LevelsProgression();
    EXPECT_EQ(PlayerData::UnlockLevels1(), 5);
    EXPECT_EQ(PlayerData::GameCoins(), 0);
    EXPECT_FALSE(gm->skiplevel);
    EXPECT_EQ(gm->LevelSelected, 5);
    EXPECT_TRUE(PanelShown(4));
}

TEST_F(LevelTest, ASkippedCityLevelAdvancesTheCityCounters) {
    StartLevel(1, 2);
    // The city counters hold numbers from 1: index 2 is level 3, and skipping it takes both to 4.
    Prefs::Get().SetInt("CityModeSelectedLevel", 3);
    Prefs::Get().SetInt("UnlockLevelsCityMode", 3);
    gm->skiplevel = true;
    ui().LevelsProgression();
    EXPECT_EQ(PlayerData::CityModeSelectedLevel(), 4);
    EXPECT_EQ(PlayerData::UnlockLevelsCityMode(), 4);
}

}  // namespace
}  // namespace th

namespace th {
namespace {

struct PresetCase {
    int mode;
    float distance, height, damping, fov, pitch;
};

TEST_F(LevelTest, CameraPresetsByMode) {
    const PresetCase cases[] = {
        {0, 7, 3, 2.5f, 55, 5},  {4, 7, 3, 2.5f, 55, 5},  {5, 7, 3, 2.5f, 55, 5},  // as authored
        {2, 11, 5, 1.8f, 50, 8}, {3, 17, 6, 1.8f, 50, 8}, {1, 15, 9, 1.0f, 60, 8},
        {6, 15, 9, 1.0f, 60, 8},
    };
    for (auto& c : cases) {
        StartLevel(c.mode, 0);
        FollowCamera& cam = *ui().FollowCam.get();
        EXPECT_FLOAT_EQ(cam.distance, c.distance) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(cam.height, c.height) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(cam.rotationDamping, c.damping) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(cam.minimumFOV, c.fov) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(cam.pitchAngle, c.pitch) << "mode " << c.mode;
    }
}

TEST_F(LevelTest, TheConnectedPraiseShowsThenHides) {
    StartLevel(3, 0);
    std::set<std::string> seen;
    for (int k = 0; k < 30; ++k) {
        // One call does both halves: it shows a praise text at once and has it hidden again by
        // 3.05 s.
        nsh().DeactivatePromptTextMessage();
        GameObject* praise = engine.FindPath("Canvas/Praise");
        EXPECT_TRUE(praise->activeSelf());
        seen.insert(ui().trollyConnectedPromptMsg->text);
        Seconds(3.05f);
        EXPECT_FALSE(praise->activeSelf());
    }
    // Equality finds both a missing text and an unexpected one. With even draws, 30 rounds miss
    // one of the three less than twice in 100,000 runs.
    EXPECT_EQ(seen, (std::set<std::string>{"WELL DONE", "NICE JOB", "GOOD JOB"}));
}

}  // namespace
}  // namespace th
