#!/usr/bin/env bash
# Runs the fuzzers of the save-file reader, the level file reader and the replay parser (or the
# ones named) for SECONDS seconds each (default 60), each seeded with the real files of its kind
# (tests/fixtures/save, assets/levels, tests/fixtures/replays); builds them in build/fuzz (the
# fuzz preset) first.
# Exit status: 0 when no input broke it; 1 on a crash, leak or failed check, with the input kept
# in build/fuzz/artifacts/; 77 when clang or its fuzzing runtime is not installed.
# Usage: scripts/fuzz.sh [SECONDS [nrbf_reader|level_file|replay ...]]
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
build=build/fuzz

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! command -v clang++ >/dev/null || ! clang++ -fsanitize=fuzzer,address "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  echo "fuzz: clang++ with libFuzzer is not installed (clang, libclang-rt-14-dev); skipping" >&2
  exit 77
fi

if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake --preset fuzz >/dev/null
fi
fuzzers=("${@:2}")
[[ ${#fuzzers[@]} -gt 0 ]] || fuzzers=(nrbf_reader level_file replay)
targets=()
for f in "${fuzzers[@]}"; do targets+=("${f}_fuzzer"); done
cmake --build "$build" --target "${targets[@]}"

artifacts=$build/artifacts
mkdir -p "$artifacts"
for f in "${fuzzers[@]}"; do
  corpus=$build/corpus/$f
  mkdir -p "$corpus"
  # Seeded with the real files of each kind.
  case $f in
    nrbf_reader) cp tests/fixtures/save/*.dat "$corpus/" ;;
    level_file) cp assets/levels/*.svg "$corpus/" ;;
    replay) cp tests/fixtures/replays/*.replay "$corpus/" ;;
    *) echo "fuzz: no fuzzer named $f" >&2; exit 2 ;;
  esac
  echo "fuzz: $f for ${seconds}s from $(ls "$corpus" | wc -l) inputs"
  "$build/fuzz/${f}_fuzzer" "$corpus" -max_total_time="$seconds" -timeout=10 \
    -malloc_limit_mb=256 -rss_limit_mb=2048 -artifact_prefix="$artifacts/$f-" -print_final_stats=1
done
