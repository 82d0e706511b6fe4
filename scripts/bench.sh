#!/usr/bin/env bash
# The benchmark report: runs every Google Benchmark program of the release build, then
# measures the game side by side with a bare SDL2 program in the same run:
#   - peak memory of an autoplay at 1080x1920 offscreen, 1 level and 10 levels;
#   - CPU while a level sits still in a window, against a bare loop presenting every frame;
#   - cold start to the first frame of level 1 in a window, then quit, against a bare program
#     that opens the same window and presents once; the runs interleaved.
# The windows open under Xvfb with SDL's OpenGL renderer on software GL and no sound device.
# Prints one table (figure, game, peer, goal, holds) and writes it to build/release/bench-report.md.
#
# Usage: scripts/bench.sh [--goals-only] [--report FILE]
#   --goals-only   skip the Google Benchmark programs (their goal rows then read "not run")
#   BENCH_COLD_RUNS (default 15) and BENCH_IDLE_ROUNDS (default 3) set the number of runs.
# Needs `make bench` built first (or: cmake --preset release -DML_BUILD_BENCH=ON), xvfb-run
# and /usr/bin/time (Debian packages xvfb, xauth, time).
set -euo pipefail
export LC_ALL=C

goals_only=0
report=build/release/bench-report.md
while [[ $# -gt 0 ]]; do
  case "$1" in
    --goals-only) goals_only=1 ;;
    --report) report="$2"; shift ;;
    *) echo "usage: $0 [--goals-only] [--report FILE]" >&2; exit 2 ;;
  esac
  shift
done

# Everything below runs under one virtual display.
if [[ -z "${DISPLAY:-}" ]]; then
  again=(--report "$report")
  [[ $goals_only == 1 ]] && again+=(--goals-only)
  exec xvfb-run -a -s "-screen 0 1024x1280x24" "$0" "${again[@]}"
fi

rel=build/release
game=$rel/missing-line
bare_window=$rel/bench/bare_window
bare_loop=$rel/bench/bare_loop
for b in "$game" "$bare_window" "$bare_loop"; do
  [[ -x "$b" ]] || { echo "bench: $b is missing; run make bench" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "bench: /usr/bin/time is missing (Debian package time)" >&2; exit 1; }

# SDL's OpenGL renderer on Mesa's software rasteriser, for the game and the peers alike; no
# SDL_AUDIODRIVER, so the game finds there is no sound device as a player's machine would.
export SDL_RENDER_DRIVER=opengl LIBGL_ALWAYS_SOFTWARE=1
unset SDL_AUDIODRIVER

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
rows=()
status=0

# row FIGURE GAME PEER GOAL HOLDS
row() { rows+=("| $1 | $2 | $3 | $4 | $5 |"); }

# stats: numbers on stdin -> "median p25 p75 min max"
stats() {
  sort -g | awk '{ v[NR] = $1 }
    function q(p,  i, f) { i = 1 + (NR - 1) * p; f = int(i); return v[f] + (i - f) * (v[f + (f < NR)] - v[f]) }
    END { if (NR == 0) { print "0 0 0 0 0"; exit }
          printf "%.4f %.4f %.4f %.4f %.4f\n", q(0.5), q(0.25), q(0.75), v[1], v[NR] }'
}
# holds A OP B -> yes/no (floating point)
holds() { awk -v a="$1" -v b="$3" -v op="$2" 'BEGIN {
  r = (op == "<=") ? a <= b : (op == "<") ? a < b : (op == ">=") ? a >= b : 0
  print r ? "yes" : "no" }'; }
# fresh data folder: every run starts as a first run on this machine
fresh() { mktemp -d "$work/data.XXXXXX"; }

# --- Google Benchmark programs ---------------------------------------------------------------
bench_log=$work/bench.txt
: >"$bench_log"
if [[ $goals_only == 0 ]]; then
  for b in "$rel"/bench/bench_*; do
    [[ -x "$b" ]] || continue
    echo "== $(basename "$b")" | tee -a "$bench_log"
    "$b" --benchmark_min_time=0.2 --benchmark_color=false 2>&1 | grep -v '^ALSA lib' |
      sed 's/\x1b\[[0-9;]*m//g' | tee -a "$bench_log" || status=1
  done
fi
# A benchmark that finds it would not measure what it says stops with an error.
if grep -q 'ERROR OCCURRED' "$bench_log"; then
  echo "bench: some benchmarks stopped with an error:" >&2
  grep 'ERROR OCCURRED' "$bench_log" >&2
  status=1
fi
# time_of NAME-PREFIX: the wall time column (value and unit) of the first matching line
time_of() { awk -v n="$1" 'index($1, n) == 1 && $3 ~ /s$/ { print $2 " " $3; exit }' "$bench_log"; }
# cpu_of NAME-PREFIX: the CPU column
cpu_of() { awk -v n="$1" 'index($1, n) == 1 && $5 ~ /s$/ { print $4 " " $5; exit }' "$bench_log"; }

if [[ -s "$bench_log" ]]; then
  t=$(cpu_of "BM_LevelFrame/rendered:0")
  if [[ -n "$t" ]]; then
    us=$(awk -v v="${t% *}" -v u="${t#* }" 'BEGIN { print (u == "ns") ? v / 1000 : (u == "ms") ? v * 1000 : v }')
    row "Level frame while drawing a 2,000+ point stroke, logic only (CPU)" "$t" "-" "under 100 us" "$(holds "$us" "<" 100)"
  fi
  t=$(time_of "BM_LevelFrame/rendered:1"); [[ -n "$t" ]] && row "The same frame drawn at 1080x1920 (wall)" "$t" "-" "-" "-"
  t=$(time_of "BM_SceneChangeIntoLevel/1"); [[ -n "$t" ]] && row "Scene change from home into level 1, to its first drawn frame (wall)" "$t" "-" "-" "-"
  idle=$(awk '$1 ~ /^BM_IdleSecond/ { for (i = 1; i <= NF; i++) if ($i ~ /^core_percent=/) { sub(/core_percent=/, "", $i); print $i } }' "$bench_log")
  [[ -n "$idle" ]] && row "An idle second of level 2 offscreen at 1080x1920 (CPU, share of a core)" "$(printf '%.1f %%' "$idle")" "-" "-" "-"
  while read -r name ours theirs ratio; do
    row "$name in memory against BinaryFormatter (Mono)" "$ours ns" "$theirs ns" "at least 20x faster" "$(holds "${ratio%x}" ">=" 20) (${ratio})"
  done < <(awk '$2 == "ours" && $1 ~ /Memory$/ { print $1, $3, $6, $8 }' "$bench_log")
else
  row "Google Benchmark programs" "not run" "-" "-" "-"
fi

# --- Peak memory: autoplay at 1080x1920 offscreen --------------------------------------------
peak_kb() {
  local out=$work/time.txt
  if ! /usr/bin/time -v -o "$out" "$game" --offscreen --size 1080x1920 --autoplay --levels "$1" \
      --data-dir "$(fresh)" >"$work/autoplay.txt" 2>&1; then
    echo "bench: the autoplay of levels $1 failed:" >&2
    tail -5 "$work/autoplay.txt" >&2
    status=1
  fi
  awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$out"
}
echo "== peak memory of autoplay at 1080x1920 offscreen"
one=$(peak_kb 1-1)
ten=$(peak_kb 1-10)
one_mb=$(awk -v k="$one" 'BEGIN { printf "%.1f", k / 1024 }')
ten_mb=$(awk -v k="$ten" 'BEGIN { printf "%.1f", k / 1024 }')
echo "1 level: $one_mb MB, 10 levels: $ten_mb MB"
mem_ok=$(awk -v a="$one_mb" -v b="$ten_mb" 'BEGIN { print (b - a <= 40 && b < 200) ? "yes" : "no" }')
row "Peak memory, autoplay of 10 levels at 1080x1920 offscreen" "$ten_mb MB (1 level: $one_mb MB, +$(awk -v a="$one_mb" -v b="$ten_mb" 'BEGIN { printf "%.1f", b - a }'))" "-" "within 40 MB of 1 level, under 200 MB" "$mem_ok"

# --- Idle CPU: a still level in a window against a bare loop ---------------------------------
# cpu_ticks PID: user + system clock ticks of the process so far
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
settle=3 window=5
# idle_percent COMMAND...: CPU share of one core over $window seconds, after $settle seconds
idle_percent() {
  "$@" >"$work/idle.txt" 2>&1 &
  local pid=$! a b
  sleep "$settle"
  a=$(cpu_ticks "$pid")
  sleep "$window"
  b=$(cpu_ticks "$pid")
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v a="$a" -v b="$b" -v hz="$hz" -v s="$window" 'BEGIN { printf "%.1f\n", 100 * (b - a) / hz / s }'
}
echo "== CPU while level 2 sits still in a window, against a bare loop (${BENCH_IDLE_ROUNDS:-3} rounds, interleaved)"
game_idle=() peer_idle=()
for ((i = 0; i < ${BENCH_IDLE_ROUNDS:-3}; i++)); do
  game_idle+=("$(idle_percent "$game" --data-dir "$(fresh)" --scene 3)")
  peer_idle+=("$(idle_percent "$bare_loop")")
  echo "round $((i + 1)): game ${game_idle[-1]} %, bare loop ${peer_idle[-1]} %"
done
read -r gi _ _ gimin gimax < <(printf '%s\n' "${game_idle[@]}" | stats)
read -r pi _ _ pimin pimax < <(printf '%s\n' "${peer_idle[@]}" | stats)
row "CPU while a level sits still in a window (median of ${#game_idle[@]} rounds, ${window} s each)" \
  "$(printf '%.1f %% (%.1f-%.1f)' "$gi" "$gimin" "$gimax")" \
  "$(printf '%.1f %% (%.1f-%.1f), bare loop presenting every frame' "$pi" "$pimin" "$pimax")" \
  "no more than the bare loop" "$(holds "$gi" "<=" "$pi")"

# --- Cold start: first frame of level 1 in a window, then quit -------------------------------
echo "== cold start to the first frame of level 1 in a window (${BENCH_COLD_RUNS:-15} runs each, interleaved)"
# The first frame really is level 1: it is saved once (untimed) and must not be blank. A
# blank 540x960 frame compresses to a few kB; level 1's picture to tens of kB.
shot=$work/first-frame.png
"$game" --data-dir "$(fresh)" --scene 2 --frames 1 --screenshot "$shot" >"$work/shot.txt" 2>&1 || true
shot_bytes=$(stat -c %s "$shot" 2>/dev/null || echo 0)
if ! grep -q "Scene 2: Level 1" "$work/shot.txt" || [[ $shot_bytes -lt 20000 ]]; then
  echo "bench: the first frame of --scene 2 is not level 1 ($shot_bytes bytes)" >&2
  status=1
fi
# wall SECONDS of one run of COMMAND...
wall() {
  local s e
  s=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || echo "bench: $* failed" >&2
  e=$EPOCHREALTIME
  awk -v s="$s" -v e="$e" 'BEGIN { printf "%.4f\n", e - s }'
}
# Warm the file cache for both, then interleave.
wall "$bare_window" >/dev/null
wall "$game" --data-dir "$(fresh)" --scene 2 --frames 1 >/dev/null
game_cold=() peer_cold=()
for ((i = 0; i < ${BENCH_COLD_RUNS:-15}; i++)); do
  peer_cold+=("$(wall "$bare_window")")
  game_cold+=("$(wall "$game" --data-dir "$(fresh)" --scene 2 --frames 1)")
done
read -r gm g25 g75 gmin gmax < <(printf '%s\n' "${game_cold[@]}" | stats)
read -r pm p25 p75 pmin pmax < <(printf '%s\n' "${peer_cold[@]}" | stats)
ratio=$(awk -v g="$gm" -v p="$pm" 'BEGIN { printf "%.2f", g / p }')
echo "game: median ${gm} s (quartiles ${g25}-${g75}, range ${gmin}-${gmax})"
echo "bare: median ${pm} s (quartiles ${p25}-${p75}, range ${pmin}-${pmax})"
ms() { awk -v s="$1" 'BEGIN { printf "%.0f", s * 1000 }'; }
row "Start on level 1 in a window to its first frame, then quit (median of ${#game_cold[@]}, quartiles)" \
  "$(ms "$gm") ms ($(ms "$g25")-$(ms "$g75")), ${ratio}x" \
  "$(ms "$pm") ms ($(ms "$p25")-$(ms "$p75")), bare SDL2 window presenting once" \
  "at most 1.6x the peer" "$(holds "$ratio" "<=" 1.6)"

# --- The report -------------------------------------------------------------------------------
load_end=$(cut -d' ' -f1-3 /proc/loadavg)
{
  echo "# Benchmark report"
  echo
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, load average $load_start at the start," \
    "$load_end at the end. Windows under Xvfb, SDL's OpenGL renderer on Mesa's software GL" \
    "(LIBGL_ALWAYS_SOFTWARE=1), no sound device. Made by \`make bench\` (scripts/bench.sh)."
  echo
  echo "| Figure | Game | Peer | Goal | Holds |"
  echo "|---|---|---|---|---|"
  printf '%s\n' "${rows[@]}"
  if [[ -s "$bench_log" ]]; then
    echo
    echo "Google Benchmark output:"
    echo
    echo '```'
    grep -v -E '^(Run on|CPU Caches|  L[0-9]|\*\*\*WARNING)' "$bench_log" || true
    echo '```'
  fi
} >"$report"
echo
sed -n '/^| Figure/,/^$/p' "$report"
echo "(written to $report)"
exit $status
