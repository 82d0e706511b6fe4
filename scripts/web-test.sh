#!/usr/bin/env bash
# Plays the web version in headless Chromium (tests/web/play.mjs). Installs Chromium
# (Debian) and playwright-core (npm, pinned by tests/web/package-lock.json) when missing.
# Usage: scripts/web-test.sh [PAGE_DIR]   (default build/web)
set -euo pipefail
cd "$(dirname "$0")/.."
page=$(realpath "${1:-build/web}")
[[ -f "$page/missing-line.js" ]] || { echo "web-test: $page has no web build: run make web" >&2; exit 1; }
scripts/deps.sh web-test
if [[ ! -f tests/web/node_modules/playwright-core/package.json ]]; then
  npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
fi
exec node --test-reporter=tap tests/web/play.mjs "$page"
