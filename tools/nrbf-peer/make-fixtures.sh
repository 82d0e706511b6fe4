#!/usr/bin/env bash
# Builds the peer with Mono and rewrites the committed save fixtures in tests/fixtures/save
# with BinaryFormatter. Needs mono-mcs and mono-runtime.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../tests/fixtures/save"
bin="$here/bin"
mkdir -p "$bin" "$out"
mcs -nologo -target:library -out:"$bin/MissingLine.dll" "$here/SaveData.cs"
mcs -nologo -out:"$bin/nrbf-peer.exe" -r:"$bin/MissingLine.dll" "$here/Peer.cs"
mono "$bin/nrbf-peer.exe" fixtures "$out"
# The mid-game record again, its lists built from collections as our writer builds them, so
# that a test can hold our bytes against BinaryFormatter's byte for byte.
mono "$bin/nrbf-peer.exe" write - "$out/midgame-compact.dat" <<'JSON'
{"savedInt": 135, "savedFloat": 3, "savedList": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
 16, 17, 18, 19, 20, 21, 22, 23], "wallSavedList": [0, 2], "floorSavedList": [0],
 "sofarSavedList": [0, 1], "carpetSavedList": [0], "windowSavedList": [0, 3],
 "wallChoosedSaved": 2, "floorChoosedSaved": 0, "windowChoosedSaved": 3, "sofarChoosedSaved": 1,
 "carpetChoosedSaved": 0}
JSON
# A record from an older build: no chosen carpet, coins as a long. Its own assembly, named
# like the game's, in a folder of its own.
mkdir -p "$bin/older"
mcs -nologo -out:"$bin/older/MissingLine.exe" "$here/OlderSaveData.cs"
mono "$bin/older/MissingLine.exe" "$out/bent-older-version.dat"
echo "fixtures written to $(cd "$out" && pwd)"
