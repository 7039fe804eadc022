#pragma once
// The main menu's controller (menu scene, build index 1): its panels, the level grid of every
// mode drawn from the stored progress counters, mode and level choice, unlocking modes and
// levels with coins or rewarded videos, the reward handler, the menu's ad placements, energy
// purchase, settings, the profile bar, rating, links and quitting.
//
// Every level the menu starts is played in build scene 2 ("New Scene"), which reads the mode,
// level and vehicle from GameManager; the menu's loader loads build scene 2 whatever number it
// is given, except the race start from the matchmaking screen (build scene 4, the race scene).
// The level's menu button sets isLevelSelectPannel before it loads the menu, so the
// menu reopens the level grid of the stored mode.
#include <span>
#include <string>
#include <vector>

#include "core/ModeTable.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace th {

class MenuHandler : public Component {
public:
    // The cached instance; Instance() finds the scene's menu when it is empty.
    static Handle<MenuHandler> LocalInstance;
    static MenuHandler* Instance();
    // Set by the level's menu button just before it loads the menu; cleared at menu start.
    static bool isLevelSelectPannel;

    // ---- panels ----
    std::vector<Handle<GameObject>> Refrence;  // panels by number
    Handle<GameObject> profilePanel;           // the profile bar over panels 0, 1 and 11
    Handle<GameObject> moregamePannel;
    Handle<GameObject> indicationPannel;
    Handle<GameObject> loadingAdScreen;
    // The answers of buttons that cannot do what they offer: "NOT ENOUGH COINS" (the garage's
    // too), and a notice with a title and a note (no video to watch, energy already full).
    Handle<GameObject> notEnoughPanel;
    Handle<GameObject> noticePanel;
    Handle<Text> noticeTitle;
    Handle<Text> noticeNote;

    // ---- per mode, one row each in src/core/modes.json ("menu"), made here by TH_MENU_GRID and
    // TH_MENU_LOCK: the level grid's buttons, the mode card's counter text object and the grid's
    // unlock-all-levels button (Mode1_Levels, ParkingLevelText, ParkingLevelUnlockbtn, ...); for
    // a lockable mode, the card's lock (LockOffroadMode, ...). The bound operations of the same
    // rows are below. ----
#define TH_MENU_GRID(mode, levelOp, gridOp, buttons, counter, unlockAllButton) \
    std::vector<Handle<GameObject>> buttons;                                   \
    Handle<GameObject> counter;                                                \
    Handle<GameObject> unlockAllButton;
#define TH_MENU_LOCK(mode, lock, unlockOp) Handle<GameObject> lock;
#include "core/ModeRows.inc"
#undef TH_MENU_GRID
#undef TH_MENU_LOCK

    std::string SelectedImg;   // sprite of an open level button
    std::string CompletedImg;  // sprite of a completed one
    std::vector<Handle<Text>> CashTexts;

    // ---- camera and scrolling ----
    Handle<GameObject> _Camera;
    Vec3 rotationPos;  // the camera's garage view
    Handle<Canvas> menuCanvas;
    Handle<GameObject> menuCam;
    Handle<ScrollRect> scrollRect;
    Handle<RectTransform> contentPanel;
    Handle<RectTransform> parkingSlider;

    Handle<GameObject> shopMenuReference;  // the garage's object (ShopMenu)

    // ---- settings, profile and rating ----
    Color highlighted{0, 1, 0.094f, 1};
    Color basic{1, 1, 1, 1};
    std::vector<Handle<GameObject>> ControlButtons;  // child 2 of each is tinted
    Handle<Image> flagProfile;
    Handle<Text> nameProfile;
    std::vector<Handle<GameObject>> Stars;
    Handle<GameObject> RateUsPanel;
    Handle<Button> RateUsButton;
    Handle<Text> RateUsText;
    Handle<Text> RateUsButtonText;
    Handle<GameObject> CheckMark;
    std::string storePageUrl;  // the game's store page, opened by a good rating

    // Prices.
    static constexpr int kModeUnlockPrice = 15000;
    static constexpr int kRacingUnlockPrice = 20000;
    static constexpr int kEnergyPrice = 5000;
    // The panel that shows the medium-rectangle ad (in place of the banner) while it is open.
    static constexpr int kProfilePanel = 10;
    static constexpr const char* kNoVideoTitle = "NO VIDEO RIGHT NOW";
    static constexpr const char* kNoVideoNote =
        "No video is ready to play. Check your connection and try again in a moment.";
    static constexpr const char* kEnergyFullTitle = "ENERGY IS FULL";
    static constexpr const char* kEnergyFullNote = "It refills by itself as you use it.";
    // The object name the vehicle package gives its player camera; a leftover of a level.
    static constexpr const char* kPlayerCameraName = "Player Camera";
    // Build scenes the loader reaches: the race scene for the race start, the level scene for
    // everything else.
    static constexpr int kLevelScene = 2;
    static constexpr int kRaceScene = 4;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    // ---- modes, levels, loading (bound) ----
    void SelectMode(int index);
    void SelectMode_2();
    void FreeMode();
    // Per mode (modes.json "menu"): levelOp(index) starts level `index` (counted from 1) of the
    // mode (Mode1_Level, ...); gridOp() redraws the mode's grid (Mode1_UnlockLevel, ...);
    // unlockOp(val) opens a lockable mode for coins (val 0) or asks for a rewarded video
    // (UnlockOffroadModeViaAds, ...).
#define TH_MENU_GRID(mode, levelOp, gridOp, buttons, counter, unlockAllButton) \
    void levelOp(int index) {                                                  \
        StartLevel(mode, index);                                               \
    }                                                                          \
    void gridOp() {                                                            \
        RedrawGrid(mode);                                                      \
    }
#define TH_MENU_LOCK(mode, lock, unlockOp) \
    void unlockOp(int val) {               \
        UnlockMode(mode, val);             \
    }
#include "core/ModeRows.inc"
#undef TH_MENU_GRID
#undef TH_MENU_LOCK
    void Mode3_Level(int index);
    void DelayMatch();
    void LoadScene(int sceneIndex);
    void LoadParkingScene();
    void LoadCarriageScene();
    void LoadTrollyScene();
    void LoadTimeModeScene();
    void LoadUrbanParkingScene();
    void LoadCityModeScene();
    void EnableRefrence(int index);
    void CoinsText();
    void SnapTo(RectTransform& target);
    void VersusRetry();
    void UpgradeVehicleMenu();
    void StoreCamPos();
    void MenuCamPos();
    void loadingScreenHide();
    void CloseIndicationPannel();
    void ExitButton();
    void Eventmanager(std::string evnt);

    // ---- unlocks, rewards and ads (the per-mode unlocks are above) ----
    void UnlockRacingModeViaAds(int val);
    void UnlockAllLevelsViaAds();
    void EarnFreeCoins();
    void ShowRewardedVideoAd(std::string rewardInfo);
    void HandleCarUnlockReward();
    void HandleUserEarnedEvent(std::string rewardInfo);
    void BannerCheck();
    void show_banner();
    void show_large_banner();
    void HideSmallBanner();
    void MoreGamesButton();
    void CloseMoreGamesPanel();
    void AdCounter();

    // ---- energy ----
    void IncreaseEnergy();
    void BuyEnergyByCoins();

    // ---- settings, profile, rating, links, exit ----
    void Controls(int index);
    void setControlsColorinSettings();
    void SoundToggle();
    void SetProfile();
    void ActiveProfile();
    void RateUsStars(int index);
    void OpenURL(std::string url);
    void openUrl(std::string ul);
    void Exit();

    // The answers of buttons that cannot do what they offer (ShowNotEnough is also bound, for
    // the console).
    void ShowNotEnough();
    void ShowNotice(const std::string& title, const std::string& note);

    static void Reflect(Fields<MenuHandler>& f);

private:
    struct Grid;
    struct Lock;
    static std::span<const Grid> Grids();  // the modes with a grid, by mode index
    static std::span<const Lock> Locks();  // the lockable modes, by mode index
    static const Grid* FindGrid(const std::string& modeIdentifier);
    static const Grid* GridOf(int mode);
    static const Lock* FindLock(const std::string& word);
    static const Lock* LockOf(int mode);
    void DrawGrid(const Grid& g);
    void RedrawGrid(int mode);
    // A level tile's "Lock" (shown while locked), "Stars" (shown unless locked, `stars` of them
    // lit) and "Number" (always shown, dimmed while locked) children, where the tile has them.
    static void ShowTileState(GameObject& tile, bool locked, int stars);
    // Refreshes the garage's status (UpdateStatus of its ShopMenu).
    void UpdateGarage();
    void StartLevel(int mode, int index);
    void UnlockMode(int mode, int val);
    void OpenMode(const Lock& l);
    Routine Loading(int buildIndex);

    int rewardListener_ = 0;
    bool mediumRectUp_ = false;  // the medium rectangle is shown in place of the banner
};

}  // namespace th
