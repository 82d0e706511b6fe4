// Saving and loading a mid-game record (135 coins, 3 claimed days, levels 1 to 23, a few decor
// items), in memory and through the save file, next to .NET's BinaryFormatter doing the same
// under Mono (timed by tools/nrbf-peer in the same run). The goal: our in-memory save and load
// each at least 20 times faster than BinaryFormatter's.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "persistence/MidGameRecord.h"
#include "persistence/SaveCodec.h"
#include "persistence/SaveFile.h"

namespace {

using persistence::SaveCodec;
using persistence::SaveData;
using persistence::SaveFile;

using savetest::MidGame;

// The static is initialised by the first call, so the file benchmarks all share one path in one
// new folder. mkdtemp writes the folder's final name over the six X's in dir itself, which is why
// dir is a modifiable string. If no folder can be made, the path falls back to the working
// directory.
std::filesystem::path BenchFile() {
  static const std::filesystem::path file = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "ml-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) return std::filesystem::path("MyGameSaveData.dat");
    return std::filesystem::path(dir) / "MyGameSaveData.dat";
  }();
  return file;
}

void BM_SaveToMemory(benchmark::State& state) {
  const SaveData data = MidGame();
  for (auto _ : state) {
    auto bytes = SaveCodec::Encode(data);
    // Counts as a use of the result, so the compiler cannot drop the encoding being timed.
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_SaveToMemory);

void BM_LoadFromMemory(benchmark::State& state) {
  // Encoded once before the loop, so only decoding is timed.
  const auto bytes = SaveCodec::Encode(MidGame()).value();
  for (auto _ : state) {
    auto data = SaveCodec::Decode(bytes);
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_LoadFromMemory);

// Crash-safe: temporary file, flush to disk, rename, flush the folder.
void BM_SaveToFile(benchmark::State& state) {
  const SaveData data = MidGame();
  for (auto _ : state) {
    if (!SaveFile::Write(BenchFile(), data).ok)
      state.SkipWithError("the save could not be written");
  }
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMicrosecond);

void BM_LoadFromFile(benchmark::State& state) {
  // Writes its own input, so this benchmark also works when a filter leaves BM_SaveToFile out.
  SaveFile::Write(BenchFile(), MidGame());
  for (auto _ : state) {
    auto read = SaveFile::Read(BenchFile());
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMicrosecond);

// BinaryFormatter's time per operation in nanoseconds, from one run of the peer.
std::map<std::string, double> PeerTimes() {
  // An empty map means there are no peer times, and main then reports ours only.
  std::map<std::string, double> times;
  const std::string mono = ML_MONO_EXE;
  const std::string peer = ML_NRBF_PEER_EXE;
  if (mono.empty() || peer.empty() || !std::filesystem::exists(peer)) return times;
  // The single quotes keep a path with spaces as one shell word.
  const std::string command = fmt::format("'{}' '{}' bench 20000", mono, peer);
  // pclose as the deleter closes the pipe and waits for the peer on every way out, so the peer is
  // no longer running when our benchmarks start.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return times;
  // 64 bytes hold the 63 characters the scan accepts plus the terminating zero.
  char name[64] = {};
  double ns = 0;
  while (std::fscanf(pipe.get(), "%63s %lf", name, &ns) == 2) times[name] = ns;
  return times;
}

// Keeps every run's time per iteration, to put ours and BinaryFormatter's side by side.
class Recorder : public benchmark::ConsoleReporter {
 public:
  // Stores each time under the benchmark's full name, the key main looks up. The adjusted time is
  // per iteration in the run's own unit, so 12.5 in microseconds is stored as 12500.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations > 0)
        nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime() * Scale(run.time_unit);
    }
    // The base class still prints the usual console table.
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanoseconds;

 private:
  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e9;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kMicrosecond:
        return 1e3;
      default:
        return 1.0;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto peer = PeerTimes();
  // Our benchmark's name, then the label the peer prints for the same work.
  const std::pair<const char*, const char*> pairs[] = {{"BM_SaveToMemory", "save_memory_ns"},
                                                       {"BM_LoadFromMemory", "load_memory_ns"},
                                                       {"BM_SaveToFile", "save_file_ns"},
                                                       {"BM_LoadFromFile", "load_file_ns"}};
  for (const auto& [ours, theirs] : pairs) {
    const auto found = peer.find(theirs);
    if (found == peer.end()) continue;
    const double ns = found->second;
    // substr(3) drops "BM_", so BM_SaveToFile is listed as BinaryFormatter/SaveToFile.
    benchmark::RegisterBenchmark(
        fmt::format("BinaryFormatter/{}", std::string(ours).substr(3)).c_str(),
        [ns](benchmark::State& state) {
          // Nothing is run here: the single iteration reports the peer's measured time, converted
          // to seconds. 250000 ns becomes 0.00025 s and is shown as 250 us.
          for (auto _ : state) state.SetIterationTime(ns * 1e-9);
        })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(ns > 1e5 ? benchmark::kMicrosecond : benchmark::kNanosecond);
  }
  if (peer.empty())
    std::printf("BinaryFormatter peer not available (mono-mcs, mono-runtime): ours only\n");

  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  for (const auto& [ours, theirs] : pairs) {
    const auto mine = recorder.nanoseconds.find(ours);
    const auto other = peer.find(theirs);
    // A filter can leave ours out and the peer may lack a label; the last test keeps the ratio
    // from dividing by zero.
    if (mine == recorder.nanoseconds.end() || other == peer.end() || mine->second <= 0) continue;
    // The ratio is theirs over ours: 2000 ns against 40000 ns prints 20.0x, and above 1 ours is
    // faster.
    std::printf("%-18s ours %10.0f ns   BinaryFormatter %10.0f ns   %5.1fx\n", ours + 3,
                mine->second, other->second, other->second / mine->second);
  }
  benchmark::Shutdown();
  return 0;
}
