#!/usr/bin/env bash
# Runs every benchmark program of the release build.
set -euo pipefail
status=0
for b in build/release/bench/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 || status=1
done
exit $status
