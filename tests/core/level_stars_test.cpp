// The best stars per level, kept in one saved text: reading and recording, with the stored text
// another program (or an older game) may have left there.
#include <gtest/gtest.h>

#include "core/LevelStars.h"

namespace th {
namespace {

// Runs LevelStars::Written on a stored text plus one result and compares the whole returned text,
// then reads the result back through LevelStars::Read. Pieces are split by semicolons, each
// holding a mode number, a colon and one digit per level from level 0, so "0:321" means three, two
// and one stars in mode 0. A separate test gives Read unknown levels and broken text.
struct RecordCase {
    const char* name;
    const char* stored;
    int mode, level, stars;
    const char* written;
};

class LevelStarsRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(LevelStarsRecord, KeepsTheBestCountAndEveryOtherPiece) {
    const RecordCase& c = GetParam();
    std::string out = LevelStars::Written(c.stored, c.mode, c.level, c.stars);
    EXPECT_EQ(out, c.written);
    // Counts above 3 are left out because they are stored clamped: 9 reads back as 3, which would
    // fail this check.
    if (out != c.stored && c.stars >= 0 && c.stars <= 3) {
        EXPECT_GE(LevelStars::Read(out, c.mode, c.level), c.stars);
    }
}

// "0:3002" has zeros for levels 1 and 2, which were never recorded. The 9 in "0:19" is no star
// count, so that piece stays untouched and a new one is appended.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelStarsRecord,
    ::testing::Values(RecordCase{"first record", "", 0, 0, 3, "0:3"},
                      RecordCase{"a later level pads with zeros", "0:3", 0, 3, 2, "0:3002"},
                      RecordCase{"a better count replaces", "0:12", 0, 1, 3, "0:13"},
                      RecordCase{"a worse count keeps the best", "0:32", 0, 0, 1, "0:32"},
                      RecordCase{"another mode gets its own piece", "0:3", 2, 1, 2, "0:3;2:02"},
                      RecordCase{"counts clamp to three", "", 4, 0, 9, "4:3"},
                      RecordCase{"a foreign piece is kept", "junk;0:1", 0, 0, 2, "junk;0:2"},
                      RecordCase{"a bad digit makes a piece foreign", "0:19", 0, 0, 2, "0:19;0:2"},
                      RecordCase{"a level out of range records nothing", "0:1", 0, 5000, 3, "0:1"},
                      RecordCase{"a negative level records nothing", "0:1", 0, -1, 3, "0:1"}),
    [](const ::testing::TestParamInfo<RecordCase>& i) {
        // Test names allow no spaces, so "first record" becomes "first_record".
        std::string n = i.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(LevelStarsRead, UnknownLevelsAndBrokenTextReadAsNone) {
    EXPECT_EQ(LevelStars::Read("0:321;2:1", 0, 1), 2);
    EXPECT_EQ(LevelStars::Read("0:321;2:1", 2, 0), 1);
    EXPECT_EQ(LevelStars::Read("0:321", 0, 7), 0);
    EXPECT_EQ(LevelStars::Read("0:321", 1, 0), 0);
    // One bad character voids the whole piece: "0:3a" gives 0 for level 0, not 3.
    EXPECT_EQ(LevelStars::Read(":::;;x:3;0:3a", 0, 0), 0);
    EXPECT_EQ(LevelStars::Read("0:3", 0, -2), 0);
}

}  // namespace
}  // namespace th
