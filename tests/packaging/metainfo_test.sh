#!/bin/bash
# The software-centre metadata passes the validator (offline), and every screenshot it names is
# one of the pictures under docs/, at the size it states.
#
#   metainfo_test.sh METAINFO DOCS_DIR
set -euo pipefail
metainfo=$1
docs=$2
appstreamcli validate --no-net --pedantic "$metainfo"
shots=$(grep -o '<image [^>]*>[^<]*</image>' "$metainfo" || true)
[ -n "$shots" ] || { echo "FAIL: no screenshots in $metainfo" >&2; exit 1; }
while read -r shot; do
  file=$(sed 's#.*>\([^<]*\)</image>#\1#' <<<"$shot")
  name=${file##*/}
  size="$(sed 's/.*width="\([0-9]*\)".*/\1/' <<<"$shot")x$(sed 's/.*height="\([0-9]*\)".*/\1/' <<<"$shot")"
  [ -f "$docs/$name" ] || { echo "FAIL: screenshot $name is not under $docs" >&2; exit 1; }
  actual=$(identify -format '%wx%h' "$docs/$name")
  [ "$actual" = "$size" ] || { echo "FAIL: $name is $actual, the metadata says $size" >&2; exit 1; }
done <<<"$shots"
