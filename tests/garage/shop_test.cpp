// The garage on the menu scene: showing vehicles, buying with coins or by reward key, the
// selection row's animation, and the upgrade lines step by step with their stored figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "menu/MenuFixture.h"
#include "platform/tween/UiTween.h"
#include "platform/ui/RectTransform.h"

namespace th {
namespace {

using menutest::MenuSceneTest;

// Drives the shop of the real menu scene and compares what it shows with what it stores. The
// helpers open a panel, run a frame and find the shop; the tests then call its methods or click
// scene buttons, and read back texts, active flags, coins and saved keys. Figures() gives the
// displayed side and Stored() the saved side, so one purchase can be checked in both. Saved state
// a test wants present at start-up has to be written before OpenGarage(). Coins, ownership,
// figures and levels all live in one shared store, so each purchase changes what later steps of
// the same test see.
class GarageTest : public MenuSceneTest {
protected:
    // Opens the garage panel from the menu and lets it start.
    void OpenGarage() {
        // The guard lets a test open the menu itself first, or call this again, without loading
        // the scene twice.
        if (!menu) OpenMenu();
        menu->EnableRefrence(1);
        // The shop's start-up runs in this frame; calls made before it would meet a garage that
        // has not yet read the store.
        Frames(1);
        shop = engine.FindObjectOfType<ShopMenu>();
        ASSERT_NE(shop, nullptr);
    }
    void OpenUpgrades(int line = 0) {
        OpenGarage();
        menu->EnableRefrence(11);
        shop->SelectedUpgradeItem(line);
    }
    // Reads the object's own flag, not its parents', so a showroom button can be checked while the
    // upgrade panel is the one open.
    static bool Shown(const Handle<GameObject>& go) { return go->activeSelf(); }
    // The shown vehicle's figures as the upgrade view writes them.
    std::string Figures() {
        return shop->topSpeedText[0]->text + " " + shop->accelerationText[0]->text + " " +
               shop->engineTorqueText[0]->text + " " + shop->weightText[0]->text;
    }
    // Speed, acceleration, torque and weight, then after the bar the levels of engine, chip
    // tuning, exhaust and body. A vehicle with nothing saved reads "300 8.00 3500 1600 | 0 0 0 0".
    std::string Stored(int v) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%d %.2f %d %d | %d %d %d %d", PlayerData::VehicleSpeed(v),
                      static_cast<double>(PlayerData::VehicleAcceleration(v)),
                      PlayerData::VehicleTorque(v), PlayerData::VehicleWeight(v),
                      PlayerData::UpgradeLevel("engine", v),
                      PlayerData::UpgradeLevel("chipTuning", v),
                      PlayerData::UpgradeLevel("exhaust", v), PlayerData::UpgradeLevel("body", v));
        return buf;
    }
    float Y(const Handle<GameObject>& go) {
        return go->GetComponent<RectTransform>()->anchoredPosition.y;
    }

    // Null until OpenGarage() has run.
    ShopMenu* shop = nullptr;
};

TEST_F(GarageTest, FreshInstallOwnsAndShowsTheFirstVehicle) {
    OpenGarage();
    // Nothing in the test grants vehicle 0: opening the garage writes its key, which is why it
    // needs no purchase.
    EXPECT_EQ(Prefs::Get().GetString("Unlock_Tarvo_0", ""), "Unlocked");
    EXPECT_EQ(shop->CurrentTarvo, 0);
    EXPECT_TRUE(Shown(shop->Tarvo[0]));
    for (size_t i = 1; i < shop->Tarvo.size(); ++i)
        EXPECT_FALSE(Shown(shop->Tarvo[i])) << i;
    EXPECT_TRUE(Shown(shop->Next));
    EXPECT_TRUE(Shown(shop->upgradeBtn));
    EXPECT_FALSE(Shown(shop->Buy));
    EXPECT_FALSE(Shown(shop->BuyWatchVideoAd));
    EXPECT_FALSE(shop->BuyText->gameObject()->activeSelf());
    EXPECT_EQ(shop->NameText[0]->text, shop->HeaderName[0]);
    EXPECT_EQ(shop->Specs[0]->text, "165.0 km/h");
    EXPECT_EQ(shop->Specs[1]->text, "9.60 s");
    EXPECT_EQ(shop->Specs[2]->text, "6.2");
    EXPECT_EQ(shop->Specs[3]->text, "6.8");
    EXPECT_FLOAT_EQ(shop->TopSpeedFilled->fillAmount, 0.55f);
    EXPECT_FLOAT_EQ(shop->BrakesFilled->fillAmount, 0.55f);
    // Every other vehicle shows its price and both ways to get it.
    for (int v = 1; v < static_cast<int>(shop->Tarvo.size()); ++v) {
        SCOPED_TRACE(v);
        // ShowCar updates the model and the buttons at once, so no frame is run before the checks.
        shop->ShowCar(v);
        EXPECT_TRUE(Shown(shop->Buy));
        EXPECT_TRUE(Shown(shop->BuyWatchVideoAd));
        EXPECT_EQ(shop->BuyText->text, std::to_string(shop->Prices[static_cast<size_t>(v)]));
        EXPECT_FALSE(Shown(shop->Next));
        EXPECT_FALSE(Shown(shop->upgradeBtn));
        EXPECT_TRUE(Shown(shop->Tarvo[static_cast<size_t>(v)]));
        EXPECT_FALSE(Shown(shop->Tarvo[0]));
    }
}

TEST_F(GarageTest, GarageOpensOnTheChosenVehicle) {
    // Set before the garage opens, because the shop takes its first vehicle from the manager when
    // it starts.
    Manager().CarSelected = 2;
    OpenGarage();
    EXPECT_EQ(shop->CurrentTarvo, 2);
    EXPECT_TRUE(Shown(shop->Tarvo[2]));
    EXPECT_EQ(shop->NameText[1]->text, shop->HeaderName[2]);
}

TEST_F(GarageTest, BuyingWithCoins) {
    OpenGarage();
    shop->ShowCar(1);
    const int price = shop->Prices[1];
    // One coin short is the nearest failing case: the pop-up opens, and neither the coins nor the
    // ownership change.
    PlayerData::SetGameCoins(price - 1);
    shop->BuyTarvo();
    EXPECT_TRUE(Shown(shop->NotEnough));
    EXPECT_EQ(Coins(), price - 1);
    EXPECT_FALSE(PlayerData::IsVehicleOwned(1));

    // The pop-up is closed by hand so that the later check proves the second purchase did not open
    // it again.
    shop->NotEnough->SetActive(false);
    // A balance equal to the price is enough and leaves exactly 0.
    PlayerData::SetGameCoins(price);
    LogCapture log;
    shop->BuyTarvo();
    EXPECT_TRUE(log.Contains("CurrentTarvo:1"));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Prefs::Get().GetString("Unlock_Tarvo_1", ""), "Unlocked");
    EXPECT_FALSE(Shown(shop->NotEnough));
    EXPECT_TRUE(Shown(shop->Next));
    EXPECT_FALSE(Shown(shop->Buy));
    EXPECT_EQ(menu->CashTexts[0]->text, "0");
    // An owned vehicle is not sold again.
    PlayerData::SetGameCoins(price);
    shop->BuyTarvo();
    EXPECT_EQ(Coins(), price);
}

TEST_F(GarageTest, BuyButtonOfTheScene) {
    OpenGarage();
    // Goes through the scene's own button wiring, where the other purchase tests call the shop
    // directly.
    ASSERT_TRUE(Click("Menu Canvas/Panels/Garage/Selection Row/Select 1"));
    EXPECT_EQ(shop->CurrentTarvo, 1);
    PlayerData::SetGameCoins(10000);
    ASSERT_TRUE(Click("Menu Canvas/Panels/Garage/Buy"));
    EXPECT_EQ(Coins(), 10000 - shop->Prices[1]);
    // Next is what commits the choice: it sets the manager's CarSelected and returns to panel 0.
    ASSERT_TRUE(Click("Menu Canvas/Panels/Garage/Next"));
    EXPECT_EQ(Manager().CarSelected, 1);
    EXPECT_TRUE(menu->Refrence[0]->activeSelf());
    // The race and the mini-map read the choice from the store.
    EXPECT_EQ(PlayerData::RaceVehicle(), 1);
    EXPECT_EQ(PlayerData::MapVehicle(), 1);
}

// Neither the value nor its type matters: a string without text and an integer 0 both count as
// owned.
TEST_F(GarageTest, OwnershipIsThePresenceOfTheKey) {
    Prefs::Get().SetString("Unlock_Tarvo_2", "");
    OpenGarage();
    shop->ShowCar(2);
    EXPECT_TRUE(Shown(shop->Next));
    EXPECT_FALSE(Shown(shop->Buy));
    // Written while the garage is open; ShowCar looks the key up again, so no restart is needed.
    Prefs::Get().SetInt("Unlock_Tarvo_3", 0);
    shop->ShowCar(3);
    EXPECT_TRUE(Shown(shop->Next));
}

TEST_F(GarageTest, VideoUnlockAsksThroughTheMenuAndRefreshesOnTheReward) {
    OpenGarage();
    shop->ShowCar(3);
    // Asking for the video grants nothing by itself, so Buy stays up until the reward arrives.
    shop->BuyTarvoRewardedVideo();
    EXPECT_TRUE(env.Traced("ad: ShowRewardedVideoAd Unlock_Tarvo_3"));
    EXPECT_TRUE(Shown(shop->Buy));
    // What the ad controller does when the video pays out.
    Prefs::Get().SetString("Unlock_Tarvo_3", "Unlocked");
    // The key must be in the store before this call, which only makes the shop read ownership
    // again.
    menu->HandleCarUnlockReward();
    EXPECT_TRUE(Shown(shop->Next));
    EXPECT_FALSE(Shown(shop->BuyWatchVideoAd));
}

TEST_F(GarageTest, CustomSelectChangesTheStatusNotTheStage) {
    OpenGarage();
    // The buttons now describe vehicle 1, which is not owned, while the model of vehicle 0 stays
    // in view.
    shop->CustomSelect(1);
    EXPECT_TRUE(Shown(shop->Buy));
    EXPECT_TRUE(Shown(shop->Tarvo[0]));
    EXPECT_FALSE(Shown(shop->Tarvo[1]));
}

TEST_F(GarageTest, SelectionButtonsMoveToTheirRowInAQuarterSecond) {
    OpenGarage();
    // Lets the opening animation finish, so that button 0 starts from the shown height and the
    // others from the lower one.
    Seconds(0.5f);
    shop->ShowCar(2);
    for (size_t i = 0; i < shop->SelectCarButtons.size(); ++i) {
        // The frame picture is the button's first child; its sprite changes at once, before the
        // button has moved.
        auto frame =
            shop->SelectCarButtons[i]->transform().GetChild(0)->gameObject()->GetComponent<Image>();
        EXPECT_EQ(frame->sprite, i == 2 ? shop->SelectedCar : shop->UnselectedCar) << i;
    }
    // Half of the 0.25 s move: the rising button 2 and the sinking button 0 are both midway
    // between the two heights.
    engine.Frame(0.125f);
    EXPECT_NEAR(Y(shop->SelectCarButtons[2]),
                (ShopMenu::kShownButtonY + ShopMenu::kOtherButtonY) / 2, 0.01f);
    EXPECT_NEAR(Y(shop->SelectCarButtons[0]),
                (ShopMenu::kShownButtonY + ShopMenu::kOtherButtonY) / 2, 0.01f);
    engine.Frame(0.125f);
    // One more short frame carries the animation past its end, so the final heights can be
    // compared exactly.
    engine.Frame(1 / 60.0f);
    for (size_t i = 0; i < shop->SelectCarButtons.size(); ++i)
        EXPECT_FLOAT_EQ(Y(shop->SelectCarButtons[i]),
                        i == 2 ? ShopMenu::kShownButtonY : ShopMenu::kOtherButtonY);
    // x is kept.
    EXPECT_FLOAT_EQ(shop->SelectCarButtons[3]->GetComponent<RectTransform>()->anchoredPosition.x,
                    660);
}

TEST_F(GarageTest, FirstUpgradeStep) {
    OpenUpgrades(0);
    // With nothing upgraded these are the vehicle's own figures; the stored 300, 8.00, 3500 and
    // 1600 are the base they are scaled from.
    EXPECT_EQ(Figures(), "165.0 km/h 9.60 s 350 Nm 2050 kg");
    EXPECT_FLOAT_EQ(shop->CarUpgradeProgress->fillAmount, 0);
    EXPECT_TRUE(Shown(shop->buyUpgradeBtn));
    const auto& prices = shop->vehicleSpecs[0].enginePrices;
    EXPECT_EQ(shop->buyUpgradeText->text, std::to_string(prices[0]));

    PlayerData::SetGameCoins(prices[0]);
    LogCapture log;
    shop->BuyUpgradeVehicle();
    EXPECT_EQ(Coins(), 0);
    // Stored speed 301 gives 165 * 301 / 300 = 165.55, shown as 165.6; stored acceleration 7.80
    // gives 9.60 * 7.8 / 8 = 9.36. Engine steps leave the weight alone.
    EXPECT_EQ(Figures(), "165.6 km/h 9.36 s 360 Nm 2050 kg");
    // One step of twenty: four lines of five steps each.
    EXPECT_FLOAT_EQ(shop->CarUpgradeProgress->fillAmount, 0.05f);
    EXPECT_TRUE(log.Contains("Current vehicle's level is: 1"));
    EXPECT_TRUE(log.Contains("Fill amount is: 0.05"));
    EXPECT_EQ(shop->buyUpgradeText->text, std::to_string(prices[1]));
    EXPECT_EQ(Stored(0), "301 7.80 3600 1600 | 1 0 0 0");
    EXPECT_EQ(menu->CashTexts[0]->text, "0");
    // The published record must follow the purchase too, not just the store and the texts.
    EXPECT_EQ(VehicleUpgrade::Published().at(0).maxSpeed, 301);

    // Too few coins: the pop-up, and nothing changes.
    shop->BuyUpgradeVehicle();
    EXPECT_TRUE(Shown(shop->NotEnough));
    EXPECT_EQ(Figures(), "165.6 km/h 9.36 s 360 Nm 2050 kg");
    EXPECT_EQ(Stored(0), "301 7.80 3600 1600 | 1 0 0 0");
}

// The lines are bought in order and their effects add up, so each expected row holds only after
// the rows before it. After engine and chip tuning the stored speed is 310, and 165 * 310 / 300 =
// 170.5.
TEST_F(GarageTest, EveryLineStepByStepToItsLimit) {
    OpenUpgrades();
    struct Line {
        const char* name;
        std::vector<int> prices;
        const char* afterFive;  // figures after this line's five steps, on top of the lines before
    };
    const VehicleUpgrade& record = shop->vehicleSpecs[0];
    const Line lines[] = {
        {"engine", record.enginePrices, "167.8 km/h 8.40 s 400 Nm 2050 kg"},
        {"chip tuning", record.chipTuningPrices, "170.5 km/h 6.60 s 425 Nm 2050 kg"},
        {"exhaust", record.exhaustPrices, "173.2 km/h 6.00 s 440 Nm 2050 kg"},
        {"body", record.bodyPrices, "173.2 km/h 6.00 s 440 Nm 2000 kg"},
    };
    int coins = 100000;
    PlayerData::SetGameCoins(coins);
    // Counts steps across all four lines, since the progress bar covers the whole vehicle and not
    // the chosen line.
    int bought = 0;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(lines[k].name);
        shop->SelectedUpgradeItem(k);
        for (int step = 0; step < 5; ++step) {
            ASSERT_TRUE(Shown(shop->buyUpgradeBtn)) << step;
            int price = lines[k].prices[static_cast<size_t>(step)];
            EXPECT_EQ(shop->buyUpgradeText->text, std::to_string(price));
            shop->BuyUpgradeVehicle();
            coins -= price;
            EXPECT_EQ(Coins(), coins);
            EXPECT_FLOAT_EQ(shop->CarUpgradeProgress->fillAmount,
                            static_cast<float>(++bought) / 20);
        }
        EXPECT_EQ(Figures(), lines[k].afterFive);
        EXPECT_FALSE(Shown(shop->buyUpgradeBtn));
        // A sixth step of the line buys nothing.
        shop->UpgradeVehicle(k);
        EXPECT_EQ(Coins(), coins);
        EXPECT_EQ(Figures(), lines[k].afterFive);
    }
    // Per step, engine gives +1 speed, -0.2 s and +100 torque; chip tuning +1, -0.3 and +50;
    // exhaust +1, -0.1 and +30; body only -10 weight. Five of each make 300 + 15 = 315, 8 - 3 =
    // 5.00, 3500 + 900 = 4400 and 1600 - 50 = 1550.
    EXPECT_EQ(Stored(0), "315 5.00 4400 1550 | 5 5 5 5");
    EXPECT_FLOAT_EQ(shop->CarUpgradeProgress->fillAmount, 1);
    // Fully upgraded: the showroom no longer offers the upgrade view.
    shop->UpdateStatus();
    EXPECT_FALSE(Shown(shop->upgradeBtn));
    EXPECT_TRUE(Shown(shop->Next));
}

// The showroom and the upgrade view show one set of figures: for every vehicle, at every step of
// every line, the showroom's top speed and acceleration are the upgrade view's, and both are the
// vehicle's own figures (what the levels drive) scaled by its scores.
TEST_F(GarageTest, ShowroomAndUpgradeViewAgreeAtEveryStep) {
    OpenUpgrades();
    PlayerData::SetGameCoins(10000000);
    for (int v = 0; v < static_cast<int>(shop->Tarvo.size()); ++v) {
        SCOPED_TRACE(v);
        // Makes the vehicle owned without spending coins, before ShowCar reads its status.
        Prefs::Get().SetString(PlayerData::VehicleOwnedKey(v), "Unlocked");
        shop->ShowCar(v);
        const float base = shop->TopSpeed[static_cast<size_t>(v)];
        for (int k = 0; k <= 4; ++k) {
            shop->SelectedUpgradeItem(k < 4 ? k : 0);
            for (int step = 0; step < (k < 4 ? 5 : 1); ++step) {
                // The tens digit is the line and the units digit the step, so 23 means the fourth
                // step of the exhaust line.
                SCOPED_TRACE(k * 10 + step);
                if (k < 4) shop->BuyUpgradeVehicle();
                // Refreshes the showroom texts, which are then compared with the upgrade view's.
                shop->UpdateStatus();
                const VehicleUpgrade& r = shop->vehicleSpecs[static_cast<size_t>(v)];
                EXPECT_EQ(shop->Specs[0]->text, shop->topSpeedText[0]->text);
                EXPECT_EQ(shop->Specs[1]->text, shop->accelerationText[0]->text);
                // The conversion stops at the blank before the unit, so the whole text can be
                // passed.
                float shown = std::stof(shop->topSpeedText[0]->text);
                // The text has one decimal, so rounding alone may move it by 0.05; the rest is
                // room for float error. The two decimals of the seconds get 0.0051 in the same
                // way.
                EXPECT_NEAR(shown, base * static_cast<float>(r.maxSpeed) / 300, 0.051f);
                EXPECT_NE(shop->topSpeedText[0]->text.find(" km/h"), std::string::npos);
                EXPECT_NE(shop->accelerationText[0]->text.find(" s"), std::string::npos);
                float seconds = std::stof(shop->accelerationText[0]->text);
                EXPECT_NEAR(seconds,
                            shop->Acceleration[static_cast<size_t>(v)] * r.accleleration / 8.0f,
                            0.0051f);
            }
        }
        // Fully upgraded: a faster, quicker car than it came.
        EXPECT_GT(std::stof(shop->Specs[0]->text), base);
        EXPECT_LT(std::stof(shop->Specs[1]->text), shop->Acceleration[static_cast<size_t>(v)]);
    }
}

TEST_F(GarageTest, ExactPriceBuysTheStep) {
    OpenUpgrades(3);
    int price = shop->vehicleSpecs[0].bodyPrices[0];
    PlayerData::SetGameCoins(price);
    shop->BuyUpgradeVehicle();
    EXPECT_EQ(Coins(), 0);
    // A body step takes 10 off the weight and raises only the last level.
    EXPECT_EQ(Stored(0), "300 8.00 3500 1590 | 0 0 0 1");
}

TEST_F(GarageTest, UpgradesOfOneVehicleLeaveTheOthersAlone) {
    Prefs::Get().SetString("Unlock_Tarvo_1", "Unlocked");
    OpenUpgrades();
    PlayerData::SetGameCoins(50000);
    // Takes one step on each line without choosing its tab first.
    for (int k = 0; k < 4; ++k)
        shop->UpgradeVehicle(k);
    // Speed 300 + 3, acceleration 8 - 0.2 - 0.3 - 0.1 = 7.40, torque 3500 + 100 + 50 + 30 = 3680,
    // weight 1600 - 10.
    EXPECT_EQ(Stored(0), "303 7.40 3680 1590 | 1 1 1 1");
    for (int v = 1; v < 5; ++v) {
        EXPECT_EQ(Stored(v), "300 8.00 3500 1600 | 0 0 0 0") << v;
        // The defaults must come from missing keys: reading another vehicle's figures, or
        // upgrading vehicle 0, may not write them.
        for (const char* key : {"Speed", "Torque", "Acceleration", "Weight", "engineUpgradeLevel"})
            EXPECT_FALSE(Prefs::Get().HasKey(PlayerData::VehicleKey(key, v))) << key << v;
    }
    shop->ShowCar(1);
    EXPECT_EQ(Figures(), "185.0 km/h 8.70 s 280 Nm " +
                             std::to_string(static_cast<int>(shop->Weight[1])) + " kg");
    shop->UpgradeVehicle(0);
    EXPECT_EQ(Stored(1), "301 7.80 3600 1600 | 1 0 0 0");
    EXPECT_EQ(Stored(0), "303 7.40 3680 1590 | 1 1 1 1");
}

TEST_F(GarageTest, StoredFiguresComeBackOnTheNextStart) {
    // The figures are deliberately not what the levels would produce: two engine steps give speed
    // 302, not 304. The shop therefore has to load the saved figures themselves and not work them
    // out from the levels.
    Prefs::Get().SetInt("Speed0", 304);
    Prefs::Get().SetInt("Torque0", 3800);
    Prefs::Get().SetFloat("Acceleration0", 7.2f);
    Prefs::Get().SetInt("Weight0", 1580);
    Prefs::Get().SetInt("engineUpgradeLevel0", 2);
    Prefs::Get().SetInt("bodyUpgradeLevel0", 2);
    OpenUpgrades(0);
    // 165 * 304 / 300 = 167.2, 9.60 * 7.2 / 8 = 8.64, and 20 off the stored weight takes 2050 to
    // 2030.
    EXPECT_EQ(Figures(), "167.2 km/h 8.64 s 380 Nm 2030 kg");
    // Two engine and two body steps are 4 of 20; the engine's next price is then its third, at
    // index 2.
    EXPECT_FLOAT_EQ(shop->CarUpgradeProgress->fillAmount, 0.2f);
    EXPECT_EQ(shop->buyUpgradeText->text, std::to_string(shop->vehicleSpecs[0].enginePrices[2]));
}

TEST_F(GarageTest, ChosenTabRisesAboveTheOthers) {
    OpenUpgrades(0);
    // Tab moves are animated, so each selection gets half a second to settle before heights are
    // compared.
    Seconds(0.5f);
    shop->SelectedUpgradeItem(2);
    Seconds(0.5f);
    GameObject* bar = shop->upgradeBar.get();
    for (int c = 0; c < bar->transform().childCount(); ++c) {
        Handle<GameObject> tab(bar->transform().GetChild(c)->gameObject());
        EXPECT_FLOAT_EQ(Y(tab), c == 2 ? ShopMenu::kChosenTabY : ShopMenu::kOtherTabY) << c;
    }
    // A line number outside 0..3 only refreshes the figures.
    shop->SelectedUpgradeItem(7);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Y(Handle<GameObject>(bar->transform().GetChild(2)->gameObject())),
                    ShopMenu::kChosenTabY);
}

}  // namespace
}  // namespace th
