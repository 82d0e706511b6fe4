#!/usr/bin/env bash
# The benchmark report: runs every Google Benchmark program of the release build, then
# measures the game side by side with a bare SDL2 program in the same run:
#   - peak memory of an autoplay at 1080x1920 offscreen, 1 level and 10 levels;
#   - CPU while a level sits still in a window, against a bare loop presenting every frame;
#   - the CPU of every screen left alone in a window (home, the chapters, the calendar, the
#     shop, a quiet level; the picker with its beating newest level, level 1 with its hand,
#     level 15, the story), against the
#     bare loop (and, for the moving ones, a loop copying a whole-window picture each frame);
#   - the frame times while a 2,500-point stroke is drawn at 1080x1920, against the bare loop
#     at that size; the scene changes picker -> level, Next and level -> home in a window;
#   - cold start to the first frame of level 1 in a window, then quit, against a bare program
#     that opens the same window and presents once; the runs interleaved;
#   - the web page resting on level 2 in headless Chromium against a blank page (with make web).
# The windows open under Xvfb with SDL's OpenGL renderer on software GL and no sound device.
# Prints one table (figure, game, peer, goal, holds) and writes it to build/release/bench-report.md.
#
# Usage: scripts/bench.sh [--goals-only] [--report FILE]
#   --goals-only   skip the Google Benchmark programs (their goal rows then read "not run")
#   BENCH_COLD_RUNS (default 15), BENCH_IDLE_ROUNDS (3), BENCH_STROKE_ROUNDS (2) and
#   BENCH_CHANGE_ROUNDS (3) set the number of runs; BENCH_SETTLE (3) and BENCH_WINDOW (4) the
#   seconds a screen settles and is measured; BENCH_STROKE_FRAMES (2500) the stroke's length;
#   BENCH_WEB_ROUNDS (3) the web page's rounds and BENCH_WEB_PAGE (build/web) its folder.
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
  exec xvfb-run -a -s "-screen 0 1200x2000x24" "$0" "${again[@]}"
fi

rel=build/release
# BENCH_GAME: another build of the game to measure against the same peers (a build from before
# a change, say), kept in the release folder so that it finds the same assets.
game=${BENCH_GAME:-$rel/missing-line}
bare_window=$rel/bench/bare_window
bare_loop=$rel/bench/bare_loop
copy_loop=$rel/bench/copy_loop
for b in "$game" "$bare_window" "$bare_loop" "$copy_loop"; do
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
# ratio_of A B -> A / B to two places (99 when B is not above 0)
ratio_of() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 99) }'; }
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
    row "Level frame while drawing a stroke 2,000+ frames long, logic only (CPU)" "$t" "-" "under 100 us" "$(holds "$us" "<" 100)"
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

# --- CPU of every screen left alone in a window, against a bare loop ------------------------
# cpu_ticks PID: user + system clock ticks of the process so far
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
settle=${BENCH_SETTLE:-3} window=${BENCH_WINDOW:-4}
# idle_percent FRAMELOG COMMAND...: CPU share of one core over $window seconds, after $settle
# seconds; the frame log gets the game's (or the peer's) frames of the whole run.
idle_percent() {
  local log=$1 pid a b
  shift
  ML_FRAME_LOG=$log "$@" >"$work/idle.txt" 2>&1 &
  pid=$!
  sleep "$settle"
  a=$(cpu_ticks "$pid")
  local from
  from=$(wc -l <"$log" 2>/dev/null || echo 0)
  sleep "$window"
  b=$(cpu_ticks "$pid")
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$from" >"$log.mark"
  awk -v a="$a" -v b="$b" -v hz="$hz" -v s="$window" 'BEGIN { printf "%.1f\n", 100 * (b - a) / hz / s }'
}
# drawn_share FRAMELOG: the share of the frames in the timed window that were drawn and shown
drawn_share() {
  awk -v from="$(cat "$1.mark")" 'NR > from { n++; d += $2 } END { printf "%.2f\n", n ? d / n : 0 }' "$1"
}
# A data folder whose player has claimed today's present and closed the calendar: the home
# screen then opens with nothing on top. Made once offscreen through the real input path.
claimed=$work/claimed
mkdir -p "$claimed"
printf 'size 540 960\nwait 90\ndown 270 730\nup\nwait 60\ndown 472 142\nup\nwait 30\n' >"$work/claim.replay"
"$game" --offscreen --data-dir "$claimed" --scene 1 --replay "$work/claim.replay" >"$work/claim.txt" 2>&1 ||
  { echo "bench: claiming the daily present failed" >&2; tail -3 "$work/claim.txt" >&2; status=1; }
rm -f "$claimed/missing-line.lock"
# claimed_copy: a fresh copy of that folder for one run
claimed_copy() { local d; d=$(fresh); cp -r "$claimed/." "$d/"; echo "$d"; }
# tap_replay X Y: taps once (window pixels at 540x960), then lets the screen be for an hour
tap_replay() {
  local f=$work/tap-$1-$2.replay
  printf 'size 540 960\nwait 30\ndown %s %s\nup\nwait 216000\n' "$1" "$2" >"$f"
  echo "$f"
}
# name | still or moving | data (fresh/claimed) | game arguments
screens=(
  "home|still|claimed|--scene 1"
  "level picker (its newest level beats)|moving|claimed|--scene 1 --replay $(tap_replay 188 875)"
  "chapter slides|still|claimed|--scene 1 --replay $(tap_replay 352 875)"
  "daily calendar (opens by itself)|still|fresh|--scene 1"
  "decor shop|still|claimed|--scene 1 --replay $(tap_replay 490 150)"
  "quiet level (level 2)|still|fresh|--scene 3"
  "level 1 with its tutorial hand|moving|fresh|--scene 2"
  "level 15|moving|fresh|--scene 16"
  "story|moving|fresh|--scene 103"
)
# Each screen is checked once offscreen: the tap opened something (the frame is not home's).
home_shot=$work/screen-home.png
"$game" --offscreen --data-dir "$(claimed_copy)" --scene 1 --frames 120 --screenshot "$home_shot" >/dev/null 2>&1 || true
for entry in "${screens[@]}"; do
  IFS='|' read -r name _ _ args <<<"$entry"
  [[ $args == *--replay* ]] || continue
  shot=$work/screen-check.png
  # shellcheck disable=SC2086
  "$game" --offscreen --data-dir "$(claimed_copy)" $args --frames 120 --screenshot "$shot" >/dev/null 2>&1 || true
  if [[ ! -s $shot ]] || cmp -s "$shot" "$home_shot"; then
    echo "bench: the tap for \"$name\" did not open it" >&2
    status=1
  fi
done
rounds=${BENCH_IDLE_ROUNDS:-3}
echo "== CPU of each screen left alone in a window against a bare loop ($rounds rounds, interleaved, ${window} s each)"
declare -A game_cpu peer_cpu copy_cpu drawn
for ((i = 0; i < rounds; i++)); do
  for entry in "${screens[@]}"; do
    IFS='|' read -r name kind data args <<<"$entry"
    if [[ $data == claimed ]]; then dir=$(claimed_copy); else dir=$(fresh); fi
    # shellcheck disable=SC2086
    g=$(idle_percent "$work/frames.txt" "$game" --data-dir "$dir" $args)
    game_cpu[$name]+="$g "
    drawn[$name]+="$(drawn_share "$work/frames.txt") "
    p=$(idle_percent "$work/peer-frames.txt" "$bare_loop")
    peer_cpu[$name]+="$p "
    c=-
    if [[ $kind == moving ]]; then
      c=$(idle_percent "$work/peer-frames.txt" "$copy_loop")
      copy_cpu[$name]+="$c "
    fi
    echo "round $((i + 1)) $name: game $g %, bare loop $p %, copy loop $c %"
  done
done
for entry in "${screens[@]}"; do
  IFS='|' read -r name kind _ _ <<<"$entry"
  read -r gm _ _ gmin gmax < <(printf '%s\n' ${game_cpu[$name]} | stats)
  read -r pm _ _ pmin pmax < <(printf '%s\n' ${peer_cpu[$name]} | stats)
  read -r dm _ _ _ _ < <(printf '%s\n' ${drawn[$name]} | stats)
  ratio=$(ratio_of "$gm" "$pm")
  if [[ $kind == moving ]]; then
    goal="at most 1.5x the bare loop"
    ok=$(holds "$ratio" "<=" 1.5)
    read -r cm _ _ cmin cmax < <(printf '%s\n' ${copy_cpu[$name]} | stats)
    cratio=$(ratio_of "$gm" "$cm")
    # A moving screen that showed no new frames measured nothing.
    if [[ $(holds "$dm" ">=" 0.2) == no ]]; then
      echo "bench: \"$name\" drew only a share of $dm of its frames: it did not keep moving" >&2
      status=1
    fi
  else
    goal="no more than the bare loop"
    ok=$(holds "$ratio" "<=" 1.0)
  fi
  peer="$(printf '%.1f %% (%.1f-%.1f), bare loop presenting every frame' "$pm" "$pmin" "$pmax")"
  [[ $kind == moving ]] &&
    peer+="$(printf '; %.1f %% (%.1f-%.1f) copying a whole-window picture each frame (game %.2fx that)' "$cm" "$cmin" "$cmax" "$cratio")"
  row "CPU, $name left alone in a window (median of $rounds, ${window} s each; share of frames drawn $(printf '%.2f' "$dm"))" \
    "$(printf '%.1f %% (%.1f-%.1f), %.2fx' "$gm" "$gmin" "$gmax" "$ratio")" "$peer" "$goal" "$ok"
done

# --- Drawing a long stroke at 1080x1920 ------------------------------------------------------
# Level 1 in a 1080x1920 window; a finger goes down on the picture and moves 2.7 pixels a frame,
# back and forth along its bottom and slowly climbing, for 2,500 frames, as BM_LevelFrame
# draws; then lifts. Frame times are the gaps between shown frames, from the frame log.
stroke_frames=${BENCH_STROKE_FRAMES:-2500}
stroke=$work/stroke.replay
awk -v n="$stroke_frames" 'BEGIN {
  print "size 1080 1920"; print "wait 120"
  x = -1.8; dir = 1; y = -1.9
  printf "down %.1f %.1f\n", 540 + 270 * x, 960 - 270 * y
  for (i = 0; i < n; i++) {
    x += dir * 0.01; if (x > 1.8 || x < -1.8) { dir = -dir; y += 0.05 }
    printf "move %.1f %.1f\n", 540 + 270 * x, 960 - 270 * y
  }
  print "up"; print "wait 10" }' >"$stroke"
# stroke_times FRAMELOG FIRST COUNT: the frame times (ms) of lines FIRST+1 .. FIRST+COUNT
stroke_times() { awk -v a="$2" -v n="$3" 'NR > a && NR <= a + n { print $1 / 1000 }' "$1"; }
# pct P: the P-th percentile of numbers on stdin
pct() { sort -g | awk -v p="$1" '{ v[NR] = $1 } END { if (!NR) { print 0; exit }
  i = int(NR * p / 100 + 0.999999); if (i < 1) i = 1; if (i > NR) i = NR; printf "%.2f\n", v[i] }'; }
srounds=${BENCH_STROKE_ROUNDS:-2}
echo "== a ${stroke_frames}-frame stroke on level 1 at 1080x1920 against a bare loop at that size ($srounds rounds, interleaved)"
g50=() g90=() g99=() p50=() p90=() p99=() first99=() last99=() first50=() last50=()
fifth=$((stroke_frames / 5))
for ((i = 0; i < srounds; i++)); do
  ML_FRAME_LOG=$work/stroke-frames.txt "$game" --data-dir "$(fresh)" --scene 2 --replay "$stroke" >"$work/stroke.txt" 2>&1 ||
    { echo "bench: the stroke run failed" >&2; status=1; }
  # The stroke's frames: after the 120 waiting frames and the finger going down.
  stroke_times "$work/stroke-frames.txt" 121 "$stroke_frames" >"$work/st.txt"
  shown=$(awk -v a=121 -v n="$stroke_frames" 'NR > a && NR <= a + n { d += $2 } END { print d + 0 }' "$work/stroke-frames.txt")
  if ((shown < stroke_frames * 9 / 10)); then
    echo "bench: only $shown of the stroke's $stroke_frames frames were drawn: the stroke did not grow" >&2
    status=1
  fi
  g50+=("$(pct 50 <"$work/st.txt")") g90+=("$(pct 90 <"$work/st.txt")") g99+=("$(pct 99 <"$work/st.txt")")
  first50+=("$(head -n "$fifth" "$work/st.txt" | pct 50)") last50+=("$(tail -n "$fifth" "$work/st.txt" | pct 50)")
  first99+=("$(head -n "$fifth" "$work/st.txt" | pct 99)") last99+=("$(tail -n "$fifth" "$work/st.txt" | pct 99)")
  ML_FRAME_LOG=$work/peer-stroke.txt "$bare_loop" $((stroke_frames + 122)) 1080x1920 >/dev/null 2>&1 ||
    { echo "bench: the bare loop at 1080x1920 failed" >&2; status=1; }
  stroke_times "$work/peer-stroke.txt" 121 "$stroke_frames" >"$work/pt.txt"
  p50+=("$(pct 50 <"$work/pt.txt")") p90+=("$(pct 90 <"$work/pt.txt")") p99+=("$(pct 99 <"$work/pt.txt")")
  echo "round $((i + 1)): game p50/p90/p99 ${g50[-1]}/${g90[-1]}/${g99[-1]} ms (p99 first fifth ${first99[-1]}, last ${last99[-1]}), bare loop ${p50[-1]}/${p90[-1]}/${p99[-1]} ms"
done
med() { printf '%s\n' "$@" | stats | cut -d' ' -f1; }
spread() { printf '%s\n' "$@" | stats | awk '{ printf "%.1f-%.1f", $4, $5 }'; }
for q in 50 90 99; do
  declare -n gq=g$q pq=p$q
  gm=$(med "${gq[@]}") pm=$(med "${pq[@]}")
  ratio=$(ratio_of "$gm" "$pm")
  goal="-" ok="-"
  [[ $q == 99 ]] && goal="within 1.3x the bare loop's" && ok=$(holds "$ratio" "<=" 1.3)
  row "Frame time p$q while drawing a ${stroke_frames}-point stroke at 1080x1920 (median of $srounds runs)" \
    "$(printf '%.1f ms (%s), %.2fx' "$gm" "$(spread "${gq[@]}")" "$ratio")" \
    "$(printf '%.1f ms (%s), bare loop at 1080x1920' "$pm" "$(spread "${pq[@]}")")" "$goal" "$ok"
  unset -n gq pq
done
f50=$(med "${first50[@]}") l50=$(med "${last50[@]}") f99=$(med "${first99[@]}") l99=$(med "${last99[@]}")
flat=$(ratio_of "$l99" "$f99")
row "The stroke's frame time, first fifth against last fifth (p50; p99)" \
  "$(printf '%.1f -> %.1f ms; %.1f -> %.1f ms (%.2fx)' "$f50" "$l50" "$f99" "$l99" "$flat")" "-" \
  "flat: last fifth's p99 within 1.1x the first's" "$(holds "$flat" "<=" 1.1)"

# --- Scene changes in a window ---------------------------------------------------------------
# The gap on screen while a scene changes: from the last frame shown before the change to the
# new scene's first frame, read off the frame log (the scene count goes up in the frame whose
# end loads the new scene; the next frame draws it).
# change_ms FRAMELOG N: that gap for the N-th scene loaded (1: the scene the game opens with)
change_ms() {
  awk -v n="$2" '$3 == n && !seen { seen = NR; t = $1 } NR == seen + 1 && seen { t += $1; print t / 1000; exit }' "$1"
}
crounds=${BENCH_CHANGE_ROUNDS:-3}
echo "== scene changes in a window ($crounds rounds)"
# Picker -> level 1: Levels, then level 1's cell; then the level's settings -> Home.
printf 'size 540 960\nwait 60\ndown 188 875\nup\nwait 60\ndown 155 270\nup\nwait 120\n' >"$work/picker.replay"
# Level 2 -> home: the settings' Home, after the level has been played for two seconds.
printf 'size 540 960\nwait 120\ndown 500 47\nup\nwait 60\ndown 185 645\nup\nwait 120\n' >"$work/home.replay"
declare -A change
for ((i = 0; i < crounds; i++)); do
  ML_FRAME_LOG=$work/change.txt "$game" --data-dir "$(claimed_copy)" --scene 3 --replay "$work/home.replay" >"$work/change-run.txt" 2>&1 || true
  t=$(change_ms "$work/change.txt" 2)
  [[ -n $t ]] && change["level 2 -> home"]+="$t " || { echo "bench: the settings' Home did not go home" >&2; status=1; }
  ML_FRAME_LOG=$work/change.txt "$game" --data-dir "$(claimed_copy)" --scene 1 --replay "$work/picker.replay" >"$work/change-run.txt" 2>&1 || true
  t=$(change_ms "$work/change.txt" 2)
  [[ -n $t ]] && change["picker -> level 1"]+="$t " || { echo "bench: the picker did not open level 1" >&2; status=1; }
  # Next: the autoplay wins levels 1-3 and taps Next after each win.
  ML_FRAME_LOG=$work/change.txt "$game" --data-dir "$(fresh)" --autoplay --levels 1-3 >"$work/change-run.txt" 2>&1 || true
  for n in 2 3; do
    t=$(change_ms "$work/change.txt" "$n")
    [[ -n $t ]] && change["Next (level -> next level)"]+="$t " || { echo "bench: the autoplay did not move on with Next" >&2; status=1; }
  done
done
for name in "picker -> level 1" "Next (level -> next level)" "level 2 -> home"; do
  [[ -n ${change[$name]:-} ]] || continue
  read -r cm _ _ cmin cmax < <(printf '%s\n' ${change[$name]} | stats)
  row "Scene change $name in a window: last frame before it to the new scene's first (median, range)" \
    "$(printf '%.0f ms (%.0f-%.0f)' "$cm" "$cmin" "$cmax")" "-" "no more than 50 ms" "$(holds "$cmax" "<=" 50)"
done

# --- Cold start: first frame of level 1 in a window, then quit -------------------------------
cold_runs=${BENCH_COLD_RUNS:-15}
echo "== cold start to the first frame of level 1 in a window ($cold_runs runs each, interleaved)"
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
for ((i = 0; i < cold_runs; i++)); do
  peer_cold+=("$(wall "$bare_window")")
  game_cold+=("$(wall "$game" --data-dir "$(fresh)" --scene 2 --frames 1)")
done
read -r gm g25 g75 gmin gmax < <(printf '%s\n' "${game_cold[@]}" | stats)
read -r pm p25 p75 pmin pmax < <(printf '%s\n' "${peer_cold[@]}" | stats)
ratio=$(ratio_of "$gm" "$pm")
echo "game: median ${gm} s (quartiles ${g25}-${g75}, range ${gmin}-${gmax})"
echo "bare: median ${pm} s (quartiles ${p25}-${p75}, range ${pmin}-${pmax})"
ms() { awk -v s="$1" 'BEGIN { printf "%.0f", s * 1000 }'; }
row "Start on level 1 in a window to its first frame, then quit (median of ${#game_cold[@]}, quartiles)" \
  "$(ms "$gm") ms ($(ms "$g25")-$(ms "$g75")), ${ratio}x" \
  "$(ms "$pm") ms ($(ms "$p25")-$(ms "$p75")), bare SDL2 window presenting once" \
  "at most 1.2x the peer" "$(holds "$ratio" "<=" 1.2)"

# --- The web page on a still screen, in headless Chromium -------------------------------------
# Needs the web build (make web) and the browser tests' Chromium and playwright-core
# (scripts/web-test.sh installs them); without them the row says so.
web_page=${BENCH_WEB_PAGE:-build/web}
if [[ -f $web_page/missing-line.js && -f tests/web/node_modules/playwright-core/index.mjs ]] &&
  command -v chromium >/dev/null; then
  web_rounds=${BENCH_WEB_ROUNDS:-3}
  echo "== the web page resting on level 2 in headless Chromium, against a blank page ($web_rounds rounds)"
  # A player who has won level 1 and claimed today's present, made through the real input path.
  won=$work/won
  mkdir -p "$won"
  "$game" --offscreen --data-dir "$won" --autoplay --levels 1-1 >"$work/won.txt" 2>&1 ||
    { echo "bench: winning level 1 for the web page failed" >&2; status=1; }
  cat "$claimed/prefs.txt" >>"$won/prefs.txt"
  if out=$(node bench/web_idle.mjs "$web_page" "$won" "$web_rounds" 5); then
    read -r _ _ wg wgmin wgmax _ wb wbmin wbmax <<<"$out"
    extra=$(awk -v g="$wg" -v b="$wb" 'BEGIN { printf "%.1f", g - b }')
    row "CPU of Chromium's processes, the game's page resting on level 2, beyond a blank page's (median of $web_rounds, 5 s each)" \
      "$(printf '%.1f %% (%.1f-%.1f): %s %% more' "$wg" "$wgmin" "$wgmax" "$extra")" \
      "$(printf '%.1f %% (%.1f-%.1f), the same browser on a blank page' "$wb" "$wbmin" "$wbmax")" \
      "under 1 % of a core more" "$(holds "$extra" "<" 1)"
  else
    echo "bench: the web page measurement failed" >&2
    status=1
  fi
else
  row "CPU of the web page resting in headless Chromium" "not run: no $web_page (make web) or no browser (scripts/web-test.sh installs it)" "-" "under 1 % of a core more than a blank page" "-"
fi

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
