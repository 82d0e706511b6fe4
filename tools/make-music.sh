#!/usr/bin/env bash
# Makes the background music from Debian's sox into assets/sounds/music.ogg: a light
# 16-second loop (8 bars at 120 beats a minute, C - Am - F - G twice) of a triangle-wave
# melody over a soft sine bass. The generated file is committed, so the build never needs
# sox; run this again after changing the tune. The last bar leads back into the first, so
# the game plays it on a loop without a seam.
set -euo pipefail
command -v sox >/dev/null || { echo "make-music: sox is missing (apt-get install sox)" >&2; exit 1; }

out="$(cd "$(dirname "$0")/.." && pwd)/assets/sounds"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# -R: repeatable output, so re-running gives byte-identical files. 44.1 kHz, 16-bit, mono.
gen() { sox -R -n -r 44100 -b 16 -c 1 "$@"; }
eighth=0.25  # seconds

# One voice: "pitch:eighths" pairs, pitch in semitones from A4 (440 Hz) or "r" for a rest.
# Each note is its own file; the voice is their concatenation.
voice() {
  local name="$1" wave="$2" level="$3" release="$4"
  shift 4
  local i=0 files=()
  for note in "$@"; do
    local pitch="${note%%:*}" len="${note##*:}"
    local dur
    dur="$(awk -v n="$len" -v e="$eighth" 'BEGIN { printf "%.3f", n * e }')"
    local f
    f="$(printf '%s/%s-%03d.wav' "$tmp" "$name" "$i")"
    if [[ "$pitch" == r ]]; then
      gen "$f" trim 0 "$dur"
    else
      gen "$f" synth "$dur" "$wave" "%$pitch" fade q 0.01 "$dur" "$release" gain "$level"
    fi
    files+=("$f")
    i=$((i + 1))
  done
  sox -R "${files[@]}" "$tmp/$name.wav"
}

# Melody, one bar a line (8 eighths each).
voice melody triangle -16 0.12 \
  7:1 10:1 15:2 14:1 10:1 7:2 \
  12:2 10:1 7:1 3:2 5:2 \
  8:1 12:1 15:2 12:1 8:1 12:2 \
  10:3 8:1 7:2 5:2 \
  7:1 10:1 15:2 17:1 15:1 10:2 \
  12:1 15:1 19:2 17:1 15:1 12:2 \
  8:2 12:1 10:1 8:2 7:1 5:1 \
  5:2 2:2 -2:2 r:2

# Bass: root and fifth on the beats, one bar a line.
voice bass sine -10 0.2 \
  -21:2 -14:2 -21:2 -14:2 \
  -24:2 -17:2 -24:2 -17:2 \
  -28:2 -21:2 -28:2 -21:2 \
  -26:2 -19:2 -26:2 -19:2 \
  -21:2 -14:2 -21:2 -14:2 \
  -24:2 -17:2 -24:2 -17:2 \
  -28:2 -21:2 -28:2 -21:2 \
  -26:2 -19:2 -26:2 -19:2

# Background level: well under the sound effects.
sox -R -m "$tmp/melody.wav" "$tmp/bass.wav" -C 3 "$out/music.ogg" gain -n -9
printf '%-10s %s s\n' music.ogg "$(soxi -D "$out/music.ogg")"
