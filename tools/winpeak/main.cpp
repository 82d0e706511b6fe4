// winpeak: how loud a level's win gets. Plays each level offscreen at the pace of real time
// while SDL's disk sound driver writes the mixed sound to a file (16-bit stereo at 44.1 kHz),
// then reports the peaks: of the music alone before the stroke lifts, and of the win moment
// from then on (the bell, the tick, the coins, the music under them), in dBFS, with the
// number of samples that reached full scale (clipped).
//
//   winpeak [--levels 1,5,10] [--keep DIR]
//
// --keep leaves the recordings (level-N.raw) in DIR. Exit status 0 when every level won and
// nothing clipped, 1 otherwise, 2 on a usage error.

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gameplay/DetectShapes.h"
#include "levelfile/LevelFile.h"
#include "platform/Backend.h"
#include "platform/Boot.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Prefs.h"
#include "rules/LevelNumbers.h"
#include "screens/GameScenes.h"
#include "screens/LevelPlayer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100, kChannels = 2;
constexpr const char* kUsage = "usage: winpeak [--levels N[,N...]] [--keep DIR]\n";

struct Peaks {
  int before = 0, after = 0;  // largest sample magnitude, of 32768
  long clipped = 0;           // samples at full scale after the lift
};

double Dbfs(int peak) {
  return peak > 0 ? 20.0 * std::log10(static_cast<double>(peak) / 32768.0) : -120.0;
}

// The recording split at `liftSeconds` after it began.
bool Measure(const fs::path& raw, double liftSeconds, Peaks& out, std::string& error) {
  std::ifstream in(raw, std::ios::binary);
  if (!in) {
    error = "no recording at " + raw.string() + " (is SDL's disk driver there?)";
    return false;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t samples = bytes.size() / 2;
  if (samples == 0) {
    error = "the recording " + raw.string() + " is empty";
    return false;
  }
  // The sound thread may run a buffer or two ahead of the frames: the music alone ends a
  // little before the lift.
  const double musicEnd = std::max(0.0, liftSeconds - 0.25);
  const size_t lift = std::min(samples, static_cast<size_t>(musicEnd * kRate) * kChannels);
  for (size_t i = 0; i < samples; ++i) {
    int16_t s = 0;
    std::memcpy(&s, bytes.data() + 2 * i, 2);
    const int m = s == -32768 ? 32768 : std::abs(static_cast<int>(s));
    if (i < lift) {
      out.before = std::max(out.before, m);
    } else {
      out.after = std::max(out.after, m);
      if (m >= 32767) ++out.clipped;
    }
  }
  return true;
}

bool PlayLevel(int level, const fs::path& raw, double& liftSeconds, bool& won, std::string& error) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  ml::BackendOptions bo;
  bo.size = {540, 960};
  auto backend = ml::CreateOffscreenBackend(bo, error);
  if (!backend) return false;
  {
    ml::Engine engine;
    const Clock::time_point start = Clock::now();  // the sound device opens in the boot
    ml::Boot(engine, {.backend = backend.get(), .scenes = scenes::RegisterGameScenes});
    engine.LoadSceneNow(rules::LevelBuildIndex(level));
    long frame = 0;
    // One frame each sixtieth of a second, so the sounds fall where a player hears them.
    scenes::LevelPlayer player(engine, [&] {
      std::this_thread::sleep_until(start + std::chrono::microseconds(++frame * 1000000 / 60));
    });
    player.Wait(1.0f);
    auto file = levels::LoadLevelFile(levels::LevelFilePath(level), error);
    if (!file) return false;
    player.Stroke(file->solution);
    liftSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    ml::GameObject* obj = engine.Find("DetectShapes");
    auto* shapes = obj ? obj->GetComponent<gameplay::DetectShapes>() : nullptr;
    won = shapes && shapes->IsChange;
    player.Wait(3.0f);
  }  // the engine closes the sound device, which finishes the file
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> levelList{1, 5, 10};
  std::optional<fs::path> keep;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (i + 1 >= argc) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    std::string v = argv[++i];
    if (a == "--keep") {
      keep = v;
    } else if (a == "--levels") {
      levelList.clear();
      size_t at = 0;
      while (at <= v.size()) {
        size_t end = std::min(v.find(',', at), v.size());
        int n = 0;
        auto [p, ec] = std::from_chars(v.data() + at, v.data() + end, n);
        if (ec != std::errc() || p != v.data() + end || !rules::IsLevel(n)) {
          std::fprintf(stderr, "winpeak: --levels needs level numbers from 1 to 100, e.g. 1,5\n");
          return 2;
        }
        levelList.push_back(n);
        at = end + 1;
      }
    } else {
      std::fprintf(stderr, "winpeak: unknown flag %s\n%s", a.c_str(), kUsage);
      return 2;
    }
  }

  std::error_code ec;
  const fs::path work =
      keep ? *keep : fs::temp_directory_path() / ("winpeak-" + std::to_string(::getpid()));
  fs::create_directories(work, ec);
  ml::Log::SetEcho(false);
  int status = 0;
  for (int level : levelList) {
    // A new player's first win of the level: a fresh data folder each time.
    const fs::path data = work / ("data-" + std::to_string(level));
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    ml::Paths::SetDataDir(data);
    ml::Prefs::Reload();
    const fs::path raw = work / ("level-" + std::to_string(level) + ".raw");
    fs::remove(raw, ec);
    std::string error;
    double lift = 0.0;
    bool won = false;
    Peaks p;
    if (!PlayLevel(level, raw, lift, won, error) || !Measure(raw, lift, p, error)) {
      std::fprintf(stderr, "winpeak: level %d: %s\n", level, error.c_str());
      status = 1;
      continue;
    }
    std::printf("level %d: %s; music alone %.1f dBFS, win moment %.1f dBFS, %ld clipped samples\n",
                level, won ? "won" : "NOT WON", Dbfs(p.before), Dbfs(p.after), p.clipped);
    if (!won || p.clipped > 0) status = 1;
    fs::remove_all(data, ec);
  }
  ml::Paths::ClearDataDirOverride();
  if (!keep) fs::remove_all(work, ec);
  return status;
}
