/*
 * Drives the garage screen: which vehicle is on stage, what it costs or shows, and what coins buy
 * for it. CurrentTarvo is the shared index that the showroom and the upgrade view both work on.
 * Start loads the stored figures into vehicleSpecs before showing a vehicle, because the texts,
 * the progress bar and the upgrade button are computed from those records. A purchase spends coins
 * first, then changes ownership or the record, refreshes the view and stores the result. Scene
 * references and list entries may be absent; the lookup helpers turn that into null and the step
 * is skipped.
 */
#include "garage/ShopMenu.h"

#include <cstdio>

#include "core/GameManager.h"
#include "core/PlayerData.h"
#include "garage/GarageLinks.h"
#include "platform/engine/FieldPath.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/store/Prefs.h"
#include "platform/tween/UiTween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace th {

namespace {

// An unassigned scene reference is skipped, so callers can switch optional objects without testing
// them.
void SetActive(const Handle<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Gives null both for an index outside the list and for an empty handle, so one test at the caller
// covers both.
template <class T>
T* At(const std::vector<Handle<T>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(i)].get();
}

// The pointer refers into the list itself and holds only while the list is not resized. Null means
// this vehicle has no entry.
template <class T>
const T* ValueAt(const std::vector<T>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(i)];
}

// Keeps trailing zeros, so 8 with one decimal becomes "8.0". With one decimal even the largest
// float fits the 64 bytes.
std::string Fixed(float v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}

void SetTexts(const std::vector<Handle<Text>>& texts, const std::string& s) {
    for (auto& t : texts)
        if (t) t->text = s;
}

// Only the height is animated; x is taken from the present position. An object without a
// RectTransform stays where it is.
void MoveToY(GameObject& go, float y) {
    if (auto* rt = go.GetComponent<RectTransform>())
        UiTween::MoveAnchored(*rt, {rt->anchoredPosition.x, y}, ShopMenu::kMoveSeconds);
}

// One upgrade line of a record: its level and its step prices.
struct Line {
    // Both pointers lead into a record in vehicleSpecs: adding to *level upgrades that record
    // directly. A Line must not be kept across a change to the size of vehicleSpecs.
    int* level;
    const std::vector<int>* prices;
};

// Maps an item number to its line: 0 engine, 1 chip tuning, 2 exhaust, 3 body. For another number
// it returns false and leaves `out` unset, so the result must be tested before the line is used.
bool LineOf(VehicleUpgrade& r, int item, Line* out) {
    switch (item) {
        case 0:
            *out = {&r.engineUpgradeLevel, &r.enginePrices};
            return true;
        case 1:
            *out = {&r.chipTuningUpgradeLevel, &r.chipTuningPrices};
            return true;
        case 2:
            *out = {&r.exhaustUpgradeLevel, &r.exhaustPrices};
            return true;
        case 3:
            *out = {&r.bodyUpgradeLevel, &r.bodyPrices};
            return true;
        default:
            return false;
    }
}

// What one step of a line does to the figures.
void ApplyStep(VehicleUpgrade& r, int item) {
    // The case numbers must match those in LineOf, or a player would pay for one line and get the
    // effect of another. From the default scores, all five steps of the first three lines give
    // speed 300 + 15 = 315, torque 3500 + 500 + 250 + 150 = 4400 and time 8.0 - 1.0 - 1.5 - 0.5 =
    // 5.0.
    switch (item) {
        case 0:
            r.maxSpeed = SaturatingAdd(r.maxSpeed, 1);
            r.engineTorque = SaturatingAdd(r.engineTorque, 100);
            r.accleleration -= 0.2f;
            break;
        case 1:
            r.maxSpeed = SaturatingAdd(r.maxSpeed, 1);
            r.engineTorque = SaturatingAdd(r.engineTorque, 50);
            r.accleleration -= 0.3f;
            break;
        case 2:
            r.maxSpeed = SaturatingAdd(r.maxSpeed, 1);
            r.engineTorque = SaturatingAdd(r.engineTorque, 30);
            r.accleleration -= 0.1f;
            break;
        case 3:
            // The body line touches nothing but weight: five steps take 1600 down to 1550.
            r.weight = SaturatingAdd(r.weight, -10);
            break;
        default:
            break;
    }
}

}  // namespace

// Null means the vehicle has no upgrade record; callers then hide or skip the upgrade parts. The
// pointer leads to the live record, not to a published copy.
VehicleUpgrade* ShopMenu::Record(int vehicle) {
    if (vehicle < 0 || vehicle >= static_cast<int>(vehicleSpecs.size())) return nullptr;
    return &vehicleSpecs[static_cast<size_t>(vehicle)];
}

// All or nothing: a vehicle lacking one of the four base values or its record yields false, and
// `out` keeps its old content.
bool ShopMenu::Figures(int vehicle, VehicleFigures* out) const {
    const float* speed = ValueAt(TopSpeed, vehicle);
    const float* acceleration = ValueAt(Acceleration, vehicle);
    const float* torque = ValueAt(Torque, vehicle);
    const float* weight = ValueAt(Weight, vehicle);
    const VehicleUpgrade* r = ValueAt(vehicleSpecs, vehicle);
    if (!speed || !acceleration || !torque || !weight || !r) return false;
    *out = VehicleFigures::Of({*speed, *acceleration, *torque, *weight}, *r);
    return true;
}

// ---- showroom ----

void ShopMenu::Start() {
    // The first vehicle is free: owned on every start.
    Prefs::Get().SetString(PlayerData::VehicleOwnedKey(0), "Unlocked");
    // Without a GameManager the index set in the scene stays in force.
    if (GameManager* gm = GameManager::instance.get()) CurrentTarvo = gm->CarSelected;
    if (GameObject* model = At(Tarvo, CurrentTarvo)) model->SetActive(true);
    if (const std::string* name = ValueAt(HeaderName, CurrentTarvo)) SetTexts(NameText, *name);
    // Must come before the calls below, which read levels and scores from the records; otherwise
    // they would show the authored values instead of the stored ones.
    GetVehicleData();
    VehicleStats();
    // Belongs in Start because each call adds one more listener to every selection button.
    AddListenerToCarSelectionButtons();
    ShowCar(CurrentTarvo);
}

void ShopMenu::AddListenerToCarSelectionButtons() {
    // The callback holds a handle rather than a plain `this`, so a click that arrives after the
    // garage is destroyed finds null and does nothing.
    Handle<ShopMenu> self(this);
    for (size_t i = 0; i < SelectCarButtons.size(); ++i) {
        GameObject* go = SelectCarButtons[i].get();
        Button* b = go ? go->GetComponent<Button>() : nullptr;
        if (!b) continue;
        // Copied per button, so each callback keeps its own number; it is also the vehicle's index
        // in the other lists.
        int index = static_cast<int>(i);
        b->onClick.AddListener([self, index] {
            if (ShopMenu* s = self.get()) s->ShowCar(index);
        });
    }
}

void ShopMenu::ShowCar(int index) {
    // The number of stage models sets the valid range. An index outside it leaves the present
    // vehicle shown.
    if (index < 0 || index >= VehicleCount()) return;
    // Has to happen while CurrentTarvo still names the previous vehicle; after the assignment its
    // picture could no longer be found and would stay visible.
    if (GameObject* pic = At(CarImageUpgrade, CurrentTarvo)) pic->SetActive(false);
    CurrentTarvo = index;
    // Goes through every vehicle, not just the old and new one, so exactly the chosen model ends
    // up active whatever the scene had switched on.
    for (int i = 0; i < VehicleCount(); ++i) {
        bool shown = i == index;
        if (GameObject* model = At(Tarvo, i)) model->SetActive(shown);
        GameObject* button = At(SelectCarButtons, i);
        if (!button) continue;
        // The sprite changes on the button's first child, while the move below applies to the
        // button itself.
        if (Transform* frame = button->transform().GetChild(0))
            if (auto* img = frame->gameObject()->GetComponent<Image>())
                img->sprite = shown ? SelectedCar : UnselectedCar;
        MoveToY(*button, shown ? kShownButtonY : kOtherButtonY);
    }
    ShowCarDetails();
}

void ShopMenu::ShowCarDetails() {
    if (const std::string* name = ValueAt(HeaderName, CurrentTarvo)) SetTexts(NameText, *name);
    if (GameObject* pic = At(CarImageUpgrade, CurrentTarvo)) pic->SetActive(true);
    UpdateStatus();
    VehicleStats();
}

// Brings buttons, price, specs and bars in line with the stored ownership and the record of
// CurrentTarvo. It changes neither, so it can be called after any change.
void ShopMenu::UpdateStatus() {
    int v = CurrentTarvo;
    if (PlayerData::IsVehicleOwned(v)) {
        SetActive(Next, true);
        SetActive(Buy, false);
        SetActive(BuyWatchVideoAd, false);
        if (BuyText) BuyText->gameObject()->SetActive(false);
        const VehicleUpgrade* r = Record(v);
        // Offered while at least one of the 20 steps is unbought: a sum of 19 shows it, 20 hides
        // it. A vehicle without a record has nothing to upgrade.
        SetActive(upgradeBtn, r && r->SumAllLevels() < kAllSteps);
    } else {
        SetActive(Buy, true);
        if (BuyText) {
            BuyText->gameObject()->SetActive(true);
            if (const int* p = ValueAt(Prices, v)) BuyText->text = std::to_string(*p);
        }
        SetActive(Next, false);
        SetActive(upgradeBtn, false);
        SetActive(BuyWatchVideoAd, true);
    }
    // A slot or value that is absent leaves the text as it is.
    auto display = [&](int slot, const std::vector<float>& values) {
        Text* t = At(Specs, slot);
        const float* value = ValueAt(values, v);
        if (t && value) t->text = Fixed(*value, 1);
    };
    // Top speed and acceleration are the upgrade view's figures, in the same units.
    VehicleFigures figures;
    // These two come from the record's scores, so they change with upgrades; handling and brakes
    // below are fixed ratings.
    if (Figures(v, &figures)) {
        if (Text* t = At(Specs, 0)) t->text = figures.TopSpeedText();
        if (Text* t = At(Specs, 1)) t->text = figures.AccelerationText();
    }
    display(3, Handling);
    display(2, Brakes);
    auto fill = [&](const Handle<Image>& img, const std::vector<float>& amounts) {
        const float* a = ValueAt(amounts, v);
        if (img && a) img->SetFillAmount(*a);
    };
    // The bar lengths are authored per vehicle and are not derived from the figures, so upgrades
    // do not move them.
    fill(TopSpeedFilled, TopSpeedFillAmount);
    fill(AccelerationFilled, AccelerationFillAmount);
    fill(HandlingFilled, HandlingFillAmount);
    fill(BrakesFilled, BrakesFillAmount);
    // Placed here so that a vehicle purchase, which ends in this method, also updates the coin
    // display.
    if (GarageLinks::CoinsText) GarageLinks::CoinsText();
}

// Changes the index, buttons and specs only. Models, pictures, names and selection buttons are
// left alone; ShowCar is the call that switches those too.
void ShopMenu::CustomSelect(int index) {
    CurrentTarvo = index;
    UpdateStatus();
}

void ShopMenu::BuyTarvo() {
    int v = CurrentTarvo;
    // A vehicle without a price entry is not for sale, and nothing is charged.
    const int* price = ValueAt(Prices, v);
    if (!price) return;
    int balance = PlayerData::GameCoins();
    Log::Info("CurrentTarvo:" + std::to_string(v));
    Log::Info("Coins:" + std::to_string(balance) + "Prices:" + std::to_string(*price));
    // An owned vehicle is never sold twice (its buy button is hidden; this guards other callers).
    if (PlayerData::IsVehicleOwned(v)) return;
    // The decision rests on this call's result; the balance read above serves only the log.
    if (!PlayerData::SpendCoins(*price)) {
        SetActive(NotEnough, true);
        return;
    }
    // Written only after the coins are spent. UpdateStatus then reads the ownership back and swaps
    // the buy buttons for Next.
    Prefs::Get().SetString(PlayerData::VehicleOwnedKey(v), "Unlocked");
    UpdateStatus();
}

// Only sends the request, with the vehicle's index appended to the prefix. Ownership is not
// written here, and UpdateStatus is not called.
void ShopMenu::BuyTarvoRewardedVideo() {
    if (GarageLinks::ShowRewardedVideoAd)
        GarageLinks::ShowRewardedVideoAd(Car_Unlock_Key + std::to_string(CurrentTarvo));
}

void ShopMenu::SaveCurrent() {
    // Start reads this copy back, so a garage opened again begins with the same vehicle.
    if (GameManager* gm = GameManager::instance.get()) gm->CarSelected = CurrentTarvo;
    // The race and the mini-map read the choice from the store.
    PlayerData::SetChosenVehicle(CurrentTarvo);
}

void ShopMenu::ParentHidden() {
    SetActive(Parent, false);
}
void ShopMenu::ParentOpened() {
    SetActive(Parent, true);
}

// ---- upgrades ----

void ShopMenu::GetVehicleData() {
    // The position in vehicleSpecs is also the number in the storage keys, so reordering the
    // records would attach saved upgrades to other vehicles. Step prices are not loaded; they stay
    // as authored.
    for (int i = 0; i < static_cast<int>(vehicleSpecs.size()); ++i) {
        VehicleUpgrade& r = vehicleSpecs[static_cast<size_t>(i)];
        r.maxSpeed = PlayerData::VehicleSpeed(i);
        r.engineTorque = PlayerData::VehicleTorque(i);
        r.accleleration = PlayerData::VehicleAcceleration(i);
        r.weight = PlayerData::VehicleWeight(i);
        r.engineUpgradeLevel = PlayerData::UpgradeLevel("engine", i);
        r.chipTuningUpgradeLevel = PlayerData::UpgradeLevel("chipTuning", i);
        r.exhaustUpgradeLevel = PlayerData::UpgradeLevel("exhaust", i);
        r.bodyUpgradeLevel = PlayerData::UpgradeLevel("body", i);
    }
    // After the loop, so readers get a list in which every record is loaded.
    VehicleUpgrade::Publish(vehicleSpecs);
}

void ShopMenu::SaveVehicleData(int vehicleIndex) {
    // An index without a record stores and publishes nothing.
    const VehicleUpgrade* r = Record(vehicleIndex);
    if (!r) return;
    KeyValueStore& s = Prefs::Get();
    s.SetInt(PlayerData::VehicleKey(key::VehicleSpeed, vehicleIndex), r->maxSpeed);
    s.SetInt(PlayerData::VehicleKey(key::VehicleTorque, vehicleIndex), r->engineTorque);
    s.SetFloat(PlayerData::VehicleKey(key::VehicleAcceleration, vehicleIndex), r->accleleration);
    s.SetInt(PlayerData::VehicleKey(key::VehicleWeight, vehicleIndex), r->weight);
    s.SetInt(PlayerData::VehicleKey(key::VehicleEngineUpgrade, vehicleIndex),
             r->engineUpgradeLevel);
    s.SetInt(PlayerData::VehicleKey(key::VehicleChipTuningUpgrade, vehicleIndex),
             r->chipTuningUpgradeLevel);
    s.SetInt(PlayerData::VehicleKey(key::VehicleExhaustUpgrade, vehicleIndex),
             r->exhaustUpgradeLevel);
    s.SetInt(PlayerData::VehicleKey(key::VehicleBodyUpgrade, vehicleIndex), r->bodyUpgradeLevel);
    // Publishing copies the whole list, so later changes to vehicleSpecs stay unseen elsewhere
    // until the next publish.
    VehicleUpgrade::Publish(vehicleSpecs);
}

void ShopMenu::VehicleStats() {
    const VehicleUpgrade* r = Record(CurrentTarvo);
    if (!r) return;
    VehicleFigures figures;
    if (Figures(CurrentTarvo, &figures)) {
        SetTexts(topSpeedText, figures.TopSpeedText());
        SetTexts(accelerationText, figures.AccelerationText());
        SetTexts(engineTorqueText, figures.TorqueText());
        SetTexts(weightText, figures.WeightText());
    }
    // Outside the test above, so the progress still updates for a vehicle whose base figures are
    // incomplete.
    int sum = r->SumAllLevels();
    Log::Info("Current vehicle's level is: " + std::to_string(sum));
    FillStars(sum, kAllSteps);
}

void ShopMenu::FillStars(int currentLevelsProgress, int totalLevels) {
    // 7 of 20 steps fill 0.35 of the bar. A total of zero gives an empty bar instead of a division
    // by zero.
    float fraction = totalLevels != 0 ? static_cast<float>(currentLevelsProgress) /
                                            static_cast<float>(totalLevels)
                                      : 0.0f;
    if (CarUpgradeProgress) CarUpgradeProgress->SetFillAmount(fraction);
    Log::Info("Fill amount is: " + FormatFloat(fraction));
}

void ShopMenu::SelectedUpgradeItem(int item) {
    selectedUpgradeItem = item;
    VehicleUpgradeStatus();
}

void ShopMenu::VehicleUpgradeStatus() {
    int k = selectedUpgradeItem;
    // With no valid line selected, tabs and the buy button stay as they are and only the figures
    // are refreshed.
    if (k < 0 || k > 3) {
        VehicleStats();
        return;
    }
    if (GameObject* bar = upgradeBar.get()) {
        // The position of a child under the bar is its line number, so the tabs must stay in line
        // order.
        for (int c = 0; c < bar->transform().childCount(); ++c) {
            GameObject* tab = bar->transform().GetChild(c)->gameObject();
            // Overwritten for each tab, so it ends with the last one's position; MoveToY reads the
            // position for itself.
            if (auto* rt = tab->GetComponent<RectTransform>()) updatePos = rt->anchoredPosition;
            MoveToY(*tab, c == k ? kChosenTabY : kOtherTabY);
        }
    }
    Line line;
    VehicleUpgrade* r = Record(CurrentTarvo);
    if (r && LineOf(*r, k, &line)) {
        // The level counts bought steps and so indexes the next price: at level 2 the button shows
        // prices[2], the third step. At level 5, or past the end of a shorter price list, the
        // button is hidden.
        int level = *line.level;
        bool offered =
            level >= 0 && level < kStepsPerLine && level < static_cast<int>(line.prices->size());
        SetActive(buyUpgradeBtn, offered);
        if (offered && buyUpgradeText)
            buyUpgradeText->text = std::to_string((*line.prices)[static_cast<size_t>(level)]);
    }
    VehicleStats();
}

void ShopMenu::BuyUpgradeVehicle() {
    UpgradeVehicle(selectedUpgradeItem);
}

void ShopMenu::UpgradeVehicle(int item) {
    Line line;
    VehicleUpgrade* r = Record(CurrentTarvo);
    if (r && LineOf(*r, item, &line)) {
        int level = *line.level;
        // A line has five steps; a call past the last one (or past the price list) buys nothing.
        if (level >= 0 && level < kStepsPerLine && level < static_cast<int>(line.prices->size())) {
            // Read before the level rises, since afterwards the same index would give the
            // following step's price.
            int price = (*line.prices)[static_cast<size_t>(level)];
            if (!PlayerData::SpendCoins(price)) {
                SetActive(NotEnough, true);
            } else {
                // Score and level change together and only after payment, which keeps the stored
                // scores in step with the number of steps bought.
                ApplyStep(*r, item);
                *line.level += 1;
            }
        }
    }
    // Redraws the selected line, which need not be `item` when the caller passes another one.
    VehicleUpgradeStatus();
    if (GarageLinks::CoinsText) GarageLinks::CoinsText();
    // Runs after a refused purchase too, where it stores the unchanged values again. It also
    // publishes the records.
    SaveVehicleData(CurrentTarvo);
}

// The strings are the names by which fields and operations are reached from outside C++, so a
// renamed member should keep its string. FillStars and AddListenerToCarSelectionButtons are not
// bound.
void ShopMenu::Reflect(Fields<ShopMenu>& f) {
    f.field("Tarvo", &ShopMenu::Tarvo)
        .field("Parent", &ShopMenu::Parent)
        .field("CurrentTarvo", &ShopMenu::CurrentTarvo)
        .field("CarImageUpgrade", &ShopMenu::CarImageUpgrade)
        .field("Buy", &ShopMenu::Buy)
        .field("BuyWatchVideoAd", &ShopMenu::BuyWatchVideoAd)
        .field("Next", &ShopMenu::Next)
        .field("SelectedCar", &ShopMenu::SelectedCar)
        .field("UnselectedCar", &ShopMenu::UnselectedCar)
        .field("BuyText", &ShopMenu::BuyText)
        .field("Prices", &ShopMenu::Prices)
        .field("SelectCarButtons", &ShopMenu::SelectCarButtons)
        .field("Specs", &ShopMenu::Specs)
        .field("TopSpeedFilled", &ShopMenu::TopSpeedFilled)
        .field("AccelerationFilled", &ShopMenu::AccelerationFilled)
        .field("HandlingFilled", &ShopMenu::HandlingFilled)
        .field("BrakesFilled", &ShopMenu::BrakesFilled)
        .field("TopSpeed", &ShopMenu::TopSpeed)
        .field("Acceleration", &ShopMenu::Acceleration)
        .field("Torque", &ShopMenu::Torque)
        .field("Weight", &ShopMenu::Weight)
        .field("Handling", &ShopMenu::Handling)
        .field("Brakes", &ShopMenu::Brakes)
        .field("TopSpeedFillAmount", &ShopMenu::TopSpeedFillAmount)
        .field("AccelerationFillAmount", &ShopMenu::AccelerationFillAmount)
        .field("HandlingFillAmount", &ShopMenu::HandlingFillAmount)
        .field("BrakesFillAmount", &ShopMenu::BrakesFillAmount)
        .field("HeaderName", &ShopMenu::HeaderName)
        .field("NameText", &ShopMenu::NameText)
        .field("NotEnough", &ShopMenu::NotEnough)
        .field("upgradeBtn", &ShopMenu::upgradeBtn)
        .field("vehicleSpecs", &ShopMenu::vehicleSpecs)
        .field("selectedUpgradeItem", &ShopMenu::selectedUpgradeItem)
        .field("updatePos", &ShopMenu::updatePos)
        .field("upgradeBar", &ShopMenu::upgradeBar)
        .field("buyUpgradeBtn", &ShopMenu::buyUpgradeBtn)
        .field("buyUpgradeText", &ShopMenu::buyUpgradeText)
        .field("topSpeedText", &ShopMenu::topSpeedText)
        .field("accelerationText", &ShopMenu::accelerationText)
        .field("engineTorqueText", &ShopMenu::engineTorqueText)
        .field("weightText", &ShopMenu::weightText)
        .field("CarUpgradeProgress", &ShopMenu::CarUpgradeProgress)
        .op("ShowCar", &ShopMenu::ShowCar)
        .op("ShowCarDetails", &ShopMenu::ShowCarDetails)
        .op("UpdateStatus", &ShopMenu::UpdateStatus)
        .op("CustomSelect", &ShopMenu::CustomSelect)
        .op("BuyTarvo", &ShopMenu::BuyTarvo)
        .op("BuyTarvoRewardedVideo", &ShopMenu::BuyTarvoRewardedVideo)
        .op("SaveCurrent", &ShopMenu::SaveCurrent)
        .op("ParentHidden", &ShopMenu::ParentHidden)
        .op("ParentOpened", &ShopMenu::ParentOpened)
        .op("GetVehicleData", &ShopMenu::GetVehicleData)
        .op("SaveVehicleData", &ShopMenu::SaveVehicleData)
        .op("VehicleStats", &ShopMenu::VehicleStats)
        .op("SelectedUpgradeItem", &ShopMenu::SelectedUpgradeItem)
        .op("VehicleUpgradeStatus", &ShopMenu::VehicleUpgradeStatus)
        .op("BuyUpgradeVehicle", &ShopMenu::BuyUpgradeVehicle)
        .op("UpgradeVehicle", &ShopMenu::UpgradeVehicle);
}

}  // namespace th
