// Unlocking modes with coins or a rewarded video, the reward handler for every reward string,
// the interstitial counter reset, and the rewarded-video requests of the menu.
#include <gtest/gtest.h>

#include <map>

#include "MenuFixture.h"

namespace th {
namespace {

using menutest::MenuSceneTest;

// One row per purchasable mode. The locks and labels are held as member pointers, not handles,
// because the tests open a new menu for each row and must resolve them against that menu with
// `menu->*c.lock`.
struct LockCase {
    const char* what;
    const char* unlock;  // the bound operation of the lock's buttons
    const char* key;
    Handle<GameObject> MenuHandler::*lock;
    Handle<GameObject> MenuHandler::*text;
    // Reward string the video request carries. It cannot be derived from `key`: the city row
    // stores CityModeDriving but asks with UnlockMode_CityDrivingSignals.
    const char* rewardInfo;
};

const LockCase kLocks[] = {
    {"off-road", "UnlockOffroadModeViaAds", "OffroadMode", &MenuHandler::LockOffroadMode,
     &MenuHandler::OffroadLevelText, "UnlockMode_OffroadMode"},
    {"trolley", "UnlockTrollyModeViaAds", "TrollyMode", &MenuHandler::LockTrolleyCarriageMode,
     &MenuHandler::TrollyLevelText, "UnlockMode_TrollyMode"},
    {"timed", "UnlockTimeModeParkingViaAds", "TimeModeParking", &MenuHandler::lockTimeModeParking,
     &MenuHandler::TimeModeLevelText, "UnlockMode_TimeModeParking"},
    {"urban", "UnlockUrbanModeParkingViaAds", "UrbanModeParking",
     &MenuHandler::LockUrbanModeParking, &MenuHandler::UrbanModeLevelText,
     "UnlockMode_UrbanModeParking"},
    {"city", "UnlockCityModeViaAds", "CityModeDriving", &MenuHandler::lockCityMode,
     &MenuHandler::CityModeDrivingLevelText, "UnlockMode_CityDrivingSignals"},
};

class MenuUnlockTest : public MenuSceneTest {
protected:
    // Finds the operation by its name on the menu's type and calls it with an integer, so one
    // table row can drive a different method. An argument of 0 pays with coins, 1 asks for the
    // rewarded video.
    void Unlock(const char* op, int val) { menu->type().Op(op)->call(*menu, OpArg{val}); }
};

// Tries both sides of the price for each lock: 14999 must change nothing, 15000 must open the mode
// and leave a balance of 0.
TEST_F(MenuUnlockTest, ModeUnlocksForExactlyFifteenThousandCoins) {
    for (const auto& c : kLocks) {
        SCOPED_TRACE(c.what);
        // Starts the row from an empty store. It has to come before OpenMenu, so that the menu
        // reads no key or balance left by the previous row.
        Prefs::Install(nullptr);
        OpenMenu();
        Prefs::Get().DeleteKey(c.key);  // city is written open at start
        (menu->*c.lock)->SetActive(true);
        (menu->*c.text)->SetActive(false);

        // One coin short: the balance stays whole, no key is written and the lock stays up, so a
        // refused purchase leaves no partial state.
        PlayerData::SetGameCoins(14999);
        Unlock(c.unlock, 0);
        EXPECT_EQ(Coins(), 14999);
        EXPECT_FALSE(Prefs::Get().HasKey(c.key));
        EXPECT_TRUE((menu->*c.lock)->activeSelf());

        PlayerData::SetGameCoins(15000);
        // Drops the traces of opening the menu and of the refused attempt, so the loop below
        // judges the successful purchase alone.
        env.traces.clear();
        Unlock(c.unlock, 0);
        EXPECT_EQ(Coins(), 0);
        EXPECT_EQ(PlayerData::ReadString(c.key), "Open");
        EXPECT_FALSE((menu->*c.lock)->activeSelf());
        EXPECT_TRUE((menu->*c.text)->activeSelf());
        EXPECT_EQ(menu->CashTexts[0]->text, "0");
        for (auto& t : env.traces)
            EXPECT_NE(t.rfind("analytics:", 0), 0u) << "no event for coins: " << t;
    }
}

// The balance of 20000 would cover the 15000 price, so an unchanged balance shows that the video
// path does not fall back to paying. The key stays absent too, because asking for a video is not
// yet earning its reward.
TEST_F(MenuUnlockTest, VideoButtonOfALockOnlyAsksForTheVideo) {
    for (const auto& c : kLocks) {
        SCOPED_TRACE(c.what);
        Prefs::Install(nullptr);
        OpenMenu();
        Prefs::Get().DeleteKey(c.key);
        PlayerData::SetGameCoins(20000);
        Unlock(c.unlock, 1);
        EXPECT_TRUE(env.Traced(std::string("ad: ShowRewardedVideoAd ") + c.rewardInfo));
        EXPECT_EQ(Coins(), 20000);
        EXPECT_FALSE(Prefs::Get().HasKey(c.key));
    }
}

// Goes through the scene's own buttons instead of calling operations by name, which checks how
// they are bound. The video button is pressed first, while the lock is still up, since the coin
// purchase hides it.
TEST_F(MenuUnlockTest, LockButtonsOfTheSceneReachTheUnlocks) {
    OpenMenu();
    PlayerData::SetGameCoins(15000);
    const std::string lock = "Menu Canvas/Panels/Main/Mode Scroller/Modes/OffRoad Card/Lock/";
    ASSERT_TRUE(Click(lock + "Video Button"));
    EXPECT_TRUE(env.Traced("ad: ShowRewardedVideoAd UnlockMode_OffroadMode"));
    ASSERT_TRUE(Click(lock + "Coins Button"));
    EXPECT_EQ(PlayerData::OffroadMode(), "Open");
    EXPECT_EQ(Coins(), 0);
}

// With 25000 coins the price could be met, yet argument 0 takes nothing. Argument 1 still sends
// the video request.
TEST_F(MenuUnlockTest, RacingCannotBeBoughtBecauseItIsAlwaysOpen) {
    OpenMenu();
    PlayerData::SetGameCoins(25000);
    menu->UnlockRacingModeViaAds(0);
    EXPECT_EQ(Coins(), 25000);
    menu->UnlockRacingModeViaAds(1);
    EXPECT_TRUE(env.Traced("ad: ShowRewardedVideoAd UnlockMode_RacingMode"));
}

// The keys the reward handler may touch.
struct Watched {
    const char* key;
    bool isInt;
    // Value an integer key reads as when it is absent. String keys ignore it and read as empty.
    int def;
};
// ModeUrbanLevel alone defaults to 1, not 0. A new key that rewards can write belongs here, or the
// snapshot comparison will not notice a change to it.
const Watched kWatched[] = {
    {"OffroadMode", false, 0},
    {"TrollyMode", false, 0},
    {"TimeModeParking", false, 0},
    {"UrbanModeParking", false, 0},
    {"CityModeDriving", false, 0},
    {"UnlockLevels1", true, 0},
    {"UnlockLevels2", true, 0},
    {"UnlockLevelsTrolly", true, 0},
    {"UnlockLevelsTimeModeParking", true, 0},
    {"ModeUrbanLevel", true, 1},
    {"UnlockLevelsCityMode", true, 0},
    {"Coins", true, 0},
};

// Turns integers into text so that both kinds of key compare in one map. An absent key and one
// that holds its default look the same here, so a check on presence needs HasKey.
std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> m;
    for (auto& w : kWatched)
        m[w.key] = w.isInt ? std::to_string(Prefs::Get().GetInt(w.key, w.def))
                           : Prefs::Get().GetString(w.key, "");
    return m;
}

// `changes` lists just the keys expected to differ from the snapshot taken before the reward. An
// empty map therefore demands that no watched key moves.
struct RewardCase {
    const char* info;
    std::map<std::string, std::string> changes;
    const char* event;  // analytics event, or nullptr
};

// Unknown strings are as much a part of the contract as known ones: they still reset the ad
// counter and get logged, but must write no watched key and send no analytics event.
TEST_F(MenuUnlockTest, RewardHandlerActsOnTheStringsItKnows) {
    const RewardCase cases[] = {
        {"UnlockMode_OffroadMode", {{"OffroadMode", "Open"}}, "User Unlocks Offroad Mode"},
        {"UnlockMode_TrollyMode", {{"TrollyMode", "Open"}}, "User Unlocks Trolly Mode"},
        {"UnlockMode_TimeModeParking", {{"TimeModeParking", "Open"}}, "User Unlocks Time Mode"},
        {"UnlockMode_UrbanModeParking", {{"UrbanModeParking", "Open"}}, "User Unlocks Urban Mode"},
        // City driving is written open at every menu start; the reward still counts.
        {"UnlockMode_CityDrivingSignals", {}, "User Unlocks City Mode"},
        {"UnlockMode_RacingMode", {}, nullptr},
        {"UnlockMode_Nowhere", {}, nullptr},
        {"UnlockMode", {}, nullptr},
        {"UnlockLevels_Parking",
         {{"UnlockLevels1", "29"}},
         "User Unlocks all Levels of Parking Mode"},
        {"UnlockLevels_OffRoad",
         {{"UnlockLevels2", "29"}},
         "User Unlocks all Levels of OffRoad Mode"},
        {"UnlockLevels_TrollyMode",
         {{"UnlockLevelsTrolly", "29"}},
         "User Unlocks all Levels of Trolly Mode"},
        {"UnlockLevels_TimeModeParking",
         {{"UnlockLevelsTimeModeParking", "29"}},
         "User Unlocks all Levels of Time Parking Mode"},
        {"UnlockLevels_UrbanModeParking",
         {{"ModeUrbanLevel", "30"}},
         "User Unlocks all Levels of Urban Mode"},
        {"UnlockLevels_CityDrivingSignals",
         {{"UnlockLevelsCityMode", "10"}},
         "User Unlocks all Levels of City Driving Mode"},
        {"UnlockLevels_FreeDrive", {}, nullptr},
        {"UnlockLevels_", {}, nullptr},
        {"UnlockLevels", {}, nullptr},
        {"Free_Coins", {}, nullptr},
        {"Unlock_Tarvo_2", {}, nullptr},
        {"2X Coins", {}, nullptr},
        {"Skip_Levels", {}, nullptr},
        {"", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        Prefs::Install(nullptr);
        OpenMenu();
        // Any nonzero start would do; it makes the reset to 0 visible.
        Manager().AdsCounter = 7;
        env.traces.clear();
        LogCapture log;
        // Taken after OpenMenu, which already writes the city key, and then overlaid with the
        // row's changes. For UnlockLevels_Parking the expected map is this snapshot with
        // UnlockLevels1 set to "29", so a stray write to another watched key fails too.
        auto want = Snapshot();
        for (auto& [key, value] : c.changes)
            want[key] = value;
        MenuServices::Get().RaiseReward(c.info);
        EXPECT_EQ(Manager().AdsCounter, 0);
        EXPECT_TRUE(log.Contains(std::string("user earned reward: ") + c.info));
        EXPECT_EQ(Snapshot(), want);
        // This key is not in kWatched, so the snapshots could not show it being written.
        EXPECT_FALSE(Prefs::Get().HasKey("Unlock_Tarvo_2"));
        // Rows without an event need proof that no analytics trace of any text was sent, which a
        // lookup of one exact string could not give.
        bool anyEvent = false;
        for (auto& t : env.traces)
            anyEvent = anyEvent || t.rfind("analytics:", 0) == 0;
        if (c.event)
            EXPECT_TRUE(env.Traced(std::string("analytics: ") + c.event));
        else
            EXPECT_FALSE(anyEvent);
    }
}

TEST_F(MenuUnlockTest, RewardsUpdateWhatTheMenuShows) {
    OpenMenu();
    PlayerData::SetGameCoins(1200);
    MenuServices::Get().RaiseReward("UnlockMode_TrollyMode");
    EXPECT_FALSE(menu->LockTrolleyCarriageMode->activeSelf());
    EXPECT_TRUE(menu->TrollyLevelText->activeSelf());
    // The reward opens a mode without paying coins, so the label shows the 1200 set above.
    EXPECT_EQ(menu->CashTexts[0]->text, "1200");

    LogCapture log;
    MenuServices::Get().RaiseReward("UnlockLevels_CityDrivingSignals");
    EXPECT_TRUE(log.Contains("modename:CityDrivingSignals"));
    EXPECT_TRUE(log.Contains("Levels Unlocked for [CityDrivingSignals] unlocked levels [10]"));
    // A stored 10 draws indexes 0 to 8 as done and index 9, the tenth level, as open.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Look(menu->CityModeDriving_Levels[static_cast<size_t>(i)]), "done");
    EXPECT_EQ(Look(menu->CityModeDriving_Levels[9]), "open");
    EXPECT_FALSE(menu->cityModeDrivingLevelUnlockbtn->activeSelf());

    // Timed parking stores 29 although its button hides from 20 on.
    MenuServices::Get().RaiseReward("UnlockLevels_TimeModeParking");
    EXPECT_EQ(PlayerData::UnlockLevelsTimeModeParking(), 29);
    // The counter shows one more than the stored number, so 29 reads as 30.
    EXPECT_EQ(CounterText(menu->TimeModeLevelText), "30/");
}

// Raises the same reward while the menu is disabled and again once it is enabled; the key is
// written the second time, so listening follows the enabled state.
TEST_F(MenuUnlockTest, DisabledMenuDoesNotHearRewards) {
    OpenMenu();
    menu->SetEnabled(false);
    MenuServices::Get().RaiseReward("UnlockMode_OffroadMode");
    EXPECT_EQ(PlayerData::OffroadMode(), "");
    menu->SetEnabled(true);
    MenuServices::Get().RaiseReward("UnlockMode_OffroadMode");
    EXPECT_EQ(PlayerData::OffroadMode(), "Open");
    // The menu that a level load replaced no longer listens.
    ASSERT_TRUE(engine.LoadScene(2));
    // Gives the level load frames to run before the reward is raised.
    Frames(2);
    MenuServices::Get().RaiseReward("UnlockLevels_Parking");
    // Had the old menu still been listening, this would read 29.
    EXPECT_EQ(PlayerData::UnlockLevels1(), 0);
}

// The request string is built from the stored mode, so SetMode must come first: TimeModeParking
// gives UnlockLevels_TimeModeParking.
TEST_F(MenuUnlockTest, AllLevelsAndFreeCoinsAskForVideos) {
    OpenMenu();
    PlayerData::SetMode("TimeModeParking");
    LogCapture log;
    menu->UnlockAllLevelsViaAds();
    EXPECT_TRUE(env.Traced("ad: ShowRewardedVideoAd UnlockLevels_TimeModeParking"));
    for (auto& l : log.lines())
        EXPECT_EQ(l.find("TimeModeParking"), std::string::npos) << "no leftover debug line: " << l;
    menu->EarnFreeCoins();
    EXPECT_TRUE(env.Traced("ad: ShowRewardedVideoAd Free_Coins"));
    EXPECT_EQ(Coins(), 0);  // the ad controller grants the coins, not the menu
}

TEST_F(MenuUnlockTest, MenuAdPlacements) {
    OpenMenu();
    // The comparison at the end is exact in order and length, so ad calls made while opening the
    // menu have to go first.
    env.traces.clear();
    menu->show_large_banner();
    menu->MoreGamesButton();
    EXPECT_TRUE(menu->moregamePannel->activeSelf());
    menu->CloseMoreGamesPanel();
    EXPECT_FALSE(menu->moregamePannel->activeSelf());
    // Closed, the menu has its banner back, never the medium rectangle.
    std::vector<std::string> want = {"ad: HideBanner", "ad: ShowMediumRect", "ad: HideMediumRect",
                                     "ad: ShowBanner"};
    EXPECT_EQ(env.traces, want);
}

// The medium rectangle is the profile editor's, in place of the banner (both live in the top
// right corner): opening the editor swaps them, and any other panel swaps them back.
TEST_F(MenuUnlockTest, TheMediumRectangleShowsOnlyOnTheProfileEditorInPlaceOfTheBanner) {
    OpenMenu();
    env.traces.clear();
    menu->ActiveProfile();
    EXPECT_EQ(env.traces, (std::vector<std::string>{"ad: HideBanner", "ad: ShowMediumRect"}));
    for (int panel : {9 /*shop*/, 1 /*garage*/, 0 /*main*/}) {
        SCOPED_TRACE(panel);
        // Reopens the editor on each pass, so that there is a medium rectangle to swap away; the
        // clear that follows removes the traces of opening it.
        menu->ActiveProfile();
        env.traces.clear();
        menu->EnableRefrence(panel);
        EXPECT_EQ(env.traces, (std::vector<std::string>{"ad: HideMediumRect", "ad: ShowBanner"}));
        env.traces.clear();
        // Moves on to a panel other than the current one: from main (0) to 3, from shop or garage
        // to main. Neither side is the editor, so no ad call is expected.
        menu->EnableRefrence(panel == 0 ? 3 : 0);
        EXPECT_TRUE(env.traces.empty()) << "the banner stays";
    }
}

}  // namespace
}  // namespace th
