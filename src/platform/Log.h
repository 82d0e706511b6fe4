#pragma once
// The game's log: one line per call, information or error level, safe from any thread.
// Every line is also kept in memory so that tests can read what the game said.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace ml {

class Log {
 public:
  enum class Level { Info, Error };
  struct Line {
    Level level;
    std::string text;
  };

  static void Info(std::string_view text) { Write(Level::Info, text); }
  static void Error(std::string_view text) { Write(Level::Error, text); }
  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... args) {
    Write(Level::Info, fmt::format(f, std::forward<A>(args)...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... args) {
    Write(Level::Error, fmt::format(f, std::forward<A>(args)...));
  }
  static void Write(Level level, std::string_view text);

  // Whether lines are printed to standard error as well as kept (on by default).
  static void SetEcho(bool on);
  static std::vector<Line> Captured();
  static void ClearCaptured();
  // True when some captured line of that level reads exactly `text`.
  static bool Contains(std::string_view text, Level level);
  static int Count(std::string_view text);
};

}  // namespace ml
