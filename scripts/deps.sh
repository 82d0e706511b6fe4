#!/usr/bin/env bash
# Installs the Debian 12 packages a make target needs, when they are missing.
# As root it runs apt-get; otherwise it prints the one line to run and fails.
# Usage: scripts/deps.sh build|test|bench|fuzz|format|web|web-test
set -euo pipefail

build=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libsdl2-mixer-dev libfmt-dev nlohmann-json3-dev libpugixml-dev libgtest-dev libgmock-dev
  libbenchmark-dev fonts-dejavu-core)
# clang-tidy: the naming test (scripts/check-naming.sh).
test=(xvfb xauth xdotool mono-mcs mono-runtime clang libclang-rt-14-dev clang-tidy)
# The report's windows: Xvfb and Mesa's software GL; /usr/bin/time for peak memory.
bench=(xvfb xauth libgl1-mesa-dri time mono-mcs mono-runtime)
# The web version: Debian's emscripten, apt-get source's unpacker, fonts; its test: Chromium.
web=(emscripten dpkg-dev cmake ninja-build fonts-dejavu-core)
webtest=(chromium)
# The tree's style check (make format-check; CI runs it): the clang-format .clang-format is
# written for.
format=(clang-format)

case "${1:-build}" in
  build|play) want=("${build[@]}") ;;
  bench) want=("${build[@]}" "${bench[@]}") ;;
  test|fuzz) want=("${build[@]}" "${test[@]}") ;;
  format) want=("${format[@]}") ;;
  web) want=("${web[@]}") ;;
  web-test) want=("${webtest[@]}") ;;
  *) echo "usage: $0 build|test|bench|fuzz|format|web|web-test" >&2; exit 2 ;;
esac
# Node (any recent one, Debian's or another) runs emcc's tools and the browser test.
if [[ "${1:-}" == web* ]]; then
  command -v node >/dev/null || want+=(nodejs)
  command -v npm >/dev/null || want+=(npm)
fi

missing=()
for pkg in "${want[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "Missing Debian packages. Run this once, then try again:" >&2
  echo "  sudo apt-get update && sudo $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
$line -qq
