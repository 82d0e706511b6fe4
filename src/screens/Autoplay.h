#pragma once
// --autoplay: plays the game through the real input path, as a player would, and prints one
// line per level and a summary. Returns the process exit status (non-zero on a loss).

#include <functional>
#include <optional>
#include <string>

namespace ml {
class Engine;
}

namespace scenes {

struct AutoplayOptions {
  std::optional<std::string> levels;  // "A-B"
  std::function<void()> present;      // shows each frame when a window is open
  std::function<void()> poll;         // keeps a window responsive
  int rounds = 1;                     // plays the range this many times (a soak run)
  bool missFirst = false;             // a tap and a scribble that lose before each solution
};

int RunAutoplay(ml::Engine& engine, const AutoplayOptions& options);

}  // namespace scenes
