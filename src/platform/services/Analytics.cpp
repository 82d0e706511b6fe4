/*
 * Turns game events into single text lines and appends them to one log file. The cleaning helpers
 * run first, so no name or value can break a line, and the finished line is written under the
 * mutex that also guards the on/off switch and the failure flag. Switching collection on logs an
 * event of its own.
 */
#include "platform/services/Analytics.h"

#include <fmt/format.h>

#include <ctime>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace ml {
namespace {

constexpr size_t kMaxName = 40;
constexpr size_t kMaxValue = 100;

std::string CleanName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (out.size() == kMaxName) break;
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Replacement works byte by byte, so a two-byte UTF-8 letter becomes "__".
    out.push_back(keep ? c : '_');
  }
  return out.empty() ? std::string("_") : out;
}

std::string CleanValue(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (out.size() == kMaxValue) break;
    // Where char is signed, UTF-8 bytes above 0x7f are negative and would pass the test for
    // control characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    out.push_back(u < 0x20 || u == 0x7f ? ' ' : c);
  }
  return out;
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::filesystem::path folder)
    : file_(std::move(folder) / "analytics.log") {}

std::string LocalAnalytics::EventLine(std::string_view name, const Params& params) {
  std::string line = CleanName(name);
  for (const auto& [key, value] : params)
    line += fmt::format(" {}={}", CleanName(key), CleanValue(value));
  return line;
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool on) {
  {
    // The inner scope releases the mutex before LogEvent locks it again; holding it there would
    // deadlock.
    std::lock_guard lock(mutex_);
    if (enabled_ == on) return;
    enabled_ = on;
  }
  // Like a phone's analytics, collection starts a session.
  if (on) LogEvent("session_start");
}

void LocalAnalytics::LogEvent(std::string_view name, const Params& params) {
  const std::string line = UtcNow() + " " + EventLine(name, params) + "\n";
  std::lock_guard lock(mutex_);
  if (!enabled_) return;
  // Through the one writer's rules: a FIFO, a device or a link named like the file is refused
  // at once instead of blocking the thread that logs.
  std::string error;
  const bool ok = AppendToFile(file_, line, error);
  if (!ok && !failing_)
    Log::Error("Cannot write the analytics file: {}; analytics events are dropped", error);
  // A success clears the flag, so a later failure is logged again.
  failing_ = !ok;
}

}  // namespace ml
