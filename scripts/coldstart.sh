#!/usr/bin/env bash
# Cold start of the game to its first presented frame in a window under Xvfb, side by side
# with a bare SDL2 program that opens the same window and presents one frame; then the peak
# memory of both. Needs hyperfine and xvfb (Debian packages) and `make bench` built first.
set -euo pipefail
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1024x1280x24" "$0" "$@"
fi
rel=build/release
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
game="$rel/missing-line --data-dir $data --frames 1"
bare="$rel/bench/bare_window"
hyperfine -N --warmup 3 --runs 20 "$bare" "$game"
for cmd in "$bare" "$game"; do
  # shellcheck disable=SC2086
  kb=$(/usr/bin/time -v $cmd 2>&1 >/dev/null | awk -F: '/Maximum resident/ {gsub(/ /,"",$2); print $2}')
  echo "peak memory: ${kb} kB  ($cmd)"
done
