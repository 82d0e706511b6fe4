#pragma once
// The device's local date and time. The game asks the current clock; the desktop's is the
// system's local time, `--date` starts the run's clock at a given moment, and tests install a
// clock they set by hand, so midnight or "three days later" need no waiting.

#include <optional>
#include <string_view>

namespace ml {

// A local calendar date and wall-clock time (no time zone: what the device shows).
struct LocalDateTime {
  int year = 1998;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the month's length
  int hour = 0;
  int minute = 0;
  double second = 0.0;
  bool operator==(const LocalDateTime&) const = default;
};

class ClockService {
 public:
  virtual ~ClockService() = default;
  virtual LocalDateTime Now() = 0;

  // The clock in use: the system's local clock unless another was set.
  static ClockService& Current();
  // Makes `clock` the current one; nullptr goes back to the system's. The clock must stay
  // alive while it is current.
  static void SetCurrent(ClockService* clock);
};

// The system's local date and time.
class LocalClock final : public ClockService {
 public:
  LocalDateTime Now() override;
};

// Starts at a given moment and runs on with real time (the run's `--date`).
class StartedClock final : public ClockService {
 public:
  explicit StartedClock(LocalDateTime start);
  LocalDateTime Now() override;

 private:
  LocalDateTime start_;
  double startSeconds_;
};

// A test clock: shows `now` until it is set again.
class TestClock final : public ClockService {
 public:
  explicit TestClock(LocalDateTime at = {}) : now(at) {}
  LocalDateTime Now() override { return now; }
  LocalDateTime now;
};

// "YYYY-MM-DDTHH:MM" as a real date and time (years 1 to 9999), or nothing.
std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text);
// Days (with the fraction of the day) from 1 January 1998, 00:00, to `t`; negative before it.
double DaysSince1998(const LocalDateTime& t);
// The moment `seconds` after `t` (negative: before), on the same calendar.
LocalDateTime AddSeconds(const LocalDateTime& t, double seconds);

}  // namespace ml
