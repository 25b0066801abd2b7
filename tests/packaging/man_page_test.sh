#!/bin/bash
# The man page formats without a warning and names every option of the binary's --help, and the
# version it reports.
#
#   man_page_test.sh MAN_PAGE BINARY
set -euo pipefail
page=$1
binary=$2
export LC_ALL=C.UTF-8 MANWIDTH=100
warnings=$(man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "FAIL: man warns: $warnings" >&2; exit 1; }
text=$(man -E ascii -l "$page" | col -b)
status=0
for option in $("$binary" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "$option" <<<"$text" || { echo "FAIL: the man page does not mention $option" >&2; status=1; }
done
grep -qF -- "$("$binary" --version)" <<<"$text" || { echo "FAIL: the man page is not of $("$binary" --version)" >&2; status=1; }
exit "$status"
