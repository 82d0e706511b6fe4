#!/usr/bin/env bash
# The naming rule of .clang-tidy over the game's sources (src/, app/): clang-tidy with only
# readability-identifier-naming on every translation unit of the build's compile database, in
# parallel. Prints each finding as file:line:column and fails when there is any.
# Usage: scripts/check-naming.sh BUILD_DIR [JOBS]
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR [JOBS]}
jobs=${2:-4}
root=$(cd "$(dirname "$0")/.." && pwd)
db="$build/compile_commands.json"
[[ -f "$db" ]] || { echo "check-naming: no $db (build first)" >&2; exit 2; }
command -v clang-tidy >/dev/null || { echo "check-naming: clang-tidy is not installed (scripts/deps.sh test)" >&2; exit 2; }

# The game's translation units, from the compile database.
mapfile -t units < <(python3 - "$db" "$root" <<'PY'
import json, sys
db, root = sys.argv[1], sys.argv[2]
seen = set()
for e in json.load(open(db)):
    f = e['file']
    if f.startswith((root + '/src/', root + '/app/')) and f not in seen:
        seen.add(f)
        print(f)
PY
)
[[ ${#units[@]} -gt 0 ]] || { echo "check-naming: no sources of src/ or app/ in $db" >&2; exit 2; }

out=$(mktemp)
trap 'rm -f "$out"' EXIT
# One clang-tidy per unit; its own output only when it finds something.
printf '%s\n' "${units[@]}" |
  xargs -P "$jobs" -I{} sh -c 'r=$(clang-tidy --quiet -p "$1" --config-file="$2/.clang-tidy" "$3" 2>&1) || printf "%s\n" "$r"' _ "$build" "$root" {} >"$out" || true
# A header's finding shows up once per unit that includes it: print each once.
findings=$(grep -E ': (error|warning): ' "$out" | sort -u || true)
if [[ -n "$findings" ]]; then
  echo "$findings"
  echo "check-naming: $(echo "$findings" | wc -l) names break the rule in .clang-tidy" >&2
  exit 1
fi
if grep -qiE 'error' "$out"; then
  cat "$out" >&2
  echo "check-naming: clang-tidy failed" >&2
  exit 1
fi
echo "check-naming: ${#units[@]} files of src/ and app/ follow the naming rule"
