#!/usr/bin/env bash
# Builds the libraries the web version links, once, with Debian's emscripten:
# SDL2, SDL2_image, SDL2_ttf (with freetype), SDL2_mixer, fmt and pugixml from Debian's
# source packages, plus nlohmann-json's headers. Emscripten's own ports are download-only,
# so they are no use here.
#
# The sources come through a private apt state folder whose deb-src entries are derived
# from the machine's own apt sources; /etc/apt is left alone.
#
# Usage: scripts/web-deps.sh            builds what is missing, prints the prefix
# Where: $ML_WEB_DEPS, default ~/.cache/missing-line-web (outlives `make clean`, shared by
#        every clone on the machine). Remove it to start over.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
root=${ML_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/missing-line-web}
# Bump when the flags below change, so that old builds are not reused.
recipe=4
jobs=${JOBS:-$(nproc)}

log() { printf 'web-deps: %s\n' "$*" >&2; }
die() { printf 'web-deps: error: %s\n' "$*" >&2; exit 1; }

# 1. Debian packages: the compiler, the source unpacker, and the host's build tools. What
# it and apt say goes to stderr: stdout carries only the prefix, for scripts/web.sh.
"$here/scripts/deps.sh" web >&2

# shellcheck source=scripts/web-env.sh
source "$here/scripts/web-env.sh"

emver=$(emcc -dumpversion 2>/dev/null || true)
[[ -n "$emver" ]] || die "emcc does not run (is the emscripten package installed?)"
prefix="$root/emscripten-$emver-r$recipe"
stamp="$prefix/.complete"
if [[ -f "$stamp" ]]; then
  echo "$prefix"
  exit 0
fi

src="$root/src"
work="$root/build-r$recipe"
apt_state="$root/apt"
mkdir -p "$src" "$work" "$prefix"

# 2. A private apt state with deb-src twins of the machine's Debian entries.
make_sources() {
  local out="$apt_state/sources.list.d"
  rm -rf "$out" && mkdir -p "$out"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f "$f" ]] || continue
    grep -E '^[[:space:]]*deb[[:space:]]' "$f" | grep -i debian |
      sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' >>"$out/debian-src.list" || true
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] || continue
    # deb822 stanzas are separated by blank lines; keep the Debian ones, as deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         tolower($0) ~ /uris:[^\n]*debian/ && $0 ~ /Types:[^\n]*deb/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$out/debian-src.sources"
  done
  [[ -s "$out/debian-src.list" || -s "$out/debian-src.sources" ]] ||
    die "found no Debian entries in /etc/apt to derive deb-src entries from"
  find "$out" -empty -delete
}

apt_private() {
  apt-get -o Dir::State="$apt_state/state" -o Dir::State::Lists="$apt_state/lists" \
    -o Dir::Cache="$apt_state/cache" -o Dir::Etc::SourceList=/dev/null \
    -o Dir::Etc::SourceParts="$apt_state/sources.list.d" \
    -o Dir::State::status=/var/lib/dpkg/status -o Debug::NoLocking=1 \
    -o APT::Sandbox::User="$(id -un)" "$@"
}

# Source package -> the folder apt-get source unpacks it into.
packages=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype fmtlib pugixml nlohmann-json3)
need_fetch=0
for p in "${packages[@]}"; do
  [[ -f "$src/.$p" ]] || need_fetch=1
done
if [[ $need_fetch -eq 1 ]]; then
  log "fetching the library sources (apt-get source, private apt state in $apt_state)"
  mkdir -p "$apt_state/state" "$apt_state/lists/partial" "$apt_state/cache/archives/partial"
  make_sources
  apt_private update -qq >&2 || die "apt-get update for the deb-src entries failed"
  for p in "${packages[@]}"; do
    [[ -f "$src/.$p" ]] && continue
    log "  $p"
    dir=$(cd "$src" && apt_private source -qq --only-source "$p" 2>"$src/$p.log" >&2 &&
      ls -d "$src"/"$p"-[0-9]*/ 2>/dev/null | head -1) ||
      die "apt-get source $p failed (see $src/$p.log)"
    [[ -n "$dir" ]] || die "apt-get source $p left no source folder (see $src/$p.log)"
    basename "$dir" >"$src/.$p"
  done
fi
srcdir() { echo "$src/$(cat "$src/.$1")"; }

# No threads: the page then runs on any static host, without cross-origin isolation.
flags="-O2"
cmake_lib() {  # name, source folder, cmake options...
  local name=$1 dir=$2
  shift 2
  local started=$SECONDS
  log "building $name"
  local b="$work/$name" logfile="$work/$name.log"
  rm -rf "$b"
  { emcmake cmake -S "$dir" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" &&
      cmake --build "$b" -j "$jobs" && cmake --install "$b"; } >"$logfile" 2>&1 &
  local pid=$!
  # shellcheck disable=SC2064
  trap "kill $pid 2>/dev/null; exit 130" INT TERM
  # SDL2's configure step alone takes minutes (each probe links a program): show where it is.
  while kill -0 "$pid" 2>/dev/null; do
    sleep 1
    if (((SECONDS - started) % 30 == 29)); then
      log "  $name, $((SECONDS - started)) s: $(tail -n 1 "$logfile" | cut -c1-100)"
    fi
  done
  trap - INT TERM
  if ! wait "$pid"; then
    tail -n 30 "$logfile" >&2
    die "building $name failed (full log: $logfile)"
  fi
  log "  $name done in $((SECONDS - started)) s"
}

total=$SECONDS
cmake_lib fmt "$(srcdir fmtlib)" -DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_INSTALL=ON
cmake_lib pugixml "$(srcdir pugixml)" -DPUGIXML_BUILD_TESTS=OFF
# Header-only: its own CMake install puts the headers and the package files in place.
cmake_lib nlohmann_json "$(srcdir nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
# Say that emscripten has unistd.h and fcntl.h rather than trust the configure probe: a
# failed probe leaves the file reader without open, read and close.
cmake_lib freetype "$(srcdir freetype)" -DHAVE_UNISTD_H=1 -DHAVE_FCNTL_H=1 -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib SDL2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2_LIBRARY="$prefix/lib/libSDL2.a"
  -DSDL2_INCLUDE_DIR="$prefix/include/SDL2")
cmake_lib SDL2_image "$(srcdir libsdl2-image)" "${sdl[@]}" -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
cmake_lib SDL2_ttf "$(srcdir libsdl2-ttf)" "${sdl[@]}" -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
cmake_lib SDL2_mixer "$(srcdir libsdl2-mixer)" "${sdl[@]}" -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF

for lib in libSDL2.a libSDL2_image.a libSDL2_ttf.a libSDL2_mixer.a libfreetype.a libfmt.a \
    libpugixml.a; do
  [[ -f "$prefix/lib/$lib" ]] || die "the build left no $prefix/lib/$lib"
done
log "all libraries built in $((SECONDS - total)) s into $prefix"
touch "$stamp"
echo "$prefix"
