// Energy: the tick clock of "EnergyTime", the timed refill, the countdown text, damaged stored
// times, and buying a point with coins.
#include <gtest/gtest.h>

#include "MenuFixture.h"

namespace th {
namespace {

using menutest::kNoon;
using menutest::kTicksPerMs;
using menutest::MenuEnvironment;

// Checks energy from the clock's arithmetic up to buying a point. Time is an unsigned count of
// ticks, saved as decimal text under "EnergyTime"; EnergyManager compares it with the clock as
// frames run, adds a point once the interval is over and restarts the interval. Engine frames
// don't move that clock: most tests step env.now themselves and run a frame to let the manager
// notice. The countdown on screen lags one frame behind the computed one, so some tests run two
// frames before reading it.
TEST(EnergyClockTest, TicksCountFromTheYearOneInLocalTime) {
    using namespace std::chrono;
    EXPECT_EQ(EnergyClock::LocalTicks(system_clock::time_point{}, seconds{0}),
              EnergyClock::kUnixEpochTicks);
    // 2024-05-01 10:00 UTC seen two hours east of UTC is 12:00 local.
    auto utc = sys_days{year{2024} / May / 1} + hours{10};
    EXPECT_EQ(EnergyClock::LocalTicks(utc, hours{2}), kNoon);
    // Three hours west of UTC, 10:00 UTC is 07:00 local, five hours before noon.
    EXPECT_EQ(EnergyClock::LocalTicks(utc, hours{-3}),
              kNoon - 5ull * 3600 * EnergyClock::kTicksPerSecond);
    // The device clock reads as some moment after 2020.
    EnergyClock::SetSource(nullptr);
    EXPECT_GT(EnergyClock::NowTicks(),
              EnergyClock::LocalTicks(sys_days{year{2020} / January / 1}, seconds{0}));
}

TEST(EnergyClockTest, OnlyPlainDecimalTextParses) {
    EXPECT_EQ(EnergyClock::Parse("638501616000000000"), kNoon);
    // Zero is a valid result, so failure has to be told apart by the empty optional and not by the
    // value 0.
    EXPECT_EQ(EnergyClock::Parse("0"), 0u);
    // The largest 64-bit value is accepted, while the list below holds the number one above it,
    // which must be refused rather than wrap round to 0.
    EXPECT_EQ(EnergyClock::Parse("18446744073709551615"), UINT64_MAX);
    for (const char* bad :
         {"", " 12", "12 ", "-5", "+5", "12a", "0x10", "18446744073709551616", "1.5"})
        EXPECT_FALSE(EnergyClock::Parse(bad).has_value()) << bad;
}

// Tests write the saved energy and time before calling Make, because the display picks them up in
// its first frame.
class EnergyTest : public ::testing::Test {
protected:
    // An energy display with its two texts, and a menu to buy with.
    EnergyManager* Make(int maxEnergy, float waitMs) {
        // Both texts hang under this object, so destroying it removes the whole display.
        GameObject* go = engine.CreateObject("Energy");
        energyText = engine.CreateObject("Points", &go->transform())->AddComponent<Text>();
        timerText = engine.CreateObject("Countdown", &go->transform())->AddComponent<Text>();
        auto* em = go->AddComponent<EnergyManager>();
        em->energyText = energyText;
        em->timerText = {timerText};
        em->maxEnergy = maxEnergy;
        em->maxTimeToWait = waitMs;
        menu = engine.CreateObject("Menu")->AddComponent<MenuHandler>();
        return em;
    }
    void Frame() { engine.Frame(1 / 60.0f); }
    std::string StoredTime() { return Prefs::Get().GetString("EnergyTime", ""); }

    // Declared before the engine and so destroyed after it: the fixed clock and the test's saved
    // game stay in place while the engine's objects go away.
    MenuEnvironment env;
    Engine engine;
    Text* energyText = nullptr;
    Text* timerText = nullptr;
    MenuHandler* menu = nullptr;
};

TEST_F(EnergyTest, FreshInstallStartsFull) {
    Make(5, 5000);
    Frame();
    // With no energy saved yet, the first frame fills it to maxEnergy and stores the current time.
    EXPECT_EQ(PlayerData::Energy(), 5);
    EXPECT_EQ(StoredTime(), std::to_string(kNoon));
    EXPECT_EQ(energyText->text, "5");
    EXPECT_EQ(timerText->text, "00:00:00");
}

TEST_F(EnergyTest, APointArrivesWhenTheIntervalHasPassed) {
    PlayerData::SetEnergy(4);
    // 6 s ago with a 5 s interval, so a point is due in the first frame.
    Prefs::Get().SetString("EnergyTime", std::to_string(kNoon - 6000 * kTicksPerMs));
    Make(5, 5000);
    Frame();
    EXPECT_EQ(PlayerData::Energy(), 5);
    EXPECT_EQ(energyText->text, "5");
    // The new interval starts now, not when the point fell due, so the extra second isn't carried
    // over.
    EXPECT_EQ(StoredTime(), std::to_string(kNoon));
    Frame();
    EXPECT_EQ(timerText->text, "00:00:00");
}

TEST_F(EnergyTest, CountdownRunsUntilThePointArrives) {
    PlayerData::SetEnergy(2);
    Prefs::Get().SetString("EnergyTime", std::to_string(kNoon));
    auto* em = Make(5, 5000);
    Frame();
    EXPECT_EQ(timerText->text, "");  // nothing computed before the first frame
    // The display shows what the previous frame computed.
    env.now += 2000 * kTicksPerMs;
    Frame();
    // 5000 ms less the 2000 ms passed leaves 3 s. `r` has it already, while the text still shows
    // the 5 s from the frame before.
    EXPECT_EQ(em->r, "0h:00m:03s");
    EXPECT_EQ(timerText->text, "0h:00m:05s");
    Frame();
    EXPECT_EQ(timerText->text, "0h:00m:03s");
    // Makes 5001 ms in all, since the point comes only when the interval has been exceeded.
    env.now += 3001 * kTicksPerMs;
    Frame();
    EXPECT_EQ(PlayerData::Energy(), 3);
    EXPECT_EQ(em->lastEnergy, env.now);
    // A long absence gives one point, not one per interval.
    env.now += 3600ull * 1000 * kTicksPerMs;
    // The hour would hold 720 intervals of 5 s, yet energy goes from 3 to 4.
    Frame();
    EXPECT_EQ(PlayerData::Energy(), 4);
}

TEST_F(EnergyTest, CountdownText) {
    // Hours and minutes are cut while seconds are rounded on their own with no carry: 300000 - 300
    // ms is 4 min 59.7 s and reads 04m:60s, and 59.4 s reads 59s. Hours don't roll over into days,
    // so 90061000 ms gives 25h.
    struct Case {
        float waitMs;
        std::uint64_t elapsedMs;
        const char* text;
    } cases[] = {
        {3725000, 0, "1h:02m:05s"}, {300000, 300, "0h:04m:60s"}, {60000, 600, "0h:00m:59s"},
        {7200000, 0, "2h:00m:00s"}, {5000, 5000, "0h:00m:00s"},  {90061000, 0, "25h:01m:01s"},
    };
    // No frame runs in this test. Timer is called directly on fields set by hand, so the saved
    // game plays no part.
    auto* em = Make(5, 5000);
    for (auto& c : cases) {
        em->maxTimeToWait = c.waitMs;
        em->lastEnergy = env.now - c.elapsedMs * kTicksPerMs;
        em->Timer();
        EXPECT_EQ(em->r, c.text) << c.waitMs;
    }
    // Exactly no time left is not yet a refill.
    em->maxTimeToWait = 5000;
    em->lastEnergy = env.now - 5000 * kTicksPerMs;
    em->Timer();
    EXPECT_FALSE(em->secondLeft < 0);
}

TEST_F(EnergyTest, DamagedOrMissingRefillTimeRestartsFromNow) {
    for (const char* stored : {"", "yesterday", "-1", "99999999999999999999999"}) {
        SCOPED_TRACE(stored);
        Prefs::Install(nullptr);
        PlayerData::SetEnergy(1);
        // The first row writes nothing, so it covers a missing key; the others cover text that
        // doesn't parse as a time.
        if (*stored) Prefs::Get().SetString("EnergyTime", stored);
        Make(5, 5000);
        Frame();
        // The first frame computes the countdown and the second shows it.
        Frame();
        EXPECT_EQ(StoredTime(), std::to_string(kNoon));
        EXPECT_EQ(PlayerData::Energy(), 1);
        EXPECT_EQ(timerText->text, "0h:00m:05s");
        // Removes this row's display and runs a frame, so that its manager doesn't work on the
        // next row's saved game as well.
        engine.Destroy(energyText->gameObject()->parent());
        Frame();
    }
}

TEST_F(EnergyTest, RefillTimeAheadOfTheClockWaitsAFullInterval) {
    PlayerData::SetEnergy(1);
    Prefs::Get().SetString("EnergyTime", std::to_string(kNoon + 3600ull * 1000 * kTicksPerMs));
    Make(5, 5000);
    Frame();
    Frame();
    // Ticks are unsigned, so simply subtracting a later time from the clock would wrap to a huge
    // elapsed time and give a point at once.
    EXPECT_EQ(PlayerData::Energy(), 1);
    EXPECT_EQ(StoredTime(), std::to_string(kNoon));
    EXPECT_EQ(timerText->text, "0h:00m:05s");
}

// A real clock moves on between any two readings; here each reading is 1 ms after the last. A
// refill time ahead of the clock, stored so or because the clock was set back, restarts the
// interval and adds nothing; the next point comes one full interval later.
TEST_F(EnergyTest, RefillTimeAheadOfAMovingClockAddsNothing) {
    // Row one is ahead from the start. The other two begin one second into a valid interval and
    // fall behind when the clock is set back under a running manager.
    struct Case {
        const char* what;
        std::uint64_t stored;
        std::uint64_t setBackMs;  // after the first frame
    } cases[] = {
        {"stored an hour ahead", kNoon + 3600ull * 1000 * kTicksPerMs, 0},
        {"clock set back an hour", kNoon - 1000 * kTicksPerMs, 3600ull * 1000},
        {"clock set back a minute", kNoon - 1000 * kTicksPerMs, 60 * 1000},
    };
    // Moves the clock on before returning it, so two readings in the same frame differ by 1 ms.
    EnergyClock::SetSource([this] { return env.now += kTicksPerMs; });
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::Install(nullptr);
        env.now = kNoon;
        PlayerData::SetEnergy(1);
        Prefs::Get().SetString("EnergyTime", std::to_string(c.stored));
        auto* em = Make(5, 5000);
        Frame();
        // Done after the first frame, so the manager has already taken the stored time as valid.
        env.now -= c.setBackMs * kTicksPerMs;
        for (int k = 0; k < 3; ++k)
            Frame();
        EXPECT_EQ(PlayerData::Energy(), 1);
        EXPECT_LE(em->lastEnergy, env.now);
        // With a moving clock, the saved and the in-memory time agree only if both come from a
        // single reading.
        EXPECT_EQ(StoredTime(), std::to_string(em->lastEnergy));
        EXPECT_EQ(timerText->text, "0h:00m:05s");
        // One millisecond more than the interval, counted from a restart that is not later than
        // the present clock.
        env.now += 5001 * kTicksPerMs;
        Frame();
        EXPECT_EQ(PlayerData::Energy(), 2);
        engine.Destroy(energyText->gameObject()->parent());
        Frame();
    }
}

TEST_F(EnergyTest, PointsAboveTheMaximumKeepCounting) {
    // The race entry writes 100; only equality with the maximum stops the refill.
    PlayerData::SetEnergy(100);
    Prefs::Get().SetString("EnergyTime", std::to_string(kNoon - 6000 * kTicksPerMs));
    Make(5, 5000);
    Frame();
    EXPECT_EQ(PlayerData::Energy(), 101);
}

TEST_F(EnergyTest, BuyingAPointCostsFiveThousandCoins) {
    // Starting values and the result of one purchase: 12000 coins at energy 4 become 7000 and 5.
    struct Case {
        const char* what;
        int coins, energy;
        int coinsAfter, energyAfter;
    } cases[] = {
        {"exactly enough", 5000, 3, 0, 4},
        {"one coin short", 4999, 3, 4999, 3},
        {"one below the maximum", 12000, 4, 7000, 5},
        {"at the maximum nothing is spent", 12000, 5, 12000, 5},
        {"above the maximum nothing is spent", 12000, 100, 12000, 100},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::Install(nullptr);
        PlayerData::SetGameCoins(c.coins);
        PlayerData::SetEnergy(c.energy);
        Make(5, 5000);
        // The display has to be running before the purchase. No refill time is saved, so the
        // interval starts now and no timed point mixes with the bought one.
        Frame();
        menu->BuyEnergyByCoins();
        EXPECT_EQ(PlayerData::GameCoins(), c.coinsAfter);
        EXPECT_EQ(PlayerData::Energy(), c.energyAfter);
        // Read without another frame, so the purchase itself has to update the text.
        EXPECT_EQ(energyText->text, std::to_string(c.energyAfter));
        engine.Destroy(energyText->gameObject()->parent());
        engine.Destroy(menu->gameObject());
        Frame();
    }
}

TEST_F(EnergyTest, WithoutAnEnergyDisplayNothingIsBought) {
    menu = engine.CreateObject("Menu")->AddComponent<MenuHandler>();
    // 9000 coins cover the price and energy 0 leaves room, so the absent display is what stops the
    // purchase.
    PlayerData::SetGameCoins(9000);
    PlayerData::SetEnergy(0);
    menu->BuyEnergyByCoins();
    menu->IncreaseEnergy();
    EXPECT_EQ(PlayerData::GameCoins(), 9000);
    EXPECT_EQ(PlayerData::Energy(), 0);
}

}  // namespace
}  // namespace th
