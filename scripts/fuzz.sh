#!/usr/bin/env bash
# Runs the save-file reader's fuzzer for SECONDS seconds (default 60), seeded with the save
# fixtures in tests/fixtures/save; builds it in build/fuzz (the fuzz preset) first.
# Exit status: 0 when no input broke it; 1 on a crash, leak or failed check, with the input kept
# in build/fuzz/artifacts/; 77 when clang or its fuzzing runtime is not installed.
# Usage: scripts/fuzz.sh [SECONDS]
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
cmake --build "$build" --target nrbf_reader_fuzzer

corpus=$build/corpus/nrbf_reader
artifacts=$build/artifacts
mkdir -p "$corpus" "$artifacts"
cp tests/fixtures/save/*.dat "$corpus/"
echo "fuzz: reading for ${seconds}s from $(ls "$corpus" | wc -l) inputs"
"$build/fuzz/nrbf_reader_fuzzer" "$corpus" -max_total_time="$seconds" -timeout=10 \
  -malloc_limit_mb=64 -rss_limit_mb=2048 -artifact_prefix="$artifacts/" -print_final_stats=1
