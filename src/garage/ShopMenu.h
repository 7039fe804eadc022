#pragma once
// The garage: a showroom that shows one vehicle at a time on a stage, a row of selection
// buttons, the shown vehicle's name, display specs and price, buying it with coins or
// unlocking it with a rewarded video; and the upgrade view, where coins buy steps of four
// upgrade lines (engine, chip tuning, exhaust, body) that change the vehicle's stored figures.
//
// Ownership of vehicle i is the presence of the key "Unlock_Tarvo_<i>"; vehicle 0 is written
// owned every time the garage starts. The chosen vehicle (CarSelected of GameManager) is held in
// memory only. Per-vehicle figures and upgrade levels live under "Speed<i>", "Torque<i>",
// "Acceleration<i>" (float), "Weight<i>" and "<line>UpgradeLevel<i>".
#include <string>
#include <vector>

#include "garage/VehicleFigures.h"
#include "garage/VehicleUpgrade.h"
#include "keys/SavedKeys.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace th {

class ShopMenu : public Component {
public:
    // Reward-information prefixes exchanged with the ad controller.
    static constexpr const char* Car_Unlock_Key = key::VehicleOwned;
    static constexpr const char* Free_Coins_Key = "Free_Coins";
    static constexpr const char* Double_Coins_Key = "2X Coins";
    static constexpr const char* Unlock_Mode_Key = "UnlockMode";
    static constexpr const char* Unlock_All_Levels_Key = "UnlockLevels";
    static constexpr const char* Skip_Level = "Skip_Levels";

    // ---- showroom ----
    std::vector<Handle<GameObject>> Tarvo;  // the vehicle models on the stage; one per vehicle
    Handle<GameObject> Parent;              // the garage's root object
    int CurrentTarvo = 0;                   // the vehicle shown now (not stored)
    std::vector<Handle<GameObject>>
        CarImageUpgrade;  // per vehicle, its picture in the upgrade view
    Handle<GameObject> Buy;
    Handle<GameObject> BuyWatchVideoAd;
    Handle<GameObject> Next;
    std::string SelectedCar;    // sprite of the shown vehicle's selection button
    std::string UnselectedCar;  // sprite of the others
    Handle<Text> BuyText;
    std::vector<int> Prices;
    std::vector<Handle<GameObject>> SelectCarButtons;  // child 0 of each holds its image
    std::vector<Handle<Text>> Specs;  // [0] top speed, [1] acceleration, [2] brakes, [3] handling
    Handle<Image> TopSpeedFilled;
    Handle<Image> AccelerationFilled;
    Handle<Image> HandlingFilled;
    Handle<Image> BrakesFilled;
    // Per vehicle, what it does as it comes (VehicleFigures): top speed (km/h), 0-100 km/h
    // (s), peak torque (N·m) and mass (kg); the shown figures are these as its upgrades scale
    // them. Handling and brakes are ratings out of ten.
    std::vector<float> TopSpeed;
    std::vector<float> Acceleration;
    std::vector<float> Torque;
    std::vector<float> Weight;
    std::vector<float> Handling;
    std::vector<float> Brakes;
    std::vector<float> TopSpeedFillAmount;
    std::vector<float> AccelerationFillAmount;
    std::vector<float> HandlingFillAmount;
    std::vector<float> BrakesFillAmount;
    std::vector<std::string> HeaderName;
    std::vector<Handle<Text>> NameText;
    Handle<GameObject> NotEnough;
    Handle<GameObject> upgradeBtn;
    std::vector<VehicleUpgrade> vehicleSpecs;

    // ---- upgrade view ----
    int selectedUpgradeItem = 0;    // 0 engine, 1 chip tuning, 2 exhaust, 3 body
    Vec2 updatePos;                 // scratch for the tab animation
    Handle<GameObject> upgradeBar;  // one tab per line, in line order
    Handle<GameObject> buyUpgradeBtn;
    Handle<Text> buyUpgradeText;
    std::vector<Handle<Text>> topSpeedText;
    std::vector<Handle<Text>> accelerationText;
    std::vector<Handle<Text>> engineTorqueText;
    std::vector<Handle<Text>> weightText;
    Handle<Image> CarUpgradeProgress;

    // Selection-button and tab placement (y-down canvas units): the shown vehicle's button and
    // the chosen tab sit 30 and 50 units above the others.
    static constexpr float kShownButtonY = 43.995f;
    static constexpr float kOtherButtonY = 73.995f;
    static constexpr float kChosenTabY = -50.0f;
    static constexpr float kOtherTabY = 0.0f;
    static constexpr float kMoveSeconds = 0.25f;
    static constexpr int kStepsPerLine = 5;
    static constexpr int kAllSteps = 20;

    void Start() override;

    void ShowCar(int index);
    void ShowCarDetails();
    void UpdateStatus();
    void CustomSelect(int index);
    void BuyTarvo();
    void BuyTarvoRewardedVideo();
    void SaveCurrent();
    void ParentHidden();
    void ParentOpened();
    void AddListenerToCarSelectionButtons();

    void GetVehicleData();
    void SaveVehicleData(int vehicleIndex);
    void VehicleStats();
    void FillStars(int currentLevelsProgress, int totalLevels);
    void SelectedUpgradeItem(int item);
    void VehicleUpgradeStatus();
    void BuyUpgradeVehicle();
    void UpgradeVehicle(int item);

    static void Reflect(Fields<ShopMenu>& f);

private:
    VehicleUpgrade* Record(int vehicle);
    // The figures of a vehicle with its upgrades; false when its base figures are not authored.
    bool Figures(int vehicle, VehicleFigures* out) const;
    int VehicleCount() const { return static_cast<int>(Tarvo.size()); }
};

}  // namespace th
