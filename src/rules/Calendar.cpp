/*
 * Turns fractional days into a bounded int.
 */
#include "rules/Calendar.h"

#include <cmath>

namespace rules {

int DayNumber(double daysSince1998) {
  const double day = std::trunc(daysSince1998);
  // NaN fails both comparisons below and would reach the cast.
  if (std::isnan(day)) return 0;
  return day < -2e9 ? -2000000000 : day > 2e9 ? 2000000000 : static_cast<int>(day);
}

}  // namespace rules
