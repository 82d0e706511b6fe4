#pragma once
// Analytics: counts what happens in the game, never who plays it. An event is a name and a
// few named values; the game never passes the player's data (coins, levels, the save, the
// push token), and the local service adds no identifier of its own.
//
// LocalAnalytics writes each event as one line of "analytics.log" in the data folder:
//   2026-12-23T20:41:07Z session_start
//   2026-12-23T20:45:00Z level_won level=12
// Names keep letters, digits and '_' (at most 40 characters); a value loses its control
// characters and stops at 100, so an event is always one line. Nothing is written while
// collection is off. A file that cannot be written is logged once; the game goes on and
// later events are dropped quietly until a write succeeds again. Only a regular file is
// written, never through a link, and a FIFO there is refused at once (never waited on). Safe
// from any thread.

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ml {

class Analytics {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;
  virtual ~Analytics() = default;
  virtual void SetAnalyticsCollectionEnabled(bool on) = 0;
  virtual void LogEvent(std::string_view name, const Params& params = {}) = 0;
};

class LocalAnalytics final : public Analytics {
 public:
  // Events go to FOLDER/analytics.log.
  explicit LocalAnalytics(std::filesystem::path folder);

  void SetAnalyticsCollectionEnabled(bool on) override;
  void LogEvent(std::string_view name, const Params& params = {}) override;

  std::filesystem::path file() const { return file_; }
  // The line an event is written as, after its time (exposed for tests).
  static std::string EventLine(std::string_view name, const Params& params);

 private:
  std::mutex mutex_;
  const std::filesystem::path file_;
  bool enabled_ = false;
  bool failing_ = false;  // the last write failed and was logged
};

}  // namespace ml
