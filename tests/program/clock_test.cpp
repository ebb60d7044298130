// The clock arithmetic of the exit report, away from the real clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "program/clock.h"
#include "program/program.h"

namespace grapheos {
namespace {

// One table row: a start and a current clock reading in seconds since midnight, and the text
// ElapsedText must give for them; what names the row when it fails.
struct ElapsedCase {
  const char* what;
  Real start;
  Real now;
  const char* expected;
};

TEST(ElapsedText, ReadsAsTimeOfDayDifference) {
  // Differences wrap at midnight and round to hundredths before carrying. For "past midnight", 0 -
  // 86399.75 + 86400 = 0.25 gives 00:00:00.25. For "hair below a minute past midnight", 10 +
  // 49.9999999999 rounds to 60.00 and carries into 00:01:00.00. For "hair below a day",
  // 86399.9999999999 rounds to a whole day and wraps to 00:00:00.00.
  const ElapsedCase cases[] = {
      {"no time", 36000, 36000, "00:00:00.00"},
      {"ordinary run", 0, 12 * 60 + 34.56, "00:12:34.56"},
      {"past midnight", SecondsOf({23, 59, 59, 75}), SecondsOf({0, 0, 0, 0}), "00:00:00.25"},
      {"one hour", SecondsOf({10, 0, 0, 0}), SecondsOf({11, 0, 0, 0}), "01:00:00.00"},
      // 25 hours later the clock reads one hour on: only times of day are compared.
      {"twenty-five hours", SecondsOf({10, 0, 0, 0}), SecondsOf({11, 0, 0, 0}), "01:00:00.00"},
      {"longest", SecondsOf({0, 0, 0, 0}), SecondsOf({23, 59, 59, 99}), "23:59:59.99"},
      {"hundredths round to nearest", 0, 0.004, "00:00:00.00"},
      {"hair below a second", 0, 59.9999999999, "00:01:00.00"},
      {"hair below an hour", 0, 3599.9999999999, "01:00:00.00"},
      {"hair below a day", 0, 86399.9999999999, "00:00:00.00"},
      {"hair below a day, across midnight", 0.5, 0.4999999999, "00:00:00.00"},
      {"hair below a minute past midnight", 86390.0, 49.9999999999, "00:01:00.00"},
  };
  for (const ElapsedCase& c : cases) {
    EXPECT_EQ(ElapsedText(c.start, c.now), c.expected) << c.what;
  }
}

// Every pair of clock readings over a few seconds either side of whole seconds, minutes and
// midnight gives the exact difference; Real arithmetic must never show 100 hundredths.
TEST(ElapsedText, MatchesWholeHundredthsForEveryClockReading) {
  // Each base plus up to 199 hundredths runs across a second, minute or hour boundary, or up to
  // 86399.99, the last hundredth before midnight. 5 x 5 bases x 200 x 200 gives a million pairs.
  const int bases[] = {0, 59, 3599, 43199, 86398};
  int checked = 0;
  for (int startBase : bases) {
    for (int nowBase : bases) {
      for (int s = 0; s < 200; ++s) {
        for (int n = 0; n < 200; ++n) {
          const int startHundredths = startBase * 100 + s;
          const int nowHundredths = (nowBase * 100 + n) % 8640000;
          // Splits hundredths since midnight into a time of day, e.g. 8639999 -> 86399 s ->
          // 23:59:59.99.
          const auto toTime = [](int h) {
            const int secs = h / 100;
            return dos::Time{secs / 3600, secs / 60 % 60, secs % 60, h % 100};
          };
          // Exact expected difference in whole hundredths, wrapped into one day. From 8639999 to
          // 0: -8639999 + 8640000 = 1, which is 00:00:00.01.
          int d = nowHundredths - startHundredths;
          if (d < 0) d += 8640000;
          char expected[48];
          std::snprintf(expected, sizeof expected, "%02d:%02d:%02d.%02d", d / 360000,
                        d / 6000 % 60, d / 100 % 60, d % 100);
          const Text got =
              ElapsedText(SecondsOf(toTime(startHundredths)), SecondsOf(toTime(nowHundredths)));
          // Stops at the first mismatch, so one fault gives one failure line, not a million.
          if (got != expected) {
            ADD_FAILURE() << "from " << startHundredths << " to " << nowHundredths << ": "
                          << got << " instead of " << expected;
            return;
          }
          ++checked;
        }
      }
    }
  }
  // Guards against the loops never running.
  EXPECT_GT(checked, 0);
}

TEST(DateTextOf, WeekdayDayMonthYear) {
  const struct {
    dos::Date date;
    const char* expected;
  } cases[] = {
      {{1994, 6, 5, 0}, "Sun-5-June-1994"},
      {{1994, 3, 1, 2}, "Tue-1-March-1994"},
      {{2026, 9, 30, 3}, "Wed-30-September-2026"},
      {{2026, 12, 12, 6}, "Sat-12-December-2026"},
      {{2027, 1, 31, 0}, "Sun-31-January-2027"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateTextOf(c.date), c.expected);
}

TEST(TimeTextOf, TwoDigitsEachWithoutHundredths) {
  const struct {
    dos::Time time;
    const char* expected;
  } cases[] = {
      {{8, 4, 9, 55}, "08:04:09"},
      {{0, 0, 0, 0}, "00:00:00"},
      {{23, 59, 59, 99}, "23:59:59"},
      {{14, 3, 7, 0}, "14:03:07"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeTextOf(c.time), c.expected);
}

// 1:02:03.04 is 3600 + 120 + 3 + 0.04 = 3723.04.
TEST(SecondsOf, HundredthsAreTheFraction) {
  EXPECT_DOUBLE_EQ(SecondsOf({23, 59, 59, 75}), 86399.75);
  EXPECT_DOUBLE_EQ(SecondsOf({0, 0, 0, 0}), 0);
  EXPECT_DOUBLE_EQ(SecondsOf({1, 2, 3, 4}), 3723.04);
}

// IntDiv drops the fraction toward zero (-7/2 gives -3) and divides by 1 when the divisor is 0.
// RealMod keeps the dividend's sign (-7 mod 2 gives -1), returns the dividend for a zero divisor,
// and gives 7 for 7.9 mod 10.
TEST(IntDivRealMod, TruncateTowardZeroAndTakeZeroAsOne) {
  EXPECT_EQ(IntDiv(7, 2), 3);
  EXPECT_EQ(IntDiv(-7, 2), -3);
  EXPECT_EQ(IntDiv(7, 0), 7);
  EXPECT_EQ(IntDiv(3599, 3600), 0);
  EXPECT_EQ(RealMod(125, 60), 5);
  EXPECT_EQ(RealMod(-7, 2), -1);
  EXPECT_EQ(RealMod(7, 0), 7);
  EXPECT_EQ(RealMod(7.9, 10), 7);
}

}  // namespace
}  // namespace grapheos
