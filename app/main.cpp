// missing-line: the game. Parses the command line, picks the window or offscreen backend,
// boots build index 0 (or --scene N) and runs frames until the player quits.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/Backend.h"
#include "platform/Boot.h"
#include "platform/Clock.h"
#include "platform/DataLock.h"
#include "platform/Engine.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Replay.h"
#include "platform/audio/AudioSystem.h"
#include "platform/capture/ScreenCapture.h"
#include "screens/Autoplay.h"
#include "screens/GameScenes.h"
#include "screens/gallery/Gallery.h"
#include "shell/ShowFps.h"

// At the end of the frame loop the process ends without taking the game apart. Not under
// the sanitizers, whose leak check runs when the game has been taken apart in order, and not
// where the page or the system owns the process.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ML_END_AT_ONCE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define ML_END_AT_ONCE 0
#endif
#endif
#ifndef ML_END_AT_ONCE
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
#define ML_END_AT_ONCE 0
#else
#define ML_END_AT_ONCE 1
#endif
#endif

namespace {

constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: missing-line [--data-dir DIR] [--offscreen] [--size WxH] [--scene N|gallery]\n"
    "                    [--frames N] [--replay FILE] [--record FILE] [--screenshot FILE]\n"
    "                    [--autoplay] [--levels A-B] [--rounds N] [--miss-first]\n"
    "                    [--date YYYY-MM-DDTHH:MM] [--show-fps]\n";

struct Options {
  std::optional<std::string> dataDir;
  bool offscreen = false;
  std::optional<ml::Size> size;
  int scene = 0;
  bool gallery = false;  // --scene gallery: the control gallery, outside the scene table
  long long frames = 0;  // 0: run until quit
  std::optional<std::string> replay, record, screenshot;
  bool autoplay = false;
  std::optional<std::string> levels;
  std::optional<ml::LocalDateTime> date;  // the local clock's start, for support and QA
  int rounds = 1;
  bool missFirst = false;
  bool showFps = false;  // the frame-rate label over every scene
};

bool ParseInt(std::string_view s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Returns an error message, or nothing when the flags are good.
std::optional<std::string> Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--offscreen") {
      o.offscreen = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return "--data-dir needs a folder";
      o.dataDir = v;
    } else if (a == "--size") {
      long long w = 0, h = 0;
      size_t x = std::string::npos;
      if (!value(v) || (x = v.find('x')) == std::string::npos ||
          !ParseInt(std::string_view(v).substr(0, x), w) ||
          !ParseInt(std::string_view(v).substr(x + 1), h) || w < 16 || h < 16 || w > 16384 ||
          h > 16384)
        return "--size needs WIDTHxHEIGHT in pixels, e.g. --size 540x960";
      o.size = ml::Size{static_cast<int>(w), static_cast<int>(h)};
    } else if (a == "--scene") {
      long long n = 0;
      if (value(v) && v == "gallery") {
        o.gallery = true;
        continue;
      }
      if (v.empty() || !ParseInt(v, n) || n < 0 || n > 100000)
        return "--scene needs a build index or gallery";
      o.scene = static_cast<int>(n);
    } else if (a == "--frames") {
      long long n = 0;
      if (!value(v) || !ParseInt(v, n) || n <= 0) return "--frames needs a positive number";
      o.frames = n;
    } else if (a == "--replay") {
      if (!value(v)) return "--replay needs a file";
      o.replay = v;
    } else if (a == "--record") {
      if (!value(v)) return "--record needs a file";
      o.record = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return "--screenshot needs a file";
      o.screenshot = v;
    } else if (a == "--rounds") {
      long long n = 0;
      if (!value(v) || !ParseInt(v, n) || n < 1 || n > 1000)
        return "--rounds needs a number of rounds from 1 to 1000";
      o.rounds = static_cast<int>(n);
    } else if (a == "--show-fps") {
      o.showFps = true;
    } else if (a == "--miss-first") {
      o.missFirst = true;
    } else if (a == "--levels") {
      if (!value(v)) return "--levels needs a range, e.g. --levels 1-10";
      o.levels = v;
    } else if (a == "--date") {
      if (!value(v) || !(o.date = ml::ParseLocalDateTime(v)))
        return "--date needs a local date and time, e.g. --date 2026-12-24T23:59";
    } else if (a == "--help" || a == "-h") {
      return std::string();
    } else {
      return "unknown flag " + std::string(a);
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (auto err = Parse(argc, argv, opt)) {
    if (err->empty()) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    std::fprintf(stderr, "missing-line: %s\n%s", err->c_str(), kUsage);
    return kUsageError;
  }
  if ((opt.levels || opt.rounds != 1 || opt.missFirst) && !opt.autoplay) {
    std::fprintf(
        stderr,
        "missing-line: --levels, --rounds and --miss-first shape --autoplay; add --autoplay\n%s",
        kUsage);
    return kUsageError;
  }
  if (opt.dataDir) ml::Paths::SetDataDir(*opt.dataDir);
  shell::ShowFps::requestedByFlag = opt.showFps;
  // The game's local clock runs on from --date for this run.
  std::optional<ml::StartedClock> clock;
  if (opt.date) ml::ClockService::SetCurrent(&clock.emplace(*opt.date));
  {
    // One game per data folder: a second one would overwrite the first one's progress.
    std::string lockError;
    const std::string data = ml::Paths::PersistentDataPath();
    const auto lock = ml::DataLock::Acquire(data, lockError);
    if (lock == ml::DataLock::State::TakenByAnother) {
      ml::Log::Error(
          "Another Missing Line is running on {}: this one plays but saves nothing there", data);
    } else if (lock == ml::DataLock::State::Unavailable) {
      ml::Log::Error("{}: this game plays but saves nothing there", lockError);
    } else if (lock == ml::DataLock::State::Held) {
      for (const auto& stale : ml::RemoveStaleTemporaryFiles(data))
        ml::Log::Info("Removed {}, left by a game that ended while saving", stale.string());
    } else if (!lockError.empty()) {
      ml::Log::Error("{}: playing on without the lock", lockError);
    }
  }
  if (!std::filesystem::exists(ml::Paths::AssetDir() / "fonts")) {
    std::fprintf(stderr, "missing-line: the assets folder %s is missing\n",
                 ml::Paths::AssetDir().string().c_str());
    return kUsageError;
  }

  std::optional<ml::Replay> replay;
  if (opt.replay) {
    std::string error;
    replay = ml::LoadReplay(*opt.replay, error);
    if (!replay) {
      std::fprintf(stderr, "missing-line: %s\n", error.c_str());
      return kUsageError;
    }
  }

  ml::BackendOptions bo;
  if (replay && replay->size) bo.size = *replay->size;
  if (opt.size) bo.size = *opt.size;
  std::string error;
  std::unique_ptr<ml::Backend> backend =
      opt.offscreen ? ml::CreateOffscreenBackend(bo, error) : ml::CreateWindowBackend(bo, error);
  if (!backend) {
    std::fprintf(stderr, "missing-line: cannot open %s: %s\n",
                 opt.offscreen ? "the offscreen renderer" : "a window", error.c_str());
    return 1;
  }

  ml::Engine engine;
  // A window wider than a phone shows the game in its portrait middle, with bars.
  ml::Boot(engine, {.backend = backend.get(),
                    .playAspect = ml::kPortraitAspect,
                    .scenes = scenes::RegisterGameScenes});
  // The system around the game last: in a browser it opens links in a new tab instead.
  ml::InstallHost(engine);
  if (!opt.gallery && !engine.scenes().Find(opt.scene)) {
    std::fprintf(stderr, "missing-line: there is no scene %d\n", opt.scene);
    return kUsageError;
  }

  if (opt.autoplay) {
    scenes::AutoplayOptions ao;
    ao.levels = opt.levels;
    ao.rounds = opt.rounds;
    ao.missFirst = opt.missFirst;
    ao.present = [&] { backend->Present(); };
    ao.poll = [&] { backend->PollEvents(engine); };
    return scenes::RunAutoplay(engine, ao);
  }

  if (opt.gallery)
    scenes::BuildGallery(engine);
  else
    engine.LoadSceneNow(opt.scene);
  std::optional<ml::ReplayRecorder> recorder;
  if (opt.record) recorder.emplace(backend->device().OutputSize());

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  std::optional<ml::ReplayCursor> cursor;
  if (replay) cursor.emplace(*replay);
  long long frame = 0;
  const float fixedStep = 1.0f / 60.0f;
  bool screenshotFailed = false;
  ml::RunFrameLoop([&]() -> bool {
    if (engine.quitRequested()) return false;
    backend->PollEvents(engine);
    float dt = fixedStep;
    if (cursor) {
      if (cursor->done() && !opt.frames) return false;
      if (!cursor->done()) {
        const ml::ReplayFrame& f = cursor->Next();
        for (const ml::InputEvent& e : f.events) engine.PushEvent(e);
        dt = f.stepMs / 1000.0f;
      }
    }
    if (backend->windowed()) {
      auto now = Clock::now();
      // Real time in a window, but never a huge leap after a stall.
      dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
      last = now;
    }
    if (recorder) recorder->Frame(engine.pendingEvents(), dt * 1000.0f);
    engine.Step(dt);
    ++frame;
    bool lastFrame = (opt.frames && frame >= opt.frames) ||
                     (cursor && !opt.frames && cursor->done()) || engine.quitRequested();
    if (lastFrame && opt.screenshot && !ml::ScreenCapture::SaveScreen(engine, *opt.screenshot))
      screenshotFailed = true;
    backend->Present();
    return !(opt.frames && frame >= opt.frames);
  });
  int status = 0;
  if (screenshotFailed) {
    // SaveScreen has said why; the run did not do what was asked.
    std::fprintf(stderr, "missing-line: the screenshot %s could not be written\n",
                 opt.screenshot->c_str());
    status = 1;
  }
  if (recorder) {
    std::string err;
    if (!ml::WriteFileAtomically(*opt.record, recorder->Text(), err)) {
      ml::Log::Error("Cannot write the replay {}: {}", *opt.record, err);
      status = 1;
    }
  }
#if ML_END_AT_ONCE
  // Saves, preferences and logs are written as they change, so nothing is left to keep:
  // the system takes back the memory, the window and the sound device at once, and nothing
  // waits for a sound device still opening or frees caches one by one.
  std::fflush(nullptr);
  std::_Exit(status);
#else
  // Quitting does not wait for the sound thread: the system closes the sound device.
  if (auto* audio = engine.Get<ml::AudioSystem>()) audio->LeaveOpenAtExit();
  return status;
#endif
}
