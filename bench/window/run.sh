#!/bin/bash
# The real window beside other children's maths programs: starts a virtual X server on a free
# display, launches Sky Sums and whichever of TuxMath, GCompris and eduActiv8 are installed,
# interleaved, RUNS times each, and prints one table of medians with each figure's ratio to the
# best of the others (lower is better for every figure). A benchmark: it asserts nothing.
#
#   bench/window/run.sh [--runs N] [--skysums NAME=BINARY]... [--no-level] [--display N]
#
# Without --skysums it measures build/bench-window/app/skysums (built here, Release). Give it
# more than once to put two builds side by side (before and after a change) in the same run.
# --display N takes that X display number (it must be free) instead of the first free one from 90.
# Peers install with: apt-get install tuxmath gcompris-qt pysiogame
# Needs: xvfb, xdotool (for the TuxMath drill), a C compiler, libx11-dev, libxext-dev.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
runs=5
level=1
display=
declare -a names=() bins=()
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --skysums) names+=("${2%%=*}"); bins+=("$(realpath "${2#*=}")"); shift 2 ;;
    --no-level) level=0; shift ;;
    --display) display=$2; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--skysums NAME=BINARY]... [--no-level] [--display N]" >&2; exit 2 ;;
  esac
done
work=$(mktemp -d "${TMPDIR:-/tmp}/skysums-window-bench.XXXXXX")
if [ ${#bins[@]} -eq 0 ]; then
  cmake -S "$root" -B "$root/build/bench-window" -DCMAKE_BUILD_TYPE=Release -DSKYSUMS_TESTS=OFF -DSKYSUMS_BENCH=OFF >/dev/null
  cmake --build "$root/build/bench-window" --target skysums -j "${SKYSUMS_JOBS:-4}" >/dev/null
  names=(skysums); bins=("$root/build/bench-window/app/skysums")
fi
probe=$work/window_probe
cc -O2 -o "$probe" "$here/window_probe.c" -lX11 -lXext

# A display nobody uses, with the size TuxMath's menu positions below were taken at.
if [ -z "$display" ]; then
  display=90
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
elif [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; then
  echo "$0: display :$display is in use" >&2; exit 2
fi
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true' EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

declare -a peers=()
[ -x /usr/lib/tuxmath/tuxmath ] && peers+=(tuxmath)
[ -x /usr/games/gcompris-qt ] && peers+=(gcompris)
[ -f /usr/share/games/pysiogame/eduactiv8.py ] && peers+=(eduactiv8)

# One launch: measure PROGRAM KIND RUN FIRST SECOND -> a line in results.txt
measure() {
  local program=$1 kind=$2 run=$3 first=$4 second=$5 home cwd=$work
  local -a cmd
  home=$work/home/$program; mkdir -p "$home" "$work/runtime"; chmod 700 "$work/runtime"
  case $program in
    tuxmath) cmd=(/usr/lib/tuxmath/tuxmath) ;;
    gcompris) cmd=(/usr/games/gcompris-qt) ;;
    eduactiv8) cmd=(/usr/bin/python3 /usr/share/games/pysiogame/eduactiv8.py); cwd=/usr/share/games/pysiogame ;;
    *) local i
       for i in "${!names[@]}"; do [ "${names[$i]}" = "$program" ] && cmd=("${bins[$i]}"); done
       cmd+=(--data-dir "$(mktemp -d "$work/data.XXXXXX")")
       [ "$kind" = level ] && cmd+=(--autoplay) ;;
  esac
  local clicks=""
  if [ "$program" = tuxmath ] && [ "$kind" = level ]; then
    # Play Alone -> Training Academy -> "Addition: Sums to 20", at 1280 x 1024.
    ( sleep 4; xdotool mousemove 690 277 click 1; sleep 2; xdotool mousemove 700 282 click 1
      sleep 2; xdotool mousemove 720 609 click 1 ) &
    clicks=$!
  fi
  local line
  line=$(cd "$cwd" && HOME=$home XDG_RUNTIME_DIR=$work/runtime WINDOW_PROBE_LOG=$work/$program-$kind-$run.log \
         "$probe" "$first" "$second" -- "${cmd[@]}")
  [ -z "$clicks" ] || wait "$clicks" || true
  echo "$program $kind $line" >>"$work/results.txt"
  echo "  $program $kind $run: $line" >&2
}

# Waits until no window of the last program is left on the screen.
settle() {
  local n w
  for _ in $(seq 50); do
    n=0
    for w in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/{print $1}'); do
      xwininfo -id "$w" 2>/dev/null | grep -q IsViewable && n=$((n + 1))
    done
    [ "$n" = 0 ] && break
    sleep 0.2
  done
  sleep 1
}

programs=("${peers[@]}" "${names[@]}")
echo "display :$display; programs: ${programs[*]}; $runs runs each" >&2
for p in "${programs[@]}"; do settle; measure "$p" warm 0 3 4 >/dev/null 2>&1; done  # caches warm
: >"$work/results.txt"
for r in $(seq "$runs"); do
  for p in "${programs[@]}"; do settle; measure "$p" menu "$r" 10 20; done
done
if [ "$level" = 1 ]; then
  for r in $(seq "$runs"); do
    for p in "${peers[@]}" "${names[@]}"; do
      [ "$p" = gcompris ] || [ "$p" = eduactiv8 ] && continue  # no scripted way into a drill
      settle; measure "$p" level "$r" 50 60
    done
  done
fi
python3 "$here/table.py" "$work/results.txt" "${peers[*]}" "${names[*]}"
echo "(raw figures: $work/results.txt)" >&2
