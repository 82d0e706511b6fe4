#pragma once
// Replay files: a player's input, one command a line, so that any bug can be played again.
//
//   size 540 960     # window size; must come first when present
//   step 16.667      # frame duration in milliseconds from here on (default 1000/60)
//   down 270 700     # one frame: the primary pointer goes down here (window pixels, y down)
//   move 280 690     # one frame: it moves here
//   up               # one frame: it is released where it is
//   key escape       # one frame: this key goes down
//   wait 30          # 30 frames with no new input (a held pointer stays held)

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace ml {

// One command: a frame of input, or `count` frames without (a `wait` is one entry, however long).
struct ReplayFrame {
  std::vector<InputEvent> events;  // empty for frames with no new input
  float stepMs = 1000.0f / 60.0f;
  std::int64_t count = 1;  // frames this entry stands for
};

// The most frames a replay may ask for: a day of play at 60 frames a second, far past any bug
// report, so that a bad file cannot keep the game stepping for ever.
inline constexpr std::int64_t kMaxReplayFrames = 24LL * 60 * 60 * 60;

struct Replay {
  std::optional<Size> size;
  std::vector<ReplayFrame> frames;  // in order; waits merged into one entry each
  std::int64_t frameCount = 0;      // the frames of all entries together
};

// Walks a replay frame by frame.
class ReplayCursor {
 public:
  explicit ReplayCursor(const Replay& replay) : replay_(replay) {}
  bool done() const { return entry_ >= replay_.frames.size(); }
  // The next frame's input and step; call only when not done.
  const ReplayFrame& Next();

 private:
  const Replay& replay_;
  std::size_t entry_ = 0;
  std::int64_t used_ = 0;  // frames of the current entry already played
};

// Parses a replay; on failure returns nothing and sets `error` to "FILE:LINE: problem".
std::optional<Replay> ParseReplay(const std::string& text, const std::string& fileName,
                                  std::string& error);
std::optional<Replay> LoadReplay(const std::string& path, std::string& error);

// Writes the input of each frame as a replay, merging runs of empty frames into `wait`.
class ReplayRecorder {
 public:
  explicit ReplayRecorder(Size size) : size_(size) {}
  void Frame(const std::vector<InputEvent>& events, float stepMs);
  std::string Text() const;

 private:
  Size size_;
  std::string body_;
  int waiting_ = 0;
  float lastStep_ = 1000.0f / 60.0f;
};

}  // namespace ml
