// The menu through the real binary: the shipped menu demo on a fresh data folder, then a
// restart that finds the same progress, coins and upgrade.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/RunGame.h"

namespace th {
namespace {

using test::RunGame;
using test::TempDir;

// A file that cannot be opened comes back as an empty string, not as an error, so the caller has
// to test for empty before running it.
std::string ReadScript(const std::string& name) {
    std::ifstream in(std::string(TRAILHEAD_CONTENT_DIR) + "/scripts/" + name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Searching with rfind from position 0 matches a prefix alone, so a line that mentions "error:"
// further along still passes.
void ExpectClean(const test::RunResult& r) {
    EXPECT_EQ(r.status, 0) << r.output;
    for (auto& l : r.lines) {
        EXPECT_NE(l.rfind("error:", 0), 0u) << l;
        EXPECT_NE(l.rfind("expect failed:", 0), 0u) << l;
    }
}

TEST(MenuScriptTest, DemoThenRestartKeepsTheState) {
    TempDir dir("menu_demo");
    std::string demo = ReadScript("menu-demo.txt");
    ASSERT_FALSE(demo.empty());
    auto first = RunGame(demo, dir.str());
    ExpectClean(first);
    EXPECT_TRUE(first.Has("log: Mode selected: Parking")) << first.output;

    // Both runs share the one folder, so these expectations read what the demo left there: 100
    // coins, level index 1 open and index 2 still not clickable. A new folder here would test a
    // fresh start instead.
    auto second = RunGame(R"(scene MainMenu
expect MenuHandler.CashTexts[0].text == 100
expect MenuHandler.Mode1_Levels[1].Image.sprite == level_open
expect MenuHandler.Mode1_Levels[2].Button.interactable == false
click Menu Canvas/Panels/Main/Garage Button
frames 1
click Menu Canvas/Panels/Garage/Upgrade Button
expect ShopMenu.topSpeedText[0].text == "165.6 km/h"
expect ShopMenu.engineTorqueText[0].text == "360 Nm"
expect ShopMenu.buyUpgradeText.text == 600
expect ShopMenu.CarUpgradeProgress.fillAmount == 0.05
)",
                          dir.str());
    ExpectClean(second);
}

}  // namespace
}  // namespace th
