/*
 * Keeps log lines in one shared, mutex-guarded store and optionally echoes them to standard error.
 * The functions take the lock themselves, and it is not recursive, so none may be called while it
 * is held.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace ml {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<Log::Line> lines;
  bool echo = true;
};

// Built on first use, so logging works even during static initialisation.
LogState& State() {
  static LogState state;
  return state;
}

// Keeps a long-running game from growing its log without bound.
constexpr size_t kMaxCapturedLines = 20000;

}  // namespace

void Log::Write(Level level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.echo) {
    // The length is passed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s %.*s\n", level == Level::Info ? "[info]" : "[error]",
                 static_cast<int>(text.size()), text.data());
  }
  // Drops the oldest 1000 together, so the costly shift happens once per 1000 lines, not on every
  // write.
  if (s.lines.size() >= kMaxCapturedLines) s.lines.erase(s.lines.begin(), s.lines.begin() + 1000);
  s.lines.push_back({level, std::string(text)});
}

void Log::SetEcho(bool on) {
  std::lock_guard lock(State().mutex);
  State().echo = on;
}

// Returns a copy, which stays valid while other threads log.
std::vector<Log::Line> Log::Captured() {
  std::lock_guard lock(State().mutex);
  return State().lines;
}

void Log::ClearCaptured() {
  std::lock_guard lock(State().mutex);
  State().lines.clear();
}

bool Log::Contains(std::string_view text, Level level) {
  std::lock_guard lock(State().mutex);
  for (const Line& l : State().lines)
    if (l.level == level && l.text == text) return true;
  return false;
}

int Log::Count(std::string_view text) {
  std::lock_guard lock(State().mutex);
  int n = 0;
  for (const Line& l : State().lines) n += l.text == text ? 1 : 0;
  return n;
}

}  // namespace ml
