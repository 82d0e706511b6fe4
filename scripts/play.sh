#!/usr/bin/env bash
# Starts the game in a window, or plays it offscreen when there is no display.
set -euo pipefail
bin=build/release/missing-line
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$bin" "$@"
fi
echo "No display found (DISPLAY is not set): playing the levels offscreen with --autoplay instead."
exec "$bin" --offscreen --autoplay "$@"
