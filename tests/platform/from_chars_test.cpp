// Reading floats without std::from_chars (for standard libraries that lack it) agrees with
// std::from_chars on what it reads, where it stops, and what it rejects.

#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "platform/FromChars.h"

namespace {

TEST(FromChars, TheStrtofVersionAgreesWithTheStandardOne) {
  const char* cases[] = {"0",    "1.5",    "-2.25", "42.",   ".5",     "-.5",       "1e3",
                         "1E-2", "2.5e+1", "7e",    "7e+",   "3.25px", "  1",       "+1",
                         "",     "-",      ".",     "abc",   "inf",    "-Infinity", "nan",
                         "0x1A", "1e40",   "-1e40", "1e-50", "12 34",  "5.0.1",     "1,5"};
  for (const char* text : cases) {
    std::string s = text;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    float want = -7.0f, got = -7.0f;
    auto a = std::from_chars(first, last, want);
    auto b = ml::FromCharsByStrtof(first, last, got);
    SCOPED_TRACE("\"" + s + "\"");
    EXPECT_EQ(static_cast<int>(b.ec), static_cast<int>(a.ec));
    EXPECT_EQ(b.ptr - first, a.ptr - first);
    if (a.ec == std::errc()) {
      if (want == want) {
        EXPECT_FLOAT_EQ(got, want);
      } else {
        EXPECT_NE(got, got);  // both read a NaN
      }
    }
    if (a.ec == std::errc::invalid_argument) {
      EXPECT_EQ(got, -7.0f);  // untouched
    }
  }
}

}  // namespace
