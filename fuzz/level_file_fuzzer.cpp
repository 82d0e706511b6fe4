// libFuzzer target for the level file reader: any text must be read or refused with a line,
// without a crash, an overread, a stack overflow or an unbounded allocation; what reads must
// have the layers and numbers the level scene relies on.

#include "levelfile/LevelFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto level = levels::ParseLevelFile(text, "assets/levels/001.svg", error);
  if (!level) {
    if (error.empty()) {
      std::fprintf(stderr, "a refused level says nothing\n");
      std::abort();
    }
    return 0;
  }
  if (level->solution.empty() || level->totalLineLength < 1 || level->pointsToCollect < 0 ||
      static_cast<std::size_t>(level->pointsToCollect) > level->checkpoints.size()) {
    std::fprintf(stderr, "a level that reads breaks the level rules\n");
    std::abort();
  }
  return 0;
}
