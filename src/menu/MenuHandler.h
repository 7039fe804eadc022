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
#include <string>
#include <vector>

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

    // ---- level grids: buttons, counter text object, unlock-all-levels button ----
    std::vector<Handle<GameObject>> Mode1_Levels;
    Handle<GameObject> ParkingLevelText;
    Handle<GameObject> ParkingLevelUnlockbtn;
    std::vector<Handle<GameObject>> Mode2_Levels;
    Handle<GameObject> OffroadLevelText;
    Handle<GameObject> OffroadModeLevelUnlockbtn;
    std::vector<Handle<GameObject>> ModeTrolly_Levels;
    Handle<GameObject> TrollyLevelText;
    Handle<GameObject> TrolleyCarriageModeLevelUnlockbtn;
    std::vector<Handle<GameObject>> timeModeParking_Levels;
    Handle<GameObject> TimeModeLevelText;
    Handle<GameObject> TimeModeParkingLevelUnlockbtn;
    std::vector<Handle<GameObject>> UrbanModeParking_Levels;
    Handle<GameObject> UrbanModeLevelText;
    Handle<GameObject> UrbanModeParkingLevelUnlockbtn;
    std::vector<Handle<GameObject>> CityModeDriving_Levels;
    Handle<GameObject> CityModeDrivingLevelText;
    Handle<GameObject> cityModeDrivingLevelUnlockbtn;

    // ---- mode locks ----
    Handle<GameObject> LockOffroadMode;
    Handle<GameObject> LockTrolleyCarriageMode;
    Handle<GameObject> lockTimeModeParking;
    Handle<GameObject> LockUrbanModeParking;
    Handle<GameObject> lockCityMode;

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
    void Mode1_Level(int index);
    void Mode2_Level(int index);
    void TrollyMode_Level(int index);
    void TimeModeParking_Level(int index);
    void ModeUrbanParking_Level(int index);
    void CityModeDriving_Level(int index);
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
    void Mode1_UnlockLevel();
    void Mode2_UnlockLevel();
    void ModeTrolly_UnlockLevel();
    void TimeModeParking_Unlocklevel();
    void UrbanModeParking_Unlocklevel();
    void CityModeDriving_UnlockLevel();
    void SnapTo(RectTransform& target);
    void VersusRetry();
    void UpgradeVehicleMenu();
    void StoreCamPos();
    void MenuCamPos();
    void loadingScreenHide();
    void CloseIndicationPannel();
    void ExitButton();
    void Eventmanager(std::string evnt);

    // ---- unlocks, rewards and ads ----
    void UnlockOffroadModeViaAds(int val);
    void UnlockTrollyModeViaAds(int val);
    void UnlockTimeModeParkingViaAds(int val);
    void UnlockUrbanModeParkingViaAds(int val);
    void UnlockCityModeViaAds(int val);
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

    static void Reflect(Fields<MenuHandler>& f);

private:
    struct Grid;
    struct Lock;
    static const Grid* Grids();  // the six grids, in drawing order
    static const Lock* Locks();  // the five lockable modes, in start order
    static const Grid* FindGrid(const std::string& modeIdentifier);
    static const Lock* FindLock(const std::string& word);
    void DrawGrid(const Grid& g);
    // A level tile's "Lock" (shown while locked), "Stars" (shown once completed, `stars` of them
    // lit) and "Number" (always shown, dimmed while locked) children, where the tile has them.
    static void ShowTileState(GameObject& tile, bool locked, bool done, int stars);
    // Refreshes the garage's status (UpdateStatus of its ShopMenu).
    void UpdateGarage();
    void StartLevel(const char* levelKey, int index);
    void UnlockMode(const Lock& l, int val);
    void OpenMode(const Lock& l);
    Routine Loading(int buildIndex);

    int rewardListener_ = 0;
};

}  // namespace th
