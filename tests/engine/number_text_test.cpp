// The portable float text conversions (what the web build uses for std::to_chars and
// std::from_chars) give the standard calls' results.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include "platform/engine/NumberText.h"

namespace th {
namespace {

// Runs the portable float conversions and the standard ones on the same input and requires equal
// results. Std and Portable turn a float into text, which the writing tests compare for chosen
// values and for random bit patterns. The reading test compares error code, stopping point and
// value, once for double and once for float.
std::string Std(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The text has no
// closing zero byte, so its length comes from the returned pointer.
std::string Portable(float v) {
    char buf[64];
    auto r = PortableFloatToChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

TEST(NumberTextTest, WritesWhatToCharsWrites) {
    const float cases[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.1f,
                           0.5f,
                           100.0f,
                           1e6f,
                           1e7f,
                           123456.f,
                           1e-4f,
                           1e-5f,
                           0.00012f,
                           3.14159274f,
                           1e21f,
                           1.5e-7f,
                           16777216.f,
                           9.99999e-5f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float v : cases)
        EXPECT_EQ(Portable(v), Std(v)) << "bits " << std::hex << [&] {
            // Shows the float's exact bits on failure, such as 3f800000 for 1.0, since different
            // floats can print as the same rounded decimal.
            std::uint32_t b;
            std::memcpy(&b, &v, 4);
            return b;
        }();
}

TEST(NumberTextTest, WritesRandomFloatsAsToChars) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t b = bits(rng);
        float v;
        std::memcpy(&v, &b, 4);
        // About one pattern in 256 is a NaN, so nearly all of the 20000 are compared.
        if (std::isnan(v)) continue;
        ASSERT_EQ(Portable(v), Std(v)) << "bits " << std::hex << b;
    }
}

TEST(NumberTextTest, ReportsAShortBuffer) {
    // "3.25" takes four characters and only three fit.
    char buf[3];
    EXPECT_EQ(PortableFloatToChars(buf, buf + sizeof buf, 3.25f).ec, std::errc::value_too_large);
}

TEST(NumberTextTest, ReadsWhatFromCharsReads) {
    const char* cases[] = {"0",    "-0",   "1.5", "1e3",  "-2.5e-3",       "  1",   "+1",
                           "0x10", "1.5x", ".5",  "5.",   "abc",           "",      "-",
                           "1e",   "inf",  "nan", "1e99", "3.40282347e38", "1e-50", "12,5",
                           "-.25", "--1"};
    for (const char* c : cases) {
        const char* e = c + std::strlen(c);
        // A value that none of the cases spells, so a parser that reports success without storing
        // a result is caught.
        double want = -7, got = -7;
        auto a = std::from_chars(c, e, want);
        auto b = PortableFloatFromChars(c, e, got);
        EXPECT_EQ(b.ec, a.ec) << '"' << c << '"';
        // The stopping point matters as much as the value: "1.5x" must stop after three
        // characters, and "12,5" at the comma.
        EXPECT_EQ(b.ptr - c, a.ptr - c) << '"' << c << '"';
        if (a.ec == std::errc() && !std::isnan(want)) {
            EXPECT_EQ(got, want) << '"' << c << '"';
        }
        // Read again as float because the limits differ: 1e99 fits a double but not a float.
        float wantF = -7, gotF = -7;
        auto fa = std::from_chars(c, e, wantF);
        auto fb = PortableFloatFromChars(c, e, gotF);
        EXPECT_EQ(fb.ec, fa.ec) << "float \"" << c << '"';
        if (fa.ec == std::errc() && !std::isnan(wantF)) {
            EXPECT_EQ(gotF, wantF) << '"' << c << '"';
        }
    }
}

}  // namespace
}  // namespace th
