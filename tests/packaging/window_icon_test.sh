#!/bin/bash
# The game's window carries the game's icon: run it in a window on a private X server and read
# the icon the window manager would show (the 256 px picture of assets/images/app_icon.svg).
#
#   window_icon_test.sh BINARY WORK_DIR
set -euo pipefail
binary=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

# A free display number, chosen by the server itself.
Xvfb -displayfd 3 -nolisten tcp -screen 0 800x1100x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")" SDL_VIDEODRIVER=x11

"$binary" --until 20 --data-dir "$work/data" >"$work/stdout" 2>"$work/stderr" &
game=$!
window=$(timeout 20 xdotool search --sync --name '^Sky Sums$' | head -n 1) ||
  { cat "$work/stderr" >&2; echo "FAIL: no window named Sky Sums" >&2; exit 1; }
# The icon is set just after the first picture: give it a moment.
icon=""
for _ in $(seq 50); do
  xprop -id "$window" -f _NET_WM_ICON 32c _NET_WM_ICON >"$work/icon" 2>&1 || true
  icon=$(cut -c 1-200 "$work/icon" | head -n 1)
  grep -q '= [0-9]' <<<"$icon" && break
  sleep 0.1
done
echo "${icon:0:80}"
case "$icon" in
  "_NET_WM_ICON(CARDINAL) = 256, 256, "*) ;;
  *) echo "FAIL: the window's icon is not the game's 256 px icon: ${icon:0:120}" >&2; exit 1 ;;
esac
