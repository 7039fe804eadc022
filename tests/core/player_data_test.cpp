// Saved keys on a fresh installation and the rules of open flags and vehicle ownership.
#include <gtest/gtest.h>

#include "core/PlayerData.h"
#include "platform/store/Prefs.h"

namespace th {
namespace {

// Gives each test an empty store in memory and swaps in another afterwards, so no saved key passes
// between tests. The tests write through PlayerData and read the raw key from Prefs, or the other
// way round, which pins both the key names and the defaults. Flags, ownership and plain numbers
// follow different rules: exact text, mere presence, and a value of the right kind.
class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Install(nullptr); }
    void TearDown() override { Prefs::Install(nullptr); }
};

TEST_F(PlayerDataTest, FreshInstallReads) {
    EXPECT_EQ(PlayerData::GameCoins(), 0);
    EXPECT_EQ(PlayerData::UnlockLevels1(), 0);
    EXPECT_EQ(PlayerData::UnlockLevels2(), 0);
    EXPECT_EQ(PlayerData::UnlockLevelsTrolly(), 0);
    EXPECT_EQ(PlayerData::UnlockLevelsTimeModeParking(), 0);
    // Defaults are not the same for every counter: some start at 0, while the urban level, the
    // city level, the experience and the recession counter start at 1.
    EXPECT_EQ(PlayerData::ModeUrbanLevel(), 1);
    EXPECT_EQ(PlayerData::CityModeSelectedLevel(), 1);
    EXPECT_EQ(PlayerData::UnlockLevelsCityMode(), 0);
    EXPECT_EQ(PlayerData::CurrentXp(), 1);
    EXPECT_EQ(PlayerData::RecessionCounter(), 1);
    EXPECT_EQ(PlayerData::_sound(), 0);  // the property's default; audio reads the raw key with 1
    for (auto* flag :
         {"OffroadMode", "TrollyMode", "TimeModeParking", "UrbanModeParking", "CityModeDriving"})
        EXPECT_FALSE(PlayerData::IsOpen(PlayerData::ReadString(flag))) << flag;
    // Even vehicle 0 is not owned on a fresh store, since its key has not been written.
    for (int v = 0; v < 6; ++v)
        EXPECT_FALSE(PlayerData::IsVehicleOwned(v));
    // Per-vehicle figures of a vehicle never saved.
    EXPECT_EQ(PlayerData::VehicleSpeed(3), 300);
    EXPECT_EQ(PlayerData::VehicleTorque(3), 3500);
    EXPECT_FLOAT_EQ(PlayerData::VehicleAcceleration(3), 8.0f);
    EXPECT_EQ(PlayerData::VehicleWeight(3), 1600);
    for (auto* line : {"engine", "chipTuning", "exhaust", "body"})
        EXPECT_EQ(PlayerData::UpgradeLevel(line, 3), 0);
    // The bare keys without a vehicle index are plain integers.
    EXPECT_EQ(PlayerData::Speed(), 0);
}

TEST_F(PlayerDataTest, OnlyTheExactTextOpensAMode) {
    struct Case {
        const char* value;
        bool open;
    } cases[] = {
        {"Open", true}, {"open", false}, {"Unlocked", false}, {"", false}, {"Open ", false}};
    // Each round overwrites the same key, so the "Open" of the first row must not linger. Case and
    // a trailing space both count, as "open" and "Open " stay closed.
    for (auto& c : cases) {
        PlayerData::SetOffroadMode(c.value);
        EXPECT_EQ(PlayerData::IsOpen(PlayerData::OffroadMode()), c.open) << '"' << c.value << '"';
    }
}

TEST_F(PlayerDataTest, OwnershipIsPresenceWhateverTheValue) {
    // An empty text and a 0 both count as owned, because only the existence of the key matters.
    // Writing 0 therefore does not take a vehicle away.
    Prefs::Get().SetString("Unlock_Tarvo_2", "");
    EXPECT_TRUE(PlayerData::IsVehicleOwned(2));
    Prefs::Get().SetInt("Unlock_Tarvo_4", 0);
    EXPECT_TRUE(PlayerData::IsVehicleOwned(4));
    EXPECT_FALSE(PlayerData::IsVehicleOwned(3));
    EXPECT_EQ(PlayerData::VehicleOwnedKey(12), "Unlock_Tarvo_12");
}

TEST_F(PlayerDataTest, PropertiesWriteTheirKeyAtOnce) {
    PlayerData::SetGameCoins(1500);
    // The fallback -1 differs from the expected 1500, so a key that was never written cannot pass.
    EXPECT_EQ(Prefs::Get().GetInt("Coins", -1), 1500);
    PlayerData::SetMode("OffRoad");
    EXPECT_EQ(Prefs::Get().GetString("Mode", ""), "OffRoad");
    // A key of another kind reads as the default.
    Prefs::Get().SetString("UnlockLevels1", "7");
    // The text "7" is not converted to a number, so the getter falls back to 0.
    EXPECT_EQ(PlayerData::UnlockLevels1(), 0);
    Prefs::Get().SetFloat("ModeUrbanLevel", 3.0f);
    // A stored 3.0 is not rounded to 3 either; the result is this key's own default of 1.
    EXPECT_EQ(PlayerData::ModeUrbanLevel(), 1);
}

TEST_F(PlayerDataTest, TheTableNamesEveryPropertyOnce) {
    const auto& props = PlayerData::Properties();
    // Starting j after i compares each pair once and no name with itself.
    for (size_t i = 0; i < props.size(); ++i)
        for (size_t j = i + 1; j < props.size(); ++j)
            EXPECT_STRNE(props[i].name, props[j].name);
    const auto* coins = PlayerData::FindProperty("GameCoins");
    // The assert ends the test here on a null result, before the key is read through it.
    ASSERT_NE(coins, nullptr);
    EXPECT_STREQ(coins->key, "Coins");
    EXPECT_EQ(PlayerData::FindProperty("ModeUrbanLevel")->intDefault, 1);
    EXPECT_EQ(PlayerData::FindProperty("Nope"), nullptr);
}

}  // namespace
}  // namespace th
