// The clock: the time of day as seconds, and the exit report with the date, the time of day
// and the time elapsed since the start, to the hundredth of a second.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/crt.h"
#include "platform/dos.h"
#include "program/clock.h"
#include "program/program.h"

namespace grapheos {

namespace {

constexpr Real kSecondsPerDay = 86400;

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Three letters a day, Sunday first, as the clock numbers the days.
constexpr std::string_view kWeekdays = "SunMonTueWedThuFriSat";

Text WholeText(Real value) { return std::to_string(static_cast<long long>(value)); }

// Two digits, tens first, each written with no decimals.
Text TwoDigits(Real value) { return WholeText(IntDiv(value, 10)) + WholeText(RealMod(value, 10)); }

Text TwoDigits(int value) { return TwoDigits(static_cast<Real>(value)); }

}  // namespace

Real IntDiv(Real x, Real y) {
  if (y == 0) y = 1;
  return std::trunc(x / y);
}

Real RealMod(Real x, Real y) { return std::trunc(x - IntDiv(x, y) * y); }

Real SecondsOf(const dos::Time& time) {
  return time.hour * Real{3600} + time.minute * Real{60} + time.second +
         time.hundredths / Real{100};
}

Real SecondsSinceMidnight() { return SecondsOf(dos::GetTime()); }

Text DateTextOf(const dos::Date& date) {
  const bool monthKnown = date.month >= 1 && date.month <= 12;
  const bool dayKnown = date.dayOfWeek >= 0 && date.dayOfWeek <= 6;
  const std::string_view month = monthKnown ? kMonthNames[date.month - 1] : "";
  const std::string_view weekday = dayKnown ? kWeekdays.substr(date.dayOfWeek * 3, 3) : "";
  return Text(weekday) + "-" + std::to_string(date.day) + "-" + Text(month) + "-" +
         std::to_string(date.year);
}

Text TimeTextOf(const dos::Time& time) {
  return TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second);
}

Text DateText() { return DateTextOf(dos::GetDate()); }

Text TimeText() { return TimeTextOf(dos::GetTime()); }

Text ElapsedText(Real start, Real now) {
  Real d = now - start;
  if (d < 0) d += kSecondsPerDay;   // the run has passed midnight
  Real whole = std::trunc(d);
  Real hundredths = std::trunc((d - whole) * 100 + 0.5);
  // A difference a hair below a whole second rounds up to 100 hundredths: that is the next
  // second, and on into minutes and hours, so the report always reads as a time.
  if (hundredths >= 100) {
    hundredths -= 100;
    whole += 1;
  }
  // Only times of day are compared: a full day reads as no time at all.
  if (whole >= kSecondsPerDay) whole -= kSecondsPerDay;
  const Real hours = IntDiv(whole, 3600);
  const Real rest = RealMod(whole, 3600);
  const Real minutes = IntDiv(rest, 60);
  const Real seconds = RealMod(rest, 60);
  return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds) + "." +
         TwoDigits(hundredths);
}

void WriteDateLine() {
  crt::Write("DATE: ");
  crt::Write(DateText());   // the date is read before the time
  crt::Write(" ");
  crt::Write(TimeText());
}

void WriteElapsed(Real start) {
  const Real now = SecondsSinceMidnight();
  crt::Write("ELAPSED: ");
  crt::Write(ElapsedText(start, now));
}

void WriteExitReport(Real start) {
  crt::Write(" ");
  WriteDateLine();
  crt::Write("   ");
  WriteElapsed(start);
}

}  // namespace grapheos
