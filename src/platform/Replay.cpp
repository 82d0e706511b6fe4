/*
 * Turns replay text into frames of input, and live input back into replay text. ParseReplay
 * carries the current step and the last pointer position from line to line and stops at the first
 * bad one. ReplayCursor then hands out the parsed entries, repeating each as often as its count
 * says. ReplayRecorder goes the other way: Frame appends commands as play goes on, and Text puts
 * the window size before them and any unfinished wait after them.
 */
#include "platform/Replay.h"
#include "platform/FromChars.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <sstream>
#include <utility>

#include "platform/AtomicFile.h"

namespace ml {
namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  // Without a '#' find returns npos and substr keeps the whole line. A line with only a comment
  // yields no words, which the parser skips.
  std::istringstream in(line.substr(0, line.find('#')));
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The whole word must be used up, so "12px" fails, and infinities and NaN are refused even where
// they parse.
bool ToFloat(const std::string& s, float& out) {
  auto [p, ec] = FromChars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool ToInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::optional<Replay> ParseReplay(const std::string& text, const std::string& fileName,
                                  std::string& error) {
  Replay r;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  float step = 1000.0f / 60.0f;
  float lastX = 0.0f, lastY = 0.0f;
  bool any = false;
  auto fail = [&](const std::string& why) {
    error = fmt::format("{}:{}: {}", fileName, lineNo, why);
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    const std::string& cmd = w[0];
    auto frame = [&](std::vector<InputEvent> events, std::int64_t count = 1) {
      // "wait 0" is accepted but adds no entry. An entry with count 0 would still be played once
      // by ReplayCursor::Next.
      if (count <= 0) return true;
      // The limit is on frames, not entries: after "wait 5184000" even a single "down" is one too
      // many.
      if (count > kMaxReplayFrames - r.frameCount) return false;
      r.frames.push_back({std::move(events), step, count});
      r.frameCount += count;
      return true;
    };
    const auto tooLong = [&] {
      return fail(
          fmt::format("the replay asks for more than {} frames (a day at 60 frames a second)",
                      kMaxReplayFrames));
    };
    if (cmd == "size") {
      int sw = 0, sh = 0;
      if (any) return fail("'size' must come before every other command");
      if (w.size() != 3 || !ToInt(w[1], sw) || !ToInt(w[2], sh) || sw <= 0 || sh <= 0 ||
          sw > 16384 || sh > 16384)
        return fail("'size' needs a width and a height in pixels, e.g. 'size 540 960'");
      r.size = Size{sw, sh};
    } else if (cmd == "step") {
      if (w.size() != 2 || !ToFloat(w[1], step) || step <= 0.0f || step > 10000.0f)
        return fail("'step' needs a frame duration in milliseconds, e.g. 'step 16.667'");
    } else if (cmd == "down" || cmd == "move") {
      float x = 0, y = 0;
      if (w.size() != 3 || !ToFloat(w[1], x) || !ToFloat(w[2], y))
        return fail(
            fmt::format("'{}' needs x and y in window pixels, e.g. '{} 270 700'", cmd, cmd));
      InputEvent e;
      e.type = cmd == "down" ? InputEvent::Type::PointerDown : InputEvent::Type::PointerMove;
      e.x = lastX = x;
      e.y = lastY = y;
      if (!frame({e})) return tooLong();
    } else if (cmd == "up") {
      if (w.size() != 1) return fail("'up' takes no arguments");
      InputEvent e;
      e.type = InputEvent::Type::PointerUp;
      // The command has no position of its own, so the release happens at the last "down" or
      // "move", or at 0, 0 if there was none.
      e.x = lastX;
      e.y = lastY;
      if (!frame({e})) return tooLong();
    } else if (cmd == "key") {
      if (w.size() != 2) return fail("'key' needs a key name, e.g. 'key escape'");
      InputEvent e;
      e.type = InputEvent::Type::KeyDown;
      e.key = KeyFromName(w[1]);
      if (e.key == Key::Unknown) return fail(fmt::format("unknown key '{}'", w[1]));
      if (!frame({e})) return tooLong();
    } else if (cmd == "wait") {
      int n = 0;
      if (w.size() != 2 || !ToInt(w[1], n) || n < 0 || n > kMaxReplayFrames)
        return fail(fmt::format("'wait' needs a number of frames from 0 to {}, e.g. 'wait 30'",
                                kMaxReplayFrames));
      if (!frame({}, n)) return tooLong();
    } else {
      return fail(fmt::format("unknown command '{}'", cmd));
    }
    // "size" gets here too, so a second "size" is refused. Blank and comment lines do not, so they
    // may stand before it.
    any = true;
  }
  return r;
}

// Moves on before returning, so done() turns true as soon as the last frame is handed out. With a
// count of 3, two calls raise used_ to 1 and 2, and the third resets it and steps to the next
// entry. The reference points into the replay, which must outlive the cursor.
const ReplayFrame& ReplayCursor::Next() {
  const ReplayFrame& f = replay_.frames[entry_];
  if (++used_ >= f.count) {
    used_ = 0;
    ++entry_;
  }
  return f;
}

std::optional<Replay> LoadReplay(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, text, error)) return std::nullopt;
  return ParseReplay(text, path, error);
}

void ReplayRecorder::Frame(const std::vector<InputEvent>& events, float stepMs) {
  std::string lines;
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        // The format has a single pointer and no button names, so other pointers and buttons are
        // left out.
        if (e.pointerId == 0 && e.button == PointerButton::Primary)
          lines += fmt::format("down {:.1f} {:.1f}\n", e.x, e.y);
        break;
      case InputEvent::Type::PointerMove:
        if (e.pointerId == 0) lines += fmt::format("move {:.1f} {:.1f}\n", e.x, e.y);
        break;
      case InputEvent::Type::PointerUp:
      // A cancelled press is written as a release, as the format has no command for it.
      case InputEvent::Type::PointerCancel:
        if (e.pointerId == 0 && e.button == PointerButton::Primary) lines += "up\n";
        break;
      case InputEvent::Type::KeyDown:
        if (e.key != Key::Unknown) lines += fmt::format("key {}\n", KeyName(e.key));
        break;
      default:
        break;
    }
  }
  // Idle frames counted so far ran at the old step, so their "wait" must be written before the new
  // "step". Thirty idle frames at 16.667 ms and then one at 33.333 give "wait 30", "step 33.333"
  // and a new count of 1. lastStep_ changes only when a step is written, so slow drift still adds
  // up to a new one.
  if (std::fabs(stepMs - lastStep_) > 0.01f) {
    if (waiting_) body_ += fmt::format("wait {}\n", std::exchange(waiting_, 0));
    body_ += fmt::format("step {:.3f}\n", stepMs);
    lastStep_ = stepMs;
  }
  if (lines.empty()) {
    ++waiting_;
    return;
  }
  if (waiting_) body_ += fmt::format("wait {}\n", std::exchange(waiting_, 0));
  body_ += lines;
}

// Writes the pending wait without clearing it, so the text can be taken in mid-recording and
// recording can go on.
std::string ReplayRecorder::Text() const {
  std::string out = fmt::format("# Missing Line replay\nsize {} {}\n", size_.w, size_.h);
  out += body_;
  if (waiting_) out += fmt::format("wait {}\n", waiting_);
  return out;
}

}  // namespace ml
