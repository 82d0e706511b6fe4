#!/usr/bin/env bash
# Makes the game's sound effects from Debian's sox into assets/sounds/*.wav. The generated
# files are committed, so the build never needs sox; run this again after tuning a sound.
#
#   ting.wav   the win sound: a small bell (two partials, long decay)
#   tick.wav   the tick mark: two rising notes
#   click.wav  a button press: a short soft click
#   coins.wav  coins counted: three quick bright notes
#   choose.wav a decor item chosen: a soft rising pop and a sparkle
set -euo pipefail
command -v sox >/dev/null || { echo "make-sounds: sox is missing (apt-get install sox)" >&2; exit 1; }

out="$(cd "$(dirname "$0")/.." && pwd)/assets/sounds"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# -R: repeatable output, so re-running gives byte-identical files. 44.1 kHz, 16-bit, mono.
gen() { sox -R -n -r 44100 -b 16 -c 1 "$@"; }

# A bell: the fundamental and a bright, faster-fading partial, mixed.
gen "$tmp/t1.wav" synth 1.2 sine 1318.5 fade q 0.004 1.2 1.15 gain -9
gen "$tmp/t2.wav" synth 0.6 sine 3296 fade q 0.002 0.6 0.58 gain -18
gen "$tmp/t3.wav" synth 0.9 sine 1975.5 fade q 0.003 0.9 0.85 gain -15
sox -R -m "$tmp/t1.wav" "$tmp/t2.wav" "$tmp/t3.wav" "$out/ting.wav" gain -n -3

# The tick: C6 then G6.
gen "$tmp/k1.wav" synth 0.09 triangle 1046.5 fade q 0.004 0.09 0.05 gain -8
gen "$tmp/k2.wav" synth 0.32 triangle 1568 fade q 0.004 0.32 0.28 gain -8
sox -R "$tmp/k1.wav" "$tmp/k2.wav" "$out/tick.wav" gain -n -4

# The click: a very short falling blip.
gen "$out/click.wav" synth 0.045 sine 1800-600 fade q 0.002 0.045 0.035 gain -n -8

# Coins: B5, E6, B6 in quick succession on a soft square wave.
gen "$tmp/c1.wav" synth 0.07 square 987.8 fade q 0.003 0.07 0.03 gain -20
gen "$tmp/c2.wav" synth 0.07 square 1318.5 fade q 0.003 0.07 0.03 gain -20
gen "$tmp/c3.wav" synth 0.22 square 1975.5 fade q 0.003 0.22 0.18 gain -20
sox -R "$tmp/c1.wav" "$tmp/c2.wav" "$tmp/c3.wav" "$out/coins.wav" gain -n -8

# Choose: a soft pop sliding up (G5 to D6) and a short high sparkle over it.
gen "$tmp/h1.wav" synth 0.16 sine 784-1175 fade q 0.004 0.16 0.1 gain -8
gen "$tmp/h2.wav" synth 0.3 sine 2349 fade q 0.002 0.3 0.26 gain -20 pad 0.08
sox -R -m "$tmp/h1.wav" "$tmp/h2.wav" "$out/choose.wav" gain -n -4

for f in ting tick click coins choose; do
  printf '%-10s %s s\n' "$f.wav" "$(soxi -D "$out/$f.wav")"
done
