// The matchmaking screen: the search's length, the country table and the profile's name rules,
// on a small screen built from text.
#include <gtest/gtest.h>

#include <set>

#include "app/App.h"
#include "core/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/store/Prefs.h"
#include "racing/MatchMaking.h"

namespace th {
namespace {

// Builds a small matchmaking screen from JSON and drives its component through a search, the
// choice of an opponent and the profile's name rules. The fixture loads this text into its own
// engine, finds the MatchMaking component and runs frames of 1/60 second. Tests call the
// component's methods directly, then read its texts and pictures and what was stored in
// PlayerData. The refs are object paths, so renaming an object below means changing its ref too.
// "Atlantis" is a flag without a country, and the names under "Saudia" serve the flag "UAE".
const char* kScreen = R"({"objects": [
  {"name": "Screen", "components": [{"type": "MatchMaking",
      "Flag": ["America", "UAE", "Canada", "Atlantis"], "Avatar": ["avatar_0", "avatar_1"],
      "Images": ["avatar_2"], "USA": ["Jake"], "Saudia": ["Omar", "Khalid", "Faisal"],
      "Canada": ["Liam"],
      "Flagopponent": {"ref": "Screen/OppFlag"}, "OpponentImage": {"ref": "Screen/OppPic"},
      "OpponentAvatar": {"ref": "Screen/OppAvatar"}, "FlagPlayer": {"ref": "Screen/MyFlag"},
      "AvatarPlayer": {"ref": "Screen/MyAvatar"}, "OpponentName": {"ref": "Screen/OppName"},
      "PlayerName": {"ref": "Screen/MyName"}, "WaitingText": {"ref": "Screen/Waiting"},
      "Getname": {"ref": "Screen/Profile/Input"}, "Showname": {"ref": "Screen/Profile/Shown"},
      "PlayerFlag": {"ref": "Screen/Profile/Flag"}, "PlayerAvatar": {"ref": "Screen/Profile/Avatar"},
      "ProfilePanel": {"ref": "Screen/Profile"}}],
   "children": [
     {"name": "OppFlag", "components": [{"type": "Image", "sprite": "Canada"}]},
     {"name": "OppPic", "components": [{"type": "Image"}]},
     {"name": "OppAvatar", "components": [{"type": "Image"}]},
     {"name": "MyFlag", "components": [{"type": "Image", "sprite": "none"}]},
     {"name": "MyAvatar", "components": [{"type": "Image"}]},
     {"name": "OppName", "components": [{"type": "Text"}]},
     {"name": "MyName", "components": [{"type": "Text"}]},
     {"name": "Waiting", "components": [{"type": "Text"}]},
     {"name": "Profile", "children": [
       {"name": "Input", "active": false, "components": [{"type": "InputField"}]},
       {"name": "Shown", "components": [{"type": "Text"}]},
       {"name": "Flag", "components": [{"type": "Image", "sprite": "UAE"}]},
       {"name": "Avatar", "components": [{"type": "Image", "sprite": "avatar_1"}]}]}]}]})";

class MatchMakingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the scene is loaded, because the text names its components by type.
        RegisterAllTypes();
        Prefs::Install(nullptr);
        std::string error;
        ASSERT_TRUE(engine.LoadSceneFromText(kScreen, "screen.json", &error)) << error;
        // Points into the loaded scene, so it has to be looked up again whenever the scene is
        // loaded anew.
        mm = engine.FindObjectOfType<MatchMaking>();
        ASSERT_NE(mm, nullptr);
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            engine.Frame(1.0f / 60.0f);
    }
    Engine engine;
    MatchMaking* mm = nullptr;
};

TEST_F(MatchMakingTest, ASearchTakesThreeToFiveSecondsNeverSix) {
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        // Loads the screen again so that each seed begins with a search not yet stopped and mm
        // points at the new component.
        SetUp();
        // Seeding after the load keeps random draws made while loading from changing the result
        // for a seed.
        Random::InitState(seed);
        mm->DirectToMatchMaking();
        int frames = 0;
        // The limit of 7 seconds ends the loop if the search never stops; the ASSERT after it then
        // reports that.
        while (!mm->StopMatch && frames < 7 * 60) {
            Frames(1);
            ++frames;
        }
        ASSERT_TRUE(mm->StopMatch);
        EXPECT_GE(frames, 3 * 60 - 1) << seed;
        EXPECT_LE(frames, 5 * 60 + 1) << seed;
        // The search lasts exactly the drawn number of seconds: a value of 4 gives 240 frames, and
        // 240 / 60 is 4.
        EXPECT_EQ(frames / 60.0f, static_cast<float>(mm->value)) << seed;
        seen.insert(mm->value);
    }
    // Forty seeds must bring up all three lengths and nothing else, so a draw that never gave 5
    // would fail too.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
}

TEST_F(MatchMakingTest, CountryOfTheFlagShownPicksTheNameList) {
    struct Case {
        const char* flag;
        int index;
    } cases[] = {{"UAE", 4}, {"America", 0}, {"Canada", 3}, {"Turkey", 10}, {"Malaysia", 8}};
    for (auto& c : cases)
        EXPECT_EQ(MatchMaking::CountryIndex(c.flag), c.index) << c.flag;
    // -1 marks a flag outside the table, so callers must check it before using it as an index.
    EXPECT_EQ(MatchMaking::CountryIndex("Atlantis"), -1);

    // Puts the component in the state after a search, with the flag chosen by hand instead of by
    // the shuffle.
    mm->StopMatch = true;
    mm->Flagopponent->sprite = "UAE";
    mm->FlagIndex();
    EXPECT_EQ(PlayerData::FlagOpponent(), 4);
    const std::string name = mm->OpponentName->text;
    // The name is drawn at random from the list for this country, so each of its three names is
    // accepted.
    EXPECT_TRUE(name == "Omar" || name == "Khalid" || name == "Faisal") << name;
    // One and then two seconds later the opponent is stored.
    mm->OpponentAvatar->sprite = "avatar_1";
    Frames(61);
    EXPECT_EQ(PlayerData::ReadString(key::OpponentName), name);
    // The picture was set after FlagIndex had run and is stored all the same, so it is read when
    // the delayed store happens, not when it is scheduled.
    EXPECT_EQ(PlayerData::ReadString(key::OpponentAvatar), "avatar_1");
    // A flag outside the table keeps the previous country.
    mm->Flagopponent->sprite = "Atlantis";
    mm->FlagIndex();
    EXPECT_EQ(mm->indexflag, 4);
    EXPECT_EQ(PlayerData::FlagOpponent(), 4);
}

TEST_F(MatchMakingTest, StoppingShowsTheStatusAndFixesTheOpponent) {
    // A fixed seed makes the final flag repeatable. The last check needs a flag from the table,
    // since an unknown one gives index -1 while the stored country stays as it was.
    Random::InitState(3);
    mm->DirectToMatchMaking();
    // One second more than the longest search, so it has ended whatever length was drawn.
    Frames(6 * 60);
    EXPECT_TRUE(mm->StopMatch);
    EXPECT_EQ(mm->WaitingText->GetComponent<Text>()->text, "GETTING YOUR MATCH STARTED!!!");
    // The opponent keeps the flag shown last; the shuffles have stopped.
    std::string flag = mm->Flagopponent->sprite;
    Frames(60);
    EXPECT_EQ(mm->Flagopponent->sprite, flag);
    EXPECT_EQ(PlayerData::FlagOpponent(), MatchMaking::CountryIndex(flag));
}

TEST_F(MatchMakingTest, LeavingTheProfileFirstTimeMakesAUserName) {
    mm->ProfileBack();
    std::string name = PlayerData::PlayerName();
    // A search from the back limited to position 0 tests whether the text begins with the prefix.
    ASSERT_EQ(name.rfind("User_", 0), 0u) << name;
    std::string digits = name.substr(5);
    EXPECT_FALSE(digits.empty());
    EXPECT_LE(digits.size(), 4u);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << name;
    EXPECT_EQ(PlayerData::PlayerProfile(), 1);
    // The flag and avatar come from the pictures in the profile panel; the one on the main screen
    // still says "none".
    EXPECT_EQ(PlayerData::PlayerFlag(), "UAE");
    EXPECT_EQ(PlayerData::ReadString(key::PlayerAvatar), "avatar_1");
    // Later visits change nothing.
    mm->Showname->text = "";
    mm->ProfileBack();
    EXPECT_EQ(PlayerData::PlayerName(), name);
}

TEST_F(MatchMakingTest, SavingAnEmptyNameKeepsTheFieldOpenAndStoresAGeneratedName) {
    mm->EditStats();
    ASSERT_TRUE(mm->Getname->gameObject()->activeSelf());
    // The input is still empty here. A name is generated and the profile counts as made, but the
    // field stays open for the player to type one.
    mm->UpdateName();
    EXPECT_TRUE(mm->Getname->gameObject()->activeSelf());
    EXPECT_EQ(PlayerData::PlayerName().rfind("User_", 0), 0u);
    EXPECT_EQ(PlayerData::PlayerProfile(), 1);
    // A typed name is taken and the field closes.
    mm->Getname->gameObject()->SetActive(true);
    mm->Getname->text = "Racer_X";
    mm->UpdateName();
    EXPECT_EQ(PlayerData::PlayerName(), "Racer_X");
    EXPECT_FALSE(mm->Getname->gameObject()->activeSelf());
    EXPECT_EQ(mm->PlayerName->text, "Racer_X");
    // Taking a typed name also copies the profile's flag to the main screen, where it replaces
    // "none".
    EXPECT_EQ(mm->FlagPlayer->sprite, "UAE");
}

}  // namespace
}  // namespace th
