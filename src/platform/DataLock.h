#pragma once
// One game at a time on a data folder. The running game holds an advisory lock on
// FOLDER/missing-line.lock for its whole run; a second game started on the same folder finds it
// taken, says so, and writes nothing there (it would otherwise overwrite the first one's
// progress with its own older record). A lock that cannot be taken at all (a folder, a link or
// an unreadable file planted at its name) is treated the same way: without it this game cannot
// know it is alone, so it plays but writes nothing there either. The lock goes with the process,
// so a crash never leaves it stale. A process that never asks for the lock (a test, a tool)
// writes as before.

#include <filesystem>
#include <string>

namespace ml {

class DataLock {
 public:
  enum class State {
    NotTaken,        // not asked for, or a file system without locks: writes as before
    Held,            // this process's
    TakenByAnother,  // another game runs on the folder: no writes there
    Unavailable,     // the lock file cannot be opened or locked: no writes there
  };

  // Takes the lock on `folder` for the rest of the run. TakenByAnother or Unavailable: from
  // then on WritesAllowed refuses every file in that folder. `error` says why for Unavailable,
  // and for a file system that has no locks at all (NotTaken: the game writes as before).
  static State Acquire(const std::filesystem::path& folder, std::string& error);
  // Whether this process may write `path`: false only inside a folder it could not lock, with
  // `why` saying so.
  static bool WritesAllowed(const std::filesystem::path& path, std::string& why);
  // Whether another process holds the lock on `folder` now (for tools that write saves).
  static bool HeldByAnother(const std::filesystem::path& folder);
  // Drops this process's lock or refusal (tests).
  static void Release();

  static constexpr const char* kFileName = "missing-line.lock";
};

}  // namespace ml
