#pragma once
// One game at a time on a data folder. The running game holds an advisory lock on
// FOLDER/missing-line.lock for its whole run; a second game started on the same folder finds it
// taken, says so, and writes nothing there (it would otherwise overwrite the first one's
// progress with its own older record). The lock goes with the process, so a crash never leaves
// it stale. A process that never asks for the lock (a test, a tool) writes as before.

#include <filesystem>
#include <string>

namespace ml {

class DataLock {
 public:
  enum class State { NotTaken, Held, TakenByAnother };

  // Takes the lock on `folder` for the rest of the run. TakenByAnother when another process
  // holds it: from then on WritesAllowed refuses every file in that folder. `error` says why
  // when the lock file cannot be opened at all (then the game goes on as if unlocked).
  static State Acquire(const std::filesystem::path& folder, std::string& error);
  // Whether this process may write `path`: false only inside a folder another process holds.
  static bool WritesAllowed(const std::filesystem::path& path);
  // Whether another process holds the lock on `folder` now (for tools that write saves).
  static bool HeldByAnother(const std::filesystem::path& folder);
  // Drops this process's lock or refusal (tests).
  static void Release();

  static constexpr const char* kFileName = "missing-line.lock";
};

}  // namespace ml
