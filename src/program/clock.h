// The clock arithmetic of the exit report, apart from the clock itself, so that any start and
// end of a run can be checked.
#pragma once

#include "platform/dos.h"
#include "program/types.h"

namespace grapheos {

// Seconds since midnight of a clock reading, hundredths as the fraction.
Real SecondsOf(const dos::Time& time);
// Weekday-day-month-year, for example Tue-1-March-1994.
Text DateTextOf(const dos::Date& date);
// hh:mm:ss, two digits each; the hundredths are not shown.
Text TimeTextOf(const dos::Time& time);
// The time from start to now (both times of day) as hh:mm:ss.cc; a run past midnight counts
// from the start's time of day, so only the times of day are compared.
Text ElapsedText(Real start, Real now);

}  // namespace grapheos
