#!/bin/bash
# Photographs the right answer shown after a timeout (English and Macedonian) and the counting
# aid of gentle mode, headless, into docs/. Needs a built game (tools/play or tools/test).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GAME="${SKYSUMS_GAME:-$ROOT/build/play/app/skysums}"
[[ -x "$GAME" ]] || GAME="$ROOT/build/test/app/skysums"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# shot NAME SWITCHES SECONDS SCRIPT-LINES... : one run from a data folder holding SWITCHES,
# photographed at SECONDS of game time (its last frame).
shot() {
  local name="$1" switches="$2" at="$3"; shift 3
  mkdir -p "$WORK/$name"
  echo "$switches" > "$WORK/$name/progress.json"
  printf '%s\n' "$@" > "$WORK/$name.txt"
  "$GAME" --headless --seed 5 --window 540x960 --data-dir "$WORK/$name" --script "$WORK/$name.txt" \
    --until "$at" --screenshot "$at:$ROOT/docs/$name.png" "${LANG_ARGS[@]}" 2>/dev/null
  echo "docs/$name.png"
}

# The first sum is left to run out of time (30 s at difficulty 1); the answer shows at once.
LANG_ARGS=(--scene LevelTaskAdd)
shot answer_shown_en '{}' 31.4 "at 1 tap-object Canvas/StartButton"
LANG_ARGS=(--scene LevelTaskAdd --lang mk)
shot answer_shown_mk '{}' 31.4 "at 1 tap-object Canvas/StartButton"
LANG_ARGS=()
shot counting_aid_en '{"CountingAid": 1}' 5.5 "at 1 post ScreenToTaskSub20" "at 3 tap-object Canvas/StartButton"
