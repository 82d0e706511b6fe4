/*
 * Supplies local time through a replaceable current clock and does calendar arithmetic on it.
 * Dates become a count of days from 1970 and then seconds, and AddSeconds turns the shifted total
 * back into a date. StartedClock builds on that, adding the steady time elapsed to its starting
 * moment.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace ml {
namespace {

ClockService* g_current = nullptr;

// Days from 1970-01-01 to a proleptic Gregorian date (the civil-calendar count).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2;
  // Division truncates towards zero, so negative years are shifted first to round down.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01: era 4, yoe 369, doy 306, doe 135080, and
  // 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil: day 0 gives era 4, yoe 369, doy 306 and mp 10, which is 1 January
// 1970.
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// A steady clock does not jump when the system time is changed; only differences between its
// readings mean anything.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Seconds from 1970-01-01 00:00 on the local calendar.
double SecondsOf(const LocalDateTime& t) {
  return static_cast<double>(
             DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day))) *
             86400.0 +
         t.hour * 3600.0 + t.minute * 60.0 + t.second;
}

}  // namespace

ClockService& ClockService::Current() {
  static LocalClock local;
  return g_current ? *g_current : local;
}

void ClockService::SetCurrent(ClockService* clock) {
  g_current = clock;
}

LocalDateTime LocalClock::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
#if defined(_WIN32)
  localtime_s(&tm, &now);
#else
  localtime_r(&now, &tm);
#endif
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
          tm.tm_hour,        tm.tm_min,     static_cast<double>(tm.tm_sec)};
}

StartedClock::StartedClock(LocalDateTime start) : start_(start), startSeconds_(SteadySeconds()) {}

LocalDateTime StartedClock::Now() {
  // Computed afresh from the start on each call, so rounding errors do not build up.
  return AddSeconds(start_, SteadySeconds() - startSeconds_);
}

std::optional<LocalDateTime> ParseLocalDateTime(std::string_view s) {
  // YYYY-MM-DDTHH:MM, digits exactly where the pattern has them.
  if (s.size() != 16 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':')
    return std::nullopt;
  // Accepts digits only, so signs and spaces are refused.
  auto number = [&](size_t at, size_t len, int& out) {
    out = 0;
    for (size_t i = at; i < at + len; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      out = out * 10 + (s[i] - '0');
    }
    return true;
  };
  LocalDateTime t;
  if (!number(0, 4, t.year) || !number(5, 2, t.month) || !number(8, 2, t.day) ||
      !number(11, 2, t.hour) || !number(14, 2, t.minute))
    return std::nullopt;
  // The month's range is tested before DaysInMonth uses it as an array index.
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59)
    return std::nullopt;
  return t;
}

double DaysSince1998(const LocalDateTime& t) {
  return (SecondsOf(t) - SecondsOf(LocalDateTime{})) / 86400.0;
}

LocalDateTime AddSeconds(const LocalDateTime& t, double seconds) {
  const double total = SecondsOf(t) + seconds;
  // Floor keeps the rest non-negative before 1970: one second before 1970-01-01 00:00 gives day -1
  // and rest 86399, which is 23:59:59 on 31 December 1969.
  const double days = std::floor(total / 86400.0);
  double rest = total - days * 86400.0;
  LocalDateTime out;
  CivilFromDays(static_cast<long long>(days), out.year, out.month, out.day);
  out.hour = static_cast<int>(rest / 3600.0);
  rest -= out.hour * 3600.0;
  out.minute = static_cast<int>(rest / 60.0);
  out.second = rest - out.minute * 60.0;
  return out;
}

}  // namespace ml
