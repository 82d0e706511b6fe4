// libFuzzer target for the replay parser: any text must parse or be refused with "FILE:LINE:",
// without a crash or an unbounded allocation, and a parsed replay stays within its frame bound.

#include "platform/Replay.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto replay = ml::ParseReplay(text, "fuzz.replay", error);
  if (!replay) {
    if (error.rfind("fuzz.replay:", 0) != 0) {
      std::fprintf(stderr, "a refused replay does not name its file and line: %s\n", error.c_str());
      std::abort();
    }
    return 0;
  }
  std::int64_t frames = 0;
  for (const auto& f : replay->frames) frames += f.count;
  if (frames != replay->frameCount || frames > ml::kMaxReplayFrames) {
    std::fprintf(stderr, "a replay's frames do not add up or pass the bound\n");
    std::abort();
  }
  return 0;
}
