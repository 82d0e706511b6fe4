#!/usr/bin/env bash
# Builds the web version into build/web: installs emscripten when missing, builds the
# libraries once (scripts/web-deps.sh), then the game. `make web` runs this.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/web-env.sh
source scripts/web-env.sh
deps=$(scripts/web-deps.sh)
cmake --preset web -DML_WEB_DEPS="$deps" >/dev/null
cmake --build --preset web -j "${JOBS:-$(nproc)}"
for f in index.html shell.js missing-line.js missing-line.wasm missing-line.data; do
  [[ -f build/web/$f ]] || { echo "web: the build left no build/web/$f" >&2; exit 1; }
done
echo "The web version is in build/web. Play it: node scripts/web-serve.mjs, then open http://127.0.0.1:8080/"
