// Every payer and spender of the coin balance, through the real binary and its real scenes: a
// balance a little under the largest int, where every payout would wrap, and for each spend a
// balance one coin short of its price.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "menu/MenuHandler.h"
#include "support/RunGame.h"
#include "support/TestNames.h"

namespace th {
namespace {

using test::RunGame;
using test::TempDir;

constexpr int kNearMax = INT_MAX - 100;  // under every payout of the game

struct LedgerCase {
    const char* what;
    const char* setup;  // brings up the scene of the payer or spender
    const char* act;    // pays or spends
    int price;          // 0 for a payer
    // For a spender: a script that prints what the spend buys, and its line once bought and
    // while not.
    const char* check = "";
    const char* bought = "";
    const char* notBought = "";
};

const char* const kMenu = "scene MainMenu\nwait 1\n";
const char* const kGarage =
    "scene MainMenu\nwait 1\ncall MenuHandler.EnableRefrence 1\nframes 1\n"
    "set ShopMenu.CurrentTarvo 1\n";

const LedgerCase kCases[] = {
    {"level payout",
     "set GameManager.ModeSelected 0\nset GameManager.LevelSelected 0\nscene New Scene\nwait 1\n",
     "call UIManager.Completed\n", 0},
    {"city payout",
     "set GameManager.ModeSelected 1\nset GameManager.LevelSelected 0\nscene New Scene\nwait 1\n",
     "call CityHandler.OnCompleteLevel\nwait 3\nexpect UIManager.Panels[2].active == true\n", 0},
    {"free coins video", "scene MainMenu\nwait 3\n",
     "call AdsController.ShowRewardedVideoAd Free_Coins\nads watch\n", 0},
    {"double coins video", "scene MainMenu\nwait 3\n",
     "call AdsController.ShowRewardedVideoAd 2X Coins\nads watch\n", 0},
    {"race won", "scene Race\nwait 1\n", "call GameHandler.WinResult\nwait 6\n", 0},
    {"race lost", "scene Race\nwait 1\n", "call GameHandler.FailedResult\nwait 6\n", 0},
    {"mode unlock", kMenu, "call MenuHandler.UnlockOffroadModeViaAds 0\n",
     MenuHandler::kModeUnlockPrice, "get PlayerData.OffroadMode\n", "PlayerData.OffroadMode = Open",
     "PlayerData.OffroadMode = "},
    {"energy", "scene MainMenu\nwait 1\nstore set Energy int 50\n",
     "call MenuHandler.BuyEnergyByCoins\n", MenuHandler::kEnergyPrice, "get PlayerData.Energy\n",
     "PlayerData.Energy = 51", "PlayerData.Energy = 50"},
    // Vehicle 1 and its first engine step, as content/garage/vehicles.json prices them.
    {"vehicle purchase", kGarage, "call ShopMenu.BuyTarvo\n", 3000, "store get Unlock_Tarvo_1\n",
     "store Unlock_Tarvo_1 = Unlocked", "store Unlock_Tarvo_1 absent"},
    {"vehicle upgrade", kGarage, "call ShopMenu.UpgradeVehicle 0\n", 500,
     "store get engineUpgradeLevel1\n", "store engineUpgradeLevel1 = 1",
     "store engineUpgradeLevel1 = 0"},
};

void PrintTo(const LedgerCase& c, std::ostream* os) {
    *os << c.what;
}

// Runs the case from `balance`; the script itself expects `after`.
test::RunResult RunFrom(const LedgerCase& c, int balance, long long after) {
    TempDir dir("ledger");
    std::string script = std::string(c.setup) + "store set Coins int " + std::to_string(balance) +
                         "\n" + c.act + "expect PlayerData.GameCoins == " + std::to_string(after) +
                         "\n" + c.check + "quit\n";
    return RunGame(script, dir.str());
}

class CoinLedgerWalk : public ::testing::TestWithParam<LedgerCase> {};

TEST_P(CoinLedgerWalk, PayoutsStopAtTheLargestIntAndSpendsNeedTheWholePrice) {
    const LedgerCase& c = GetParam();
    if (c.price == 0) {
        auto r = RunFrom(c, kNearMax, INT_MAX);
        EXPECT_EQ(r.status, 0) << r.output;
        return;
    }
    auto rich = RunFrom(c, kNearMax, static_cast<long long>(kNearMax) - c.price);
    EXPECT_EQ(rich.status, 0) << rich.output;
    EXPECT_TRUE(rich.Has(c.bought)) << rich.output;

    auto shortOne = RunFrom(c, c.price - 1, c.price - 1);
    EXPECT_EQ(shortOne.status, 0) << shortOne.output;
    EXPECT_TRUE(shortOne.Has(c.notBought)) << shortOne.output;
}

INSTANTIATE_TEST_SUITE_P(PayersAndSpenders, CoinLedgerWalk, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return test::CaseName(info.param.what); });

}  // namespace
}  // namespace th
