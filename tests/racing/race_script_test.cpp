// The shipped race demo through the real binary on a fresh data folder: menu, racing, the
// opponent search, a race won with Perfect shifts, its result, the next race lost with late
// shifts; what it prints shows the sounds on the way (the opponent found, a voice line on every
// shift, the coin stinger when each result panel comes up).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "support/RunGame.h"

namespace th {
namespace {

using test::RunGame;
using test::TempDir;

TEST(RaceScriptTest, DemoWinsThenLosesAndIsHeardOnTheWay) {
    std::ifstream in(std::string(TRAILHEAD_CONTENT_DIR) + "/scripts/race-demo.txt");
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(script.empty());
    TempDir dir("race_demo");
    auto r = RunGame(script, dir.str());
    ASSERT_EQ(r.status, 0) << r.output;
    // The race and sound lines in the order printed.
    std::vector<std::string> seq;
    for (auto& l : r.lines) {
        EXPECT_NE(l.rfind("expect failed:", 0), 0u) << l;
        EXPECT_NE(l.rfind("error:", 0), 0u) << l;
        if (l.rfind("race: ", 0) == 0 || l == "audio: effect 2" || l == "audio: effect 3" ||
            l == "audio: voice 4")
            seq.push_back(l);
    }
    auto at = [&](const std::string& line, size_t from = 0) {
        auto it =
            std::find(seq.begin() + static_cast<long>(std::min(from, seq.size())), seq.end(), line);
        return static_cast<size_t>(it - seq.begin());
    };
    const size_t found = at("audio: effect 3"), start1 = at("race: start"), won = at("race: won"),
                 start2 = at("race: start", start1 + 1), lost = at("race: lost");
    ASSERT_LT(found, start1) << "the opponent found is heard before the race";
    ASSERT_LT(start1, won);
    ASSERT_LT(won, start2);
    ASSERT_LT(start2, lost);
    ASSERT_LT(lost, seq.size());
    EXPECT_EQ(seq[won + 1], "audio: effect 2") << "coins on the won panel";
    ASSERT_LT(lost + 1, seq.size());
    EXPECT_EQ(seq[lost + 1], "audio: effect 2") << "coins on the lost panel";
    int perfect = 0, late = 0;
    for (size_t k = 0; k < seq.size(); ++k) {
        if (seq[k].rfind("race: shift ", 0) != 0) continue;
        ASSERT_LT(k + 1, seq.size());
        EXPECT_EQ(seq[k + 1], "audio: voice 4") << "after " << seq[k];
        if (k < won) {
            EXPECT_EQ(seq[k], "race: shift perfect") << "the won race";
        }
        perfect += seq[k] == "race: shift perfect";
        late += k > start2 && seq[k] == "race: shift late";
    }
    EXPECT_GE(perfect, 4);  // the launch and three gears
    EXPECT_GE(late, 2);
}

}  // namespace
}  // namespace th
