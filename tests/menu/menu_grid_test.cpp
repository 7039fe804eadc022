// The menu scene: level grids drawn from the progress counters (both conventions, fresh
// install, limits and counters past the grid), counter texts, mode locks at start, choosing a
// mode and a level, the loader, and returning from a level.
#include <gtest/gtest.h>

#include <set>

#include "MenuFixture.h"
#include "core/ModeTable.h"

namespace th {
namespace {

using menutest::MenuSceneTest;

// `prefix` followed by n times c. (Built by appending: GCC 12 at -O3 warns, -Wrestrict, about
// `"text" + std::string`.)
std::string Repeat(char c, int n, std::string prefix = "") {
    // The prefix counts towards the grid's size: Repeat('l', 28, "do") is 30 letters, one done,
    // one open and 28 locked.
    prefix.append(static_cast<size_t>(n), c);
    return prefix;
}

class MenuGridTest : public MenuSceneTest {
protected:
    // One letter per button: d completed, o open, l locked. Also checks that each look goes
    // with its state: locked buttons cannot be pressed and show a lock beside their number;
    // the others show their row of stars (unlit until earned).
    std::string Looks(const std::vector<Handle<GameObject>>& grid) {
        std::string s;
        for (auto& b : grid) {
            std::string look = Look(b);
            // Look returns the sprite's own name when it knows no word for it. Such a button
            // becomes '?', which no expected string contains, so the comparison of the whole grid
            // fails.
            char c = look == "done" ? 'd' : look == "open" ? 'o' : look == "locked" ? 'l' : '?';
            EXPECT_TRUE(NumberShown(b)) << b->name;
            EXPECT_EQ(Interactable(b), c != 'l') << b->name;
            EXPECT_EQ(ChildShown(b, "Lock"), c == 'l') << b->name;
            EXPECT_EQ(ChildShown(b, "Stars"), c != 'l') << b->name;
            s += c;
        }
        return s;
    }
    static bool ChildShown(const Handle<GameObject>& b, const char* name) {
        // A missing child counts as not shown. The object's own flag is read, not whether its
        // parents are active, so a grid can be checked while its panel is closed.
        Transform* t = b->transform().Find(name);
        return t && t->gameObject()->activeSelf();
    }
};

// The per-mode operations and fields come from the mode table's rows: every mode with a grid
// panel has its level operation (an int, the level from 1), its redraw operation, its buttons,
// counter text and unlock-all button, and every mode with an unlock word its lock and unlock
// operation, all under their names.
TEST(MenuGridTable, EveryModeWithAGridHasItsOperationsAndFieldsByName) {
    // This test has no fixture and no engine, so it has to register the component types itself
    // before looking one up.
    menutest::RegisterAll();
    const ComponentType* menu = Registry::Get().Find("MenuHandler");
    ASSERT_NE(menu, nullptr);
    // The modes that the rows name, collected during the include below and compared with
    // AllModes() afterwards.
    std::set<int> grids, locks;
    // A field passes only if it is registered under this name and with this kind; a missing one
    // fails without being dereferenced.
    auto has = [&](const char* field, ValueKind kind) {
        const FieldDesc* f = menu->record.Field(field);
        EXPECT_TRUE(f && f->type->kind == kind) << field;
    };
    auto takes = [&](const char* op, ValueKind arg) {
        const Operation* o = menu->Op(op);
        EXPECT_TRUE(o && o->arg == arg) << op;
    };
// Each row of the included file expands to these statements. The # operator turns the row's member
// names into strings, so the lookup uses the very names that the rows give. Both macros have to be
// defined before the include, and are undefined after it so that they don't leak into later code.
#define TH_MENU_GRID(mode, levelOp, gridOp, buttons, counter, unlockAllButton) \
    grids.insert(mode);                                                        \
    takes(#levelOp, ValueKind::Int);                                           \
    takes(#gridOp, ValueKind::None);                                           \
    has(#buttons, ValueKind::List);                                            \
    has(#counter, ValueKind::ObjectRef);                                       \
    has(#unlockAllButton, ValueKind::ObjectRef);
#define TH_MENU_LOCK(mode, lock, unlockOp) \
    locks.insert(mode);                    \
    has(#lock, ValueKind::ObjectRef);      \
    takes(#unlockOp, ValueKind::Int);
#include "core/ModeRows.inc"
#undef TH_MENU_GRID
#undef TH_MENU_LOCK
    // Checks both directions: a mode with a grid panel or an unlock word needs its row, and a mode
    // without one must not have it. A negative gridPanel means no grid, and an empty unlockWord
    // means no lock.
    for (const ModeInfo& m : AllModes()) {
        EXPECT_EQ(grids.count(m.index), m.gridPanel >= 0 ? 1u : 0u) << m.analyticsName;
        EXPECT_EQ(locks.count(m.index), *m.unlockWord ? 1u : 0u) << m.analyticsName;
    }
}

// One saved counter and what the menu should draw from it. The pointers to members pick the mode's
// buttons, counter text and unlock-all button, so a single loop can check every mode.
struct GridCase {
    const char* what;
    const char* key;
    int counter;
    std::vector<Handle<GameObject>> MenuHandler::*buttons;
    Handle<GameObject> MenuHandler::*counterText;
    Handle<GameObject> MenuHandler::*unlockAll;
    std::string looks;
    const char* text;
    // The button goes at the mode's limit: parking still shows it at 28 and hides it at 29. Timed
    // parking hides it from 20 on, although four of its tiles are still locked then.
    bool unlockAllShown;
};

TEST_F(MenuGridTest, GridsFollowTheirCounters) {
    using M = MenuHandler;
    // Parking, off-road, trolley and timed count levels won: 5 gives five done tiles, the sixth
    // open and the text 6. Urban and city store the highest open level: city 4 gives three done,
    // the fourth open and the text 4, and city 0 is drawn like 1. Past the end of a grid the last
    // tile stays open while the text goes on counting, as with parking 45 and 46. The text loses
    // its leading spaces only where it shows exactly the mode's limit, such as 30.
    const GridCase cases[] = {
        {"parking fresh", "UnlockLevels1", 0, &M::Mode1_Levels, &M::ParkingLevelText,
         &M::ParkingLevelUnlockbtn, Repeat('l', 29, "o"), "   1/", true},
        {"parking one won", "UnlockLevels1", 1, &M::Mode1_Levels, &M::ParkingLevelText,
         &M::ParkingLevelUnlockbtn, Repeat('l', 28, "do"), "   2/", true},
        {"parking 28", "UnlockLevels1", 28, &M::Mode1_Levels, &M::ParkingLevelText,
         &M::ParkingLevelUnlockbtn, Repeat('d', 28) + "ol", "   29/", true},
        {"parking at its limit", "UnlockLevels1", 29, &M::Mode1_Levels, &M::ParkingLevelText,
         &M::ParkingLevelUnlockbtn, Repeat('d', 29) + "o", "30/", false},
        {"parking past the grid", "UnlockLevels1", 45, &M::Mode1_Levels, &M::ParkingLevelText,
         &M::ParkingLevelUnlockbtn, Repeat('d', 29) + "o", "   46/", false},
        {"off-road 5", "UnlockLevels2", 5, &M::Mode2_Levels, &M::OffroadLevelText,
         &M::OffroadModeLevelUnlockbtn, Repeat('d', 5) + Repeat('l', 24, "o"), "   6/", true},
        {"trolley 29", "UnlockLevelsTrolly", 29, &M::ModeTrolly_Levels, &M::TrollyLevelText,
         &M::TrolleyCarriageModeLevelUnlockbtn, Repeat('d', 29) + "o", "30/", false},
        {"timed 19", "UnlockLevelsTimeModeParking", 19, &M::timeModeParking_Levels,
         &M::TimeModeLevelText, &M::TimeModeParkingLevelUnlockbtn,
         Repeat('d', 19) + Repeat('l', 5, "o"), "   20/", true},
        {"timed 20 hides its button", "UnlockLevelsTimeModeParking", 20, &M::timeModeParking_Levels,
         &M::TimeModeLevelText, &M::TimeModeParkingLevelUnlockbtn,
         Repeat('d', 20) + Repeat('l', 4, "o"), "   21/", false},
        {"timed last level", "UnlockLevelsTimeModeParking", 24, &M::timeModeParking_Levels,
         &M::TimeModeLevelText, &M::TimeModeParkingLevelUnlockbtn, Repeat('d', 24) + "o", "   25/",
         false},
        {"timed at the parking limit", "UnlockLevelsTimeModeParking", 29,
         &M::timeModeParking_Levels, &M::TimeModeLevelText, &M::TimeModeParkingLevelUnlockbtn,
         Repeat('d', 24) + "o", "30/", false},
        {"urban fresh", "ModeUrbanLevel", 1, &M::UrbanModeParking_Levels, &M::UrbanModeLevelText,
         &M::UrbanModeParkingLevelUnlockbtn, Repeat('l', 29, "o"), "   1/", true},
        {"urban 2", "ModeUrbanLevel", 2, &M::UrbanModeParking_Levels, &M::UrbanModeLevelText,
         &M::UrbanModeParkingLevelUnlockbtn, Repeat('l', 28, "do"), "   2/", true},
        {"urban at its limit", "ModeUrbanLevel", 30, &M::UrbanModeParking_Levels,
         &M::UrbanModeLevelText, &M::UrbanModeParkingLevelUnlockbtn, Repeat('d', 29) + "o", "30/",
         false},
        {"urban past the grid", "ModeUrbanLevel", 44, &M::UrbanModeParking_Levels,
         &M::UrbanModeLevelText, &M::UrbanModeParkingLevelUnlockbtn, Repeat('d', 29) + "o",
         "   44/", false},
        // Level 1 of every grid is authored open; a highest-open counter of 0 marks nothing.
        {"urban 0 marks nothing", "ModeUrbanLevel", 0, &M::UrbanModeParking_Levels,
         &M::UrbanModeLevelText, &M::UrbanModeParkingLevelUnlockbtn, Repeat('l', 29, "o"), "   0/",
         true},
        {"city fresh", "UnlockLevelsCityMode", 0, &M::CityModeDriving_Levels,
         &M::CityModeDrivingLevelText, &M::cityModeDrivingLevelUnlockbtn, Repeat('l', 9, "o"),
         "   1/", true},
        {"city 1", "UnlockLevelsCityMode", 1, &M::CityModeDriving_Levels,
         &M::CityModeDrivingLevelText, &M::cityModeDrivingLevelUnlockbtn, Repeat('l', 9, "o"),
         "   1/", true},
        {"city 4", "UnlockLevelsCityMode", 4, &M::CityModeDriving_Levels,
         &M::CityModeDrivingLevelText, &M::cityModeDrivingLevelUnlockbtn, Repeat('l', 6, "dddo"),
         "   4/", true},
        {"city at its limit", "UnlockLevelsCityMode", 10, &M::CityModeDriving_Levels,
         &M::CityModeDrivingLevelText, &M::cityModeDrivingLevelUnlockbtn, Repeat('d', 9) + "o",
         "10/", false},
        {"city past the grid", "UnlockLevelsCityMode", 12, &M::CityModeDriving_Levels,
         &M::CityModeDrivingLevelText, &M::cityModeDrivingLevelUnlockbtn, Repeat('d', 9) + "o",
         "   12/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty store, otherwise the counters of earlier cases would
        // still be there. The counter has to be stored before OpenMenu, because the grids are
        // drawn while the menu starts.
        Prefs::Install(nullptr);
        Prefs::Get().SetInt(c.key, c.counter);
        OpenMenu();
        EXPECT_EQ(Looks(menu->*c.buttons), c.looks);
        EXPECT_EQ(CounterText(menu->*c.counterText), c.text);
        EXPECT_EQ((menu->*c.unlockAll)->activeSelf(), c.unlockAllShown);
    }
}

// Completed tiles light the stars saved for their level, the open one shows its three unlit; a
// saved text that is not ours lights none and is left as it was.
TEST_F(MenuGridTest, CompletedTilesShowTheirSavedStars) {
    struct Case {
        const char* what;
        const char* saved;
        std::string lit;  // per off-road tile: stars lit, '-' where the row is hidden
    };
    // Only the part after "2:" belongs to off-road: 312 lights three, one and two stars on the
    // first three tiles, and the 333 of mode 0 must not show up here. The fourth digit is the open
    // tile with its unlit row, and the two dashes are locked tiles.
    const Case cases[] = {
        {"nothing saved", "", "0000--"},
        {"off-road stars", "0:333;2:312", "3120--"},
        {"a foreign text", "stars!", "0000--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::Install(nullptr);
        // Three levels won: tiles 1 to 3 are done, 4 is open, 5 and 6 are locked.
        Prefs::Get().SetInt("UnlockLevels2", 3);
        Prefs::Get().SetString("LevelStars", c.saved);
        OpenMenu();
        std::string lit;
        for (int i = 0; i < 6; ++i) {
            Transform* row = menu->Mode2_Levels[static_cast<size_t>(i)]->transform().Find("Stars");
            ASSERT_NE(row, nullptr);
            if (!row->gameObject()->activeSelf()) {
                lit += '-';
                continue;
            }
            int n = 0;
            // A star counts as lit when the red part of its colour is above one half; the
            // comparison adds 0 or 1.
            for (int k = 0; k < row->childCount(); ++k)
                n += row->GetChild(k)->gameObject()->GetComponent<Image>()->color.r > 0.5f;
            // One character per tile keeps the positions in the string equal to the tile numbers;
            // this holds while a row has fewer than ten stars.
            lit += static_cast<char>('0' + n);
        }
        EXPECT_EQ(lit, c.lit);
        // Opening the menu must not rewrite the saved text, not even one it cannot read.
        EXPECT_EQ(Prefs::Get().GetString("LevelStars", ""), c.saved);
    }
}

TEST_F(MenuGridTest, FreshInstallShowsTheStartingMenu) {
    // The capture has to exist before the menu opens, because the lines checked at the end are
    // logged during its start.
    LogCapture log;
    OpenMenu();
    // City driving counts as open with nothing stored, which is why its lock is hidden and its
    // counter shown further down.
    EXPECT_EQ(PlayerData::CityModeDriving(), "Open");
    EXPECT_TRUE(menu->Refrence[0]->activeSelf());
    for (size_t i = 1; i < menu->Refrence.size(); ++i)
        EXPECT_FALSE(menu->Refrence[i]->activeSelf()) << i;
    // The profile panel is separate from the Refrence list and stays up together with the main
    // panel.
    EXPECT_TRUE(menu->profilePanel->activeSelf());
    // Off-road, trolley, timed and urban parking show their locks; city driving its counter.
    for (auto lock : {&MenuHandler::LockOffroadMode, &MenuHandler::LockTrolleyCarriageMode,
                      &MenuHandler::lockTimeModeParking, &MenuHandler::LockUrbanModeParking})
        EXPECT_TRUE((menu->*lock)->activeSelf());
    for (auto text : {&MenuHandler::OffroadLevelText, &MenuHandler::TrollyLevelText,
                      &MenuHandler::TimeModeLevelText, &MenuHandler::UrbanModeLevelText})
        EXPECT_FALSE((menu->*text)->activeSelf());
    EXPECT_FALSE(menu->lockCityMode->activeSelf());
    EXPECT_TRUE(menu->CityModeDrivingLevelText->activeSelf());
    EXPECT_TRUE(menu->ParkingLevelText->activeSelf());
    EXPECT_EQ(menu->CashTexts[0]->text, "0");
    EXPECT_TRUE(log.Contains("Mode 1 Level Num: 0"));
    // With nothing stored urban starts at 1 and parking at 0, since one stores the highest open
    // level and the other the levels won.
    EXPECT_TRUE(log.Contains("Trying to show level details for urban: 1"));
}

TEST_F(MenuGridTest, ParkingGridLogsEachStep) {
    // With two levels won the loop logs steps up to 2, so a line for level 3 would mean that it
    // ran past the counter.
    Prefs::Get().SetInt("UnlockLevels1", 2);
    LogCapture log;
    OpenMenu();
    EXPECT_TRUE(log.Contains("Mode 1 Level Num: 2"));
    EXPECT_TRUE(log.Contains("Lines added at ObjectLevel 1"));
    EXPECT_TRUE(log.Contains("Loop ended at ObjectLevel 2"));
    EXPECT_FALSE(log.Contains("Lines added at ObjectLevel 3"));
}

TEST_F(MenuGridTest, OpenLocksAndStoredCoinsShowAtStart) {
    // The lock word has to match exactly: lower-case "open" and "Unlocked" both leave their locks
    // up below.
    Prefs::Get().SetString("TrollyMode", "Open");
    Prefs::Get().SetString("UrbanModeParking", "open");  // only "Open" opens
    Prefs::Get().SetString("OffroadMode", "Unlocked");
    // Stored before the menu opens, since the cash text is checked straight after the start.
    PlayerData::SetGameCoins(2750);
    OpenMenu();
    EXPECT_FALSE(menu->LockTrolleyCarriageMode->activeSelf());
    EXPECT_TRUE(menu->TrollyLevelText->activeSelf());
    EXPECT_TRUE(menu->LockUrbanModeParking->activeSelf());
    EXPECT_TRUE(menu->LockOffroadMode->activeSelf());
    EXPECT_EQ(menu->CashTexts[0]->text, "2750");
}

TEST_F(MenuGridTest, ModeButtonStoresItsNameAndOpensItsGrid) {
    LogCapture log;
    OpenMenu();
    const std::string modes = "Menu Canvas/Panels/Main/Mode Scroller/Modes/";
    // The button's object carries the mode's word as its name, and that name is what ends up
    // stored as the mode.
    ASSERT_TRUE(Click(modes + "Parking Card/Parking"));
    EXPECT_EQ(PlayerData::Mode(), "Parking");
    EXPECT_EQ(Manager().ModeSelected, 0);
    EXPECT_TRUE(menu->Refrence[3]->activeSelf());
    EXPECT_FALSE(menu->profilePanel->activeSelf());
    EXPECT_TRUE(log.Contains("Mode selected: Parking"));

    // The word is stored while the menu is already open, so the click has to work without the
    // scene being loaded again.
    Prefs::Get().SetString("TimeModeParking", "Open");
    // The parking grid has taken the main panel's place; the mode buttons sit on panel 0.
    menu->EnableRefrence(0);
    ASSERT_TRUE(Click(modes + "TimeModeParking Card/TimeModeParking"));
    EXPECT_EQ(PlayerData::Mode(), "TimeModeParking");
    EXPECT_EQ(Manager().ModeSelected, 4);
    EXPECT_TRUE(menu->Refrence[13]->activeSelf());
}

TEST_F(MenuGridTest, ModeChoiceHidesTheAdCoverLater) {
    env.sessionCount = 3;  // a later launch: the banner check leaves the cover up
    OpenMenu();
    // Half a second gets past the start's banner check, so a cover that goes away later does so
    // because of the mode choice.
    Seconds(0.5f);
    EXPECT_TRUE(menu->loadingAdScreen->activeSelf());
    // SelectMode_2 is called directly, without a click, so the test first selects the button whose
    // mode is to be chosen.
    EventSystem::SetSelection(
        &At("Menu Canvas/Panels/Main/Mode Scroller/Modes/Parking Card/Parking"));
    menu->SelectMode_2();
    // Brackets the delay: the cover is still up 1.4 seconds after the choice and gone by 1.6,
    // which is 84 and then 12 more frames at 60 per second.
    Seconds(1.4f);
    EXPECT_TRUE(menu->loadingAdScreen->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(menu->loadingAdScreen->activeSelf());
}

// A mode's level operation, the key that its chosen level is saved under, and the mode index that
// tells whether it can be played.
struct StartCase {
    const char* what;
    const char* op;  // the bound operation the level buttons call
    const char* key;
    int mode;
};

TEST_F(MenuGridTest, LevelHandlersStoreTheLevelAndLoadSceneTwo) {
    const StartCase cases[] = {
        {"parking", "Mode1_Level", "Mode1Level", kModeParking},
        {"off-road", "Mode2_Level", "Mode2Level", kModeOffRoad},
        {"trolley", "TrollyMode_Level", "TrollyModeLevel", kModeTrolly},
        {"timed", "TimeModeParking_Level", "TimeModeParkingLevel", kModeTimeParking},
        {"urban", "ModeUrbanParking_Level", "UrbanModeSelectedLevel", kModeUrbanParking},
        {"city", "CityModeDriving_Level", "CityModeSelectedLevel", kModeCity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenMenu();
        // Time is stopped beforehand so that the check for 1 below shows that the handler itself
        // starts it again.
        Time::SetTimeScale(0);
        // Goes through the operation table by name, the way the scene's buttons are bound, and not
        // through the C++ method.
        menu->type().Op(c.op)->call(*menu, OpArg{7});
        if (!ModePlayable(c.mode)) {
            // Not playable yet: the level button leads nowhere.
            EXPECT_EQ(Prefs::Get().GetInt(c.key, -1), -1);
            Frames(3);
            EXPECT_EQ(engine.activeScene().buildIndex(), 1);
            EXPECT_TRUE(menu->Refrence[0]->activeSelf());
            continue;
        }
        // Levels are saved counting from 1 but handed to the manager counting from 0, so 7 becomes
        // 6.
        EXPECT_EQ(Prefs::Get().GetInt(c.key, -1), 7);
        EXPECT_EQ(Manager().LevelSelected, 6);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_TRUE(menu->Refrence[8]->activeSelf());  // the loading panel
        // The new scene is not expected at once; the load gets three frames to finish.
        Frames(3);
        EXPECT_EQ(engine.activeScene().buildIndex(), 2);
    }
}

TEST_F(MenuGridTest, TheLoaderLoadsSceneTwoExceptForTheRaceStart) {
    // The argument makes no difference for these values: even 0, the splash scene, and 7, beyond
    // the five entries of the build list, lead to scene 2.
    for (int asked : {0, 1, 2, 7}) {
        OpenMenu();
        menu->LoadScene(asked);
        Frames(3);
        EXPECT_EQ(engine.activeScene().buildIndex(), 2) << asked;
    }
    // The matchmaking screen's race start reaches the race scene.
    OpenMenu();
    // The one value in this test that is honoured; it leads to entry 4 of the build list, Race.
    menu->LoadScene(MenuHandler::kRaceScene);
    Frames(3);
    EXPECT_EQ(engine.activeScene().buildIndex(), 4);
    OpenMenu();
    menu->LoadCityModeScene();
    Frames(3);
    EXPECT_EQ(engine.activeScene().buildIndex(), 2);
}

TEST_F(MenuGridTest, LevelButtonOfTheSceneStartsItsLevel) {
    // Three levels won make level 4 the open one and leave level 6 locked, which the two clicks
    // below rely on.
    Prefs::Get().SetInt("UnlockLevels2", 3);
    Prefs::Get().SetString("OffroadMode", "Open");
    OpenMenu();
    menu->EnableRefrence(4);
    ASSERT_TRUE(Click("Menu Canvas/Panels/OffRoad Levels/Grid/Level 4"));
    EXPECT_EQ(PlayerData::Mode2Level(), 4);
    EXPECT_EQ(Manager().LevelSelected, 3);
    // A locked level's button does nothing.
    OpenMenu();
    menu->EnableRefrence(4);
    // Click returns false for a button that cannot be pressed, and the stored level stays at the 4
    // of the first click.
    EXPECT_FALSE(Click("Menu Canvas/Panels/OffRoad Levels/Grid/Level 6"));
    EXPECT_EQ(PlayerData::Mode2Level(), 4);
}

TEST_F(MenuGridTest, ReturningFromALevelReopensTheStoredModesGrid) {
    // The mode stored by the level and the index of the one panel expected to be open. 0 is the
    // main panel, which is also where urban parking and free drive return to.
    struct Case {
        const char* mode;
        int panel;
    } cases[] = {{"Parking", 3},
                 {"OffRoad", 4},
                 {"TrollyMode", 12},
                 {"TimeModeParking", 13},
                 {"CityDrivingSignals", 15},
                 {"UrbanModeParking", 0},
                 {"FreeDrive", 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.mode);
        PlayerData::SetMode(c.mode);
        // The flag is static, so it outlives the scene. The menu reads it while starting and
        // clears it, which is why the second OpenMenu below lands on the main panel.
        MenuHandler::isLevelSelectPannel = true;
        OpenMenu();
        EXPECT_FALSE(MenuHandler::isLevelSelectPannel);
        // The grid of a mode that cannot be played yet stays closed.
        int panel = c.panel == 15 && !ModePlayable(kModeCity) ? 0 : c.panel;
        for (int i = 0; i < static_cast<int>(menu->Refrence.size()); ++i)
            EXPECT_EQ(menu->Refrence[static_cast<size_t>(i)]->activeSelf(), i == panel) << i;
        // Without the flag the menu opens on the main panel.
        OpenMenu();
        EXPECT_TRUE(menu->Refrence[0]->activeSelf());
    }
}

TEST_F(MenuGridTest, RaceRetryOpensMatchmakingOnce) {
    // The retry request is a saved value that the menu takes back to 0 when it opens, whether or
    // not the race can be played.
    PlayerData::SetVersus(1);
    // A low value makes the refill visible: it becomes 100 when matchmaking opens and stays 3 when
    // the race is not playable.
    PlayerData::SetEnergy(3);
    OpenMenu();
    if (!ModePlayable(kRaceEntry)) {
        // The race cannot be played yet: the menu opens on its main panel.
        EXPECT_TRUE(menu->Refrence[0]->activeSelf());
        EXPECT_EQ(PlayerData::Energy(), 3);
        EXPECT_EQ(PlayerData::Versus(), 0);
        return;
    }
    EXPECT_TRUE(menu->Refrence[5]->activeSelf());
    EXPECT_EQ(PlayerData::Energy(), 100);
    EXPECT_EQ(PlayerData::Versus(), 0);
    EXPECT_EQ(PlayerData::Mode3Level(), 1);
    EXPECT_TRUE(menu->menuCam->activeSelf());
    // The request was used up by the first opening, so this one shows the main panel.
    OpenMenu();
    EXPECT_TRUE(menu->Refrence[0]->activeSelf());
}

TEST_F(MenuGridTest, RaceUpgradeButtonOpensTheGarage) {
    // Also a one-time request: the menu opens on the garage, panel 1, and resets the value to 0.
    PlayerData::SetUpgradeVehicleMenu(1);
    OpenMenu();
    EXPECT_TRUE(menu->Refrence[1]->activeSelf());
    EXPECT_TRUE(menu->profilePanel->activeSelf());
    EXPECT_EQ(menu->_Camera->transform().position(), menu->rotationPos);
    EXPECT_EQ(PlayerData::UpgradeVehicleMenu(), 0);
    // Undoes the garage's view: the camera goes from rotationPos back to the origin.
    menu->MenuCamPos();
    EXPECT_EQ(menu->_Camera->transform().position(), Vec3(0, 0, 0));
}

TEST_F(MenuGridTest, ParkingSliderMovesByTheParkingCounter) {
    Prefs::Get().SetInt("UnlockLevels1", 3);
    OpenMenu();
    // The slider's x in the scene is 160. A counter of 3 moves it left by 90 to 70, and the two
    // SelectMode(0) calls take it a further 720 to -650, so the moves add up and do not start
    // again from 160.
    float authored = 160;
    EXPECT_FLOAT_EQ(menu->parkingSlider->anchoredPosition.x, authored - 90);
    menu->SelectMode(0);
    menu->SelectMode(0);
    EXPECT_FLOAT_EQ(menu->parkingSlider->anchoredPosition.x, authored - 90 - 720);
}

TEST_F(MenuGridTest, SnapToPutsTheTargetWhereTheContentStarts) {
    OpenMenu();
    auto& card = *At("Menu Canvas/Panels/Main/Mode Scroller/Modes/TrollyMode Card")
                      .GetComponent<RectTransform>();
    Vec2 screen{1920, 1080};
    // Has to be read before SnapTo, which moves the content and with it this edge. Both rectangles
    // are worked out for the same screen size, otherwise their x values could not be compared.
    float contentLeft = menu->contentPanel->ScreenRect(screen).x;
    menu->SnapTo(card);
    EXPECT_FLOAT_EQ(card.ScreenRect(screen).x, contentLeft);
    // The scroller moves sideways only, so the content keeps its height.
    EXPECT_FLOAT_EQ(menu->contentPanel->anchoredPosition.y, 0);
}

TEST_F(MenuGridTest, LeftoverPlayerCameraIsRemoved) {
    GameObject* cam = engine.CreateObject(MenuHandler::kPlayerCameraName);
    // Makes the camera survive the scene load, so that its disappearance is the menu's doing and
    // not the load's.
    engine.DontDestroyOnLoad(cam);
    // The handle turns false once its object is destroyed, where the raw pointer would be left
    // dangling.
    Handle<GameObject> h(cam);
    OpenMenu();
    Frames(1);
    EXPECT_FALSE(h);
}

TEST_F(MenuGridTest, BannerCheckByLaunchCount) {
    // On the first launch the cover is gone within 0.4 seconds, the medium rectangle is hidden and
    // the banner shown.
    env.sessionCount = 1;
    OpenMenu();
    Seconds(0.4f);
    EXPECT_FALSE(menu->loadingAdScreen->activeSelf());
    EXPECT_TRUE(env.Traced("ad: HideMediumRect"));
    EXPECT_TRUE(env.Traced("ad: ShowBanner"));

    // A later launch keeps the cover on its first menu, and only there.
    env.sessionCount = 2;
    // Set again so that this part does not depend on what the first opening did with the flag.
    env.once = true;
    OpenMenu();
    Seconds(0.4f);
    EXPECT_TRUE(menu->loadingAdScreen->activeSelf());
    // The launch count is still 2; what differs is the flag, which the previous opening cleared
    // through ClearSplashOnce.
    OpenMenu();
    Seconds(0.4f);
    EXPECT_FALSE(menu->loadingAdScreen->activeSelf());
}

}  // namespace
}  // namespace th
