#!/usr/bin/env bash
# Plays the web version in headless Chromium (tests/web/*.mjs, each a file of node:test
# cases). Installs Chromium (Debian) and playwright-core (npm, pinned by
# tests/web/package-lock.json) when missing.
# Usage: scripts/web-test.sh [PAGE_DIR] [TEST...]   (default build/web and every test file;
#        a TEST is a file's name without .mjs: play, storage, anywhere, controls)
set -euo pipefail
cd "$(dirname "$0")/.."
page=$(realpath "${1:-build/web}")
shift || true
[[ -f "$page/missing-line.js" ]] || { echo "web-test: $page has no web build: run make web" >&2; exit 1; }
tests=("$@")
[[ ${#tests[@]} -gt 0 ]] || tests=(play storage anywhere controls)
files=()
for t in "${tests[@]}"; do
  [[ "$t" =~ ^[a-z-]+$ && -f tests/web/$t.mjs ]] || { echo "web-test: there is no test tests/web/$t.mjs" >&2; exit 2; }
  files+=("tests/web/$t.mjs")
done
scripts/deps.sh web-test >&2
if [[ ! -f tests/web/node_modules/playwright-core/package.json ]]; then
  # One install at a time, should two runs start together.
  flock tests/web/package.json npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
fi
status=0
for f in "${files[@]}"; do
  echo "# $f" >&2
  node --test-reporter=tap "$f" "$page" || status=1
done
exit $status
