// levelcheck: proves every level is fair by playing it through the game's input path.
//
//   levelcheck                 every assets/levels/NNN.svg
//   levelcheck FILE.svg ...    the files given
//
// One line per level and a summary; the exit status is 1 when any level fails, 2 on a
// usage error. It plays in a throwaway data folder, so the player's progress is untouched.

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "levelcheck/LevelCheck.h"
#include "levels/LevelFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::puts("usage: levelcheck [FILE.svg ...]   (default: every assets/levels/NNN.svg)");
      return 0;
    }
    if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "levelcheck: unknown flag %s\n", a.c_str());
      return 2;
    }
    files.emplace_back(a);
  }
  if (files.empty())
    for (int n : levels::ListLevelNumbers(ml::Paths::Asset("levels")))
      files.push_back(levels::LevelFilePath(n));
  if (files.empty()) {
    std::fprintf(stderr, "levelcheck: no level files in %s\n",
                 ml::Paths::Asset("levels").string().c_str());
    return 2;
  }

  // The game's own lines (wins, vibrations) are not the report.
  ml::Log::SetEcho(false);
  std::error_code ec;
  fs::path data = fs::temp_directory_path() / fmt::format("levelcheck-{}", ::getpid());
  fs::create_directories(data, ec);
  ml::Paths::SetDataDir(data);

  int passed = 0, failed = 0;
  for (const fs::path& f : files) {
    levelcheck::Result r = levelcheck::CheckLevel(f);
    std::printf("%s\n", r.line.c_str());
    std::fflush(stdout);
    (r.ok ? passed : failed)++;
  }
  fs::remove_all(data, ec);
  std::printf("levelcheck: %zu levels, %d passed, %d failed\n", files.size(), passed, failed);
  return failed > 0 ? 1 : 0;
}
