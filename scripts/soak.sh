#!/usr/bin/env bash
# A soak run: the debug build (AddressSanitizer, UndefinedBehaviorSanitizer, leak checks) plays
# every level ROUNDS times offscreen through the real input path, a tap and a scribble that lose
# before each solution. Reports the game's summary, any error line, any sanitizer report, and
# the resident memory at the end of each round, which should stay flat.
# Usage: scripts/soak.sh [ROUNDS [A-B]]   (default 3 rounds of every level; builds the dev preset first)
set -euo pipefail
rounds=${1:-3}
range=()
[[ -n ${2:-} ]] && range=(--levels "$2")
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev --target missing-line >/dev/null
data=$(mktemp -d)
log=$data/game.log
trap 'rm -rf "$data"' EXIT
SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 build/dev/missing-line --offscreen --data-dir "$data/data" \
  --autoplay "${range[@]}" --rounds "$rounds" --miss-first >"$log" 2>&1 &
game=$!
rss=()
last=""
while kill -0 "$game" 2>/dev/null; do
  round=$(grep -c '^round ' "$log" || true)
  if [[ $round != "$last" ]]; then
    rss+=("round $round: $(awk '/VmRSS/ {print $2 / 1024 " MB"}' /proc/$game/status 2>/dev/null)")
    last=$round
  fi
  sleep 1
done
status=0
wait "$game" || status=$?
printf '%s\n' "${rss[@]}"
grep -E '^autoplay:' "$log" || true
# The first start has no save yet: the one error line that is expected.
pattern='\[error\]|ERROR:|runtime error|LeakSanitizer'
errors=$(grep -E "$pattern" "$log" | grep -vc 'There is no save data!' || true)
echo "soak: exit $status, $errors error or sanitizer lines"
grep -E "$pattern" "$log" | grep -v 'There is no save data!' | head -20 || true
[[ $status == 0 && $errors == 0 ]]
