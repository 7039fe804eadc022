// The saved-key table: lookups by key text, and a scan of the game's sources for key texts handed
// to the store that the table does not declare.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "keys/SavedKeys.h"

namespace th {
namespace {

namespace fs = std::filesystem;

// Key texts written as literals in calls that reach the store, with where they are.
struct Literal {
    // Holds the file name, a colon and a line counted from 1, such as "sample:2", so that a
    // failure message leads straight to the call.
    std::string where;
    std::string key;
    bool perVehicle;  // passed to VehicleKey: a per-vehicle prefix
};

// Matches come in text order, so one running line count serves them all and the text is walked
// once. The result keeps that order, and a text without matches gives an empty list.
std::vector<Literal> StoreLiterals(const std::string& text, const std::string& file) {
    // Only a literal as the first argument is seen; a key passed in a variable or built at run
    // time passes unnoticed. The word boundary keeps longer names that merely end in GetInt from
    // matching, and the space patterns also cross line breaks.
    static const std::regex call(
        R"re(\b(GetInt|GetFloat|GetString|SetInt|SetFloat|SetString|HasKey|DeleteKey|Get|)re"
        R"re(ReadInt|ReadString|WriteInt|WriteString|VehicleKey)\s*\(\s*"([^"]*)")re");
    std::vector<Literal> out;
    int line = 1;
    size_t lineStart = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call);
         it != std::sregex_iterator(); ++it) {
        size_t at = static_cast<size_t>(it->position());
        // Counts the line ends between the previous match and this one. In the sample, GetString
        // comes after one line end, so line goes from 1 to 2.
        for (; lineStart < at; ++lineStart)
            line += text[lineStart] == '\n';
        out.push_back({file + ":" + std::to_string(line), (*it)[2], (*it)[1] == "VehicleKey"});
    }
    return out;
}

// A prefix is looked up among the per-vehicle rows alone, so an exact key of the same text does
// not make it count as declared.
bool Declared(const Literal& l) {
    if (l.perVehicle) return SavedKey::FindPerVehicle(l.key) != nullptr;
    return SavedKey::Find(l.key) != nullptr;
}

TEST(SavedKeysTest, TheScanFindsKeyTextsHandedToTheStore) {
    const std::string sample =
        "Prefs::Get().SetInt(\"Coins\", 1);\n"
        "s.GetString( \"Nope\", \"\");\n"
        "PlayerData::VehicleKey(\"Speed\", 2);\n"
        "PlayerData::VehicleKey(\"Coins\", 2);\n"
        "Log::Info(\"GetInt is not a call here\");\n";
    auto found = StoreLiterals(sample, "sample");
    // Stops the test here on a wrong count, since the checks below index found directly. The fifth
    // sample line adds nothing: its GetInt has no parenthesis after it.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[1].where, "sample:2");
    EXPECT_TRUE(Declared(found[0]));
    EXPECT_FALSE(Declared(found[1]));  // not a key of the game
    EXPECT_TRUE(Declared(found[2]));
    EXPECT_FALSE(Declared(found[3]));  // a key, but not a per-vehicle one
}

TEST(SavedKeysTest, EveryKeyTextTheGameHandsToTheStoreIsDeclared) {
    const fs::path src = fs::path(TRAILHEAD_TEST_DIR) / ".." / "src";
    // The scan reads the source tree while the test runs, and iterating over a missing folder
    // would throw.
    ASSERT_TRUE(fs::is_directory(src)) << src;
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        ++files;
        for (const Literal& l : StoreLiterals(ss.str(), fs::relative(e.path(), src).string()))
            EXPECT_TRUE(Declared(l))
                << l.where << ": \"" << l.key << "\" is not in keys/SavedKeys.inc";
    }
    // With no file read, the loop above would check nothing and still pass.
    EXPECT_GT(files, 0);
}

TEST(SavedKeysTest, EachKeyTextIsDeclaredOnce) {
    // The flag is part of the identity: "Speed" may stand once as an exact key and once as a
    // per-vehicle prefix.
    std::set<std::pair<std::string, bool>> seen;
    for (const SavedKey& k : SavedKey::All())
        EXPECT_TRUE(seen.insert({k.text, k.perVehicle}).second) << k.text;
}

TEST(SavedKeysTest, LookupsTellExactKeysFromPerVehicleOnes) {
    struct Case {
        const char* text;
        const char* row;  // nullptr: not a key of the game
        SavedKey::Kind kind;
        int intDefault;
    } cases[] = {
        {"Coins", "GameCoins", SavedKey::Kind::Int, 0},
        {"ModeUrbanLevel", "ModeUrbanLevel", SavedKey::Kind::Int, 1},
        {"SoundOn", "SoundOn", SavedKey::Kind::Int, 1},
        {"_sound", "_sound", SavedKey::Kind::Int, 1},  // read raw with 1; the property gives 0
        {"EnergyTime", "EnergyTime", SavedKey::Kind::String, 0},
        {"Sound_Intensity", "Sound_Intensity", SavedKey::Kind::Float, 0},
        {"Speed", "Speed", SavedKey::Kind::Int, 0},  // the bare property, not a figure
        {"Speed0", "VehicleSpeed", SavedKey::Kind::Int, 300},
        {"Torque12", "VehicleTorque", SavedKey::Kind::Int, 3500},
        {"Unlock_Tarvo_3", "VehicleOwned", SavedKey::Kind::String, 0},
        {"Speedx", nullptr, {}, 0},
        {"Unlock_Tarvo_", nullptr, {}, 0},
        {"coins", nullptr, {}, 0},
    };
    // Rows without a name end at the null check, so their kind and default are placeholders.
    // "Speedx" and "Unlock_Tarvo_" show that a prefix needs a number after it, "coins" that case
    // matters.
    for (const Case& c : cases) {
        const SavedKey* k = SavedKey::Find(c.text);
        if (!c.row) {
            EXPECT_EQ(k, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(k, nullptr) << c.text;
        EXPECT_STREQ(k->name, c.row) << c.text;
        EXPECT_EQ(k->kind, c.kind) << c.text;
        EXPECT_EQ(SavedKey::IntDefault(c.text), c.intDefault) << c.text;
    }
    EXPECT_EQ(SavedKey::Find("_sound")->propertyDefault, 0);
    EXPECT_FLOAT_EQ(SavedKey::VehicleFloatDefault(key::VehicleAcceleration), 8.0f);
}

}  // namespace
}  // namespace th
