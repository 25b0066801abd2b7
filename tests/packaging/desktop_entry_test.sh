#!/bin/bash
# The menu entry passes the desktop's own validator (hints allowed: the game sits in two main
# categories, games and education, on purpose) and speaks both of the game's languages.
#
#   desktop_entry_test.sh ENTRY
set -euo pipefail
entry=$1
out=$(desktop-file-validate "$entry" 2>&1) || { echo "$out"; exit 1; }
echo "$out"
if grep -qE ': (error|warning):' <<<"$out"; then echo "FAIL: desktop-file-validate complains" >&2; exit 1; fi
for key in Name Comment Keywords; do
  for name in "$key" "$key\\[mk\\]"; do
    grep -q "^$name=." "$entry" || { echo "FAIL: $entry has no ${name//\\/}" >&2; exit 1; }
  done
done
