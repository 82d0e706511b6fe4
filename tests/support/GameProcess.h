#pragma once
// Runs the game binary offscreen on a data folder of the test's own, as its own process, and
// gives back its exit status and what it wrote to stderr. For the tests that build
// ML_GAME_BINARY in (tests/e2e).

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/AtomicFile.h"

#ifndef ML_GAME_BINARY
#error "GameProcess.h needs ML_GAME_BINARY, the game binary's path"
#endif

namespace mltest {

struct Ran {
  int status = -1;  // the exit status; -1 when it did not exit (a signal)
  std::string err;
};

// `args` follow --offscreen --data-dir DATA; `prefix` goes before the binary (env VAR=..., or a
// setpriv command line that starts it as another user). stderr is kept beside the data folder.
inline Ran RunGame(const std::filesystem::path& data, const std::string& args,
                   const std::string& prefix = "") {
  const std::filesystem::path err = data.parent_path() / "stderr";
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 120 " +
                          prefix + std::string(ML_GAME_BINARY) + " --offscreen --data-dir '" +
                          data.string() + "' " + args + " 2>'" + err.string() + "' >/dev/null";
  Ran r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::string error;
  ml::ReadWholeFile(err, r.err, error);
  return r;
}

}  // namespace mltest
