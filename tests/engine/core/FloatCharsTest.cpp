#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/FloatChars.h"

namespace ww {
namespace {

// The strtof reading (what the browser build uses) must agree with from_chars on every text the game's
// readers meet: where it stops, whether it fails, and the value.
TEST(FloatCharsTest, StrtofReadingMatchesFromChars) {
    const char* cases[] = {
        "0", "1", "-1", "3.5", "-0.25", ".5", "5.", "1e3", "1E-2", "2.5e+1", "1e", "1e+", "12abc", "0x1A",
        "-0x1", "+1", " 1", "\t2", "-", "", ".", "abc", "inf", "-inf", "infinity", "nan", "1e999", "-1e999",
        "0.1,0.2", "1.5 ", "007", "1.2.3", "3.4028235e38", "0.1", "2.2250738585072014e-308",
    };
    // Floats, and doubles (the level lab's seconds), with "1e999" out of range for both.
    auto each = [&](auto zero) {
        for (const char* text : cases) {
            SCOPED_TRACE(std::string("\"") + text + "\" as " + (sizeof zero == sizeof(float) ? "float" : "double"));
            const char* last = text + std::strlen(text);
            decltype(zero) expected = 42, got = 42;
            auto want = std::from_chars(text, last, expected);
            auto have = FloatFromCharsByStrtof(text, last, got);
            EXPECT_EQ(have.ec, want.ec);
            EXPECT_EQ(have.ptr - text, want.ptr - text);
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(got));
            } else {
                EXPECT_EQ(got, expected);
                EXPECT_EQ(std::signbit(got), std::signbit(expected));
            }
        }
    };
    each(0.0f);
    each(0.0);
}

// The reading stops at the end it is given, not at a terminator the text happens to have further on.
TEST(FloatCharsTest, ReadsOnlyTheGivenRange) {
    const char text[] = "12345";
    float v = 0;
    auto r = FloatFromCharsByStrtof(text, text + 2, v);
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(r.ptr, text + 2);
    EXPECT_EQ(v, 12.0f);
}

}  // namespace
}  // namespace ww
