// The coin ledger of PlayerData: payouts held at the int limit, spends only when the balance
// covers the price, refused negative amounts; and a scan of the game's sources for writes to the
// balance that go around it.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/PlayerData.h"
#include "platform/store/Prefs.h"

namespace th {
namespace {

namespace fs = std::filesystem;

class CoinLedgerTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Install(nullptr); }
    void TearDown() override { Prefs::Install(nullptr); }
};

TEST_F(CoinLedgerTest, PayoutsAddAndStopAtTheLargestInt) {
    struct Case {
        int balance, amount, after;
    } cases[] = {
        {0, 500, 500},
        {2147483000, 1000, INT_MAX},  // would wrap to -2147483296
        {2147483000, 1700, INT_MAX},  // would wrap to -2147482596
        {INT_MAX, 1, INT_MAX},
        {INT_MAX - 500, 500, INT_MAX},
        {-300, 500, 200},  // a balance an older build wrapped below 0 climbs back
        {700, 0, 700},
        {700, -200, 700},  // refused: a payout never takes coins
    };
    for (const Case& c : cases) {
        PlayerData::SetGameCoins(c.balance);
        EXPECT_EQ(PlayerData::AddCoins(c.amount), c.after) << c.balance << " + " << c.amount;
        EXPECT_EQ(PlayerData::GameCoins(), c.after) << c.balance << " + " << c.amount;
    }
}

TEST_F(CoinLedgerTest, ASpendNeedsTheWholePriceAndTakesExactlyIt) {
    struct Case {
        int balance, price;
        bool spent;
        int after;
    } cases[] = {
        {15000, 15000, true, 0},
        {14999, 15000, false, 14999},
        {INT_MAX, 15000, true, INT_MAX - 15000},
        {0, 0, true, 0},
        {-5, 0, false, -5},  // nothing is bought on a balance below 0, not even for free
        {-5, 100, false, -5},
        {INT_MIN, 1, false, INT_MIN},
        {500, -100, false, 500},  // refused: a price never pays
    };
    for (const Case& c : cases) {
        PlayerData::SetGameCoins(c.balance);
        EXPECT_EQ(PlayerData::SpendCoins(c.price), c.spent) << c.balance << " - " << c.price;
        EXPECT_EQ(PlayerData::GameCoins(), c.after) << c.balance << " - " << c.price;
    }
}

TEST_F(CoinLedgerTest, TheBalanceIsTheStoredCoinsKey) {
    Prefs::Get().SetInt("Coins", 1200);
    EXPECT_TRUE(PlayerData::SpendCoins(200));
    EXPECT_EQ(Prefs::Get().GetInt("Coins", -1), 1000);
    PlayerData::AddCoins(50);
    EXPECT_EQ(Prefs::Get().GetInt("Coins", -1), 1050);
}

// Writes to the balance: its setter, or the store handed its key.
std::vector<std::string> BalanceWrites(const std::string& text, const std::string& file) {
    static const std::regex write(
        R"re(\bSetGameCoins\s*\(|\b(SetInt|WriteInt)\s*\(\s*(key::GameCoins|"Coins"))re");
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        if (std::regex_search(line, write)) out.push_back(file + ":" + std::to_string(n));
    return out;
}

TEST(CoinLedgerScan, TheScanFindsEveryKindOfWrite) {
    const std::string sample =
        "PlayerData::SetGameCoins(coins + 500);\n"
        "store.SetInt(key::GameCoins, n);\n"
        "Prefs::Get().SetInt( \"Coins\", 1);\n"
        "PlayerData::WriteInt(\"Coins\", 2);\n"
        "int coins = PlayerData::GameCoins();\n"
        "PlayerData::AddCoins(500);\n";
    EXPECT_EQ(BalanceWrites(sample, "s"), (std::vector<std::string>{"s:1", "s:2", "s:3", "s:4"}));
}

TEST(CoinLedgerScan, NothingInTheGameWritesTheBalanceAroundTheLedger) {
    const fs::path src = fs::path(TRAILHEAD_TEST_DIR) / ".." / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    const fs::path ledger = src / "core" / "PlayerData.cpp";
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        if (fs::equivalent(e.path(), ledger)) continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        ++files;
        for (const std::string& at : BalanceWrites(ss.str(), fs::relative(e.path(), src).string()))
            ADD_FAILURE() << at << ": writes the coin balance; pay with PlayerData::AddCoins and "
                          << "charge with PlayerData::SpendCoins";
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace th
