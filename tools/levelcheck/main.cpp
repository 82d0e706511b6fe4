// levelcheck: proves every level is fair by playing it through the game's input path.
//
//   levelcheck                 every assets/levels/NNN.svg
//   levelcheck --levels A-B    levels A to B (a chapter: --levels 11-20)
//   levelcheck FILE.svg ...    the files given
//
// One line per level (a failed level's problems follow it, one a line) and a summary; the
// exit status is 1 when any level fails, 2 on a usage error. It plays in a throwaway data folder,
// so the player's progress is untouched.

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "levelcheck/LevelCheck.h"
#include "levelfile/LevelFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  int first = 0, last = 0;  // --levels
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::puts(
          "usage: levelcheck [--levels A-B] [FILE.svg ...]   (default: every "
          "assets/levels/NNN.svg)");
      return 0;
    }
    if (a == "--levels") {
      // Nothing may follow the range: "11-20,25" would otherwise check 11 to 20 and say nothing
      // of 25.
      int used = 0;
      if (i + 1 >= argc || std::sscanf(argv[i + 1], "%d-%d%n", &first, &last, &used) != 2 ||
          argv[i + 1][used] != '\0' || first < 1 || last < first) {
        std::fprintf(stderr, "levelcheck: --levels needs a range such as 11-20\n");
        return 2;
      }
      ++i;
      continue;
    }
    if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "levelcheck: unknown flag %s\n", a.c_str());
      return 2;
    }
    files.emplace_back(a);
  }
  if (files.empty())
    for (int n : levels::ListLevelNumbers(ml::Paths::Asset("levels")))
      if (first == 0 || (n >= first && n <= last)) files.push_back(levels::LevelFilePath(n));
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
    if (r.ok) {
      std::printf("%s\n", r.line.c_str());
    } else {
      std::printf("%s: FAILED (%zu problems)\n", f.filename().string().c_str(), r.problems.size());
      for (const auto& p : r.problems)
        std::printf("  %s: %s\n", f.filename().string().c_str(), p.c_str());
    }
    std::fflush(stdout);
    (r.ok ? passed : failed)++;
  }
  fs::remove_all(data, ec);
  std::printf("levelcheck: %zu levels, %d passed, %d failed\n", files.size(), passed, failed);
  return failed > 0 ? 1 : 0;
}
