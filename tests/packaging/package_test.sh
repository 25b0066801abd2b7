#!/bin/bash
# Builds the Debian package with tools/package, unpacks it into a temporary root and checks it as
# a user would meet it: the files in their places, nothing the game does not read, at most 3 MB
# installed, the unpacked binary running headless from there on its own assets (which play as the
# source tree's do), and the distribution's checkers (lintian, the metadata validator) finding no
# error.
#
#   package_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
rm -rf "$work/out" "$work/root" "$work/run"
mkdir -p "$work/out" "$work/root" "$work/run"

fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$(SKYSUMS_PACKAGE_BUILD="$work/build" "$source_dir/tools/package" "$work/out" | tail -n 1)
root=$(cd "$work/root" && pwd -P)  # as the binary sees its own path
dpkg-deb -x "$deb" "$root"
field() { dpkg-deb -f "$deb" "$1"; }

# The version it reports is the package's.
binary="$root/usr/games/skysums"
[ "$("$binary" --version)" = "Sky Sums $(field Version)" ] ||
  fail "--version says '$("$binary" --version)', the package is $(field Version)"
[ "$(basename "$deb")" = "skysums_$(field Version)_$(field Architecture).deb" ] || fail "package named $(basename "$deb")"

# Libraries found by the library scan, and the fonts the game opens at run time.
depends=$(field Depends)
for needed in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 fonts-sil-andika fonts-dejavu-core; do
  grep -q "\b$needed\b" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# SDL2_mixer is opened at the first sound, so the library scan cannot see it: it is named above,
# and the loader is not asked for it at launch.
if objdump -p "$binary" | grep -q 'NEEDED.*libSDL2_mixer'; then
  fail "the binary is linked to SDL2_mixer: the loader would load its libraries at every launch"
fi

# Everything the desktop needs, where it looks for it.
for f in usr/games/skysums usr/share/applications/org.skysums.game.desktop usr/share/metainfo/org.skysums.game.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/org.skysums.game.svg usr/share/man/man6/skysums.6.gz \
         usr/share/doc/skysums/copyright usr/share/doc/skysums/changelog.gz usr/share/skysums/assets/scenes/Boot.json; do
  [ -f "$root/$f" ] || fail "the package has no /$f"
done
for size in 16 32 48 64 128 256 512; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/org.skysums.game.png"
  [ -f "$png" ] || fail "no ${size} px icon"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "$png is $(identify -format '%wx%h' "$png")"
done
file -b "$binary" | grep -q 'stripped' && ! file -b "$binary" | grep -q 'not stripped' || fail "the binary is not stripped"

# Nothing that only the developers read: notes, build files, test fixtures, scripts.
strays=$(cd "$root" && find . -type f \( -name '*.md' -o -name 'CMakeLists.txt' -o -name '*.cmake' -o -name '*.py' \
         -o -name '*.sh' -o -name '*.in' -o -path '*fixtures*' -o -path '*/tests/*' \) -print)
[ -z "$strays" ] || fail "files the game does not read: $strays"

# Installed size: what apt reports (Installed-Size, in KiB) and the files themselves.
# 3 MB: what a children's game has any business taking. (It was raised to 3150000 for a while,
# before the package was built for size; the parents' page and play history fit under 3 MB.)
limit=3000000
installed=$(( $(field Installed-Size) * 1024 ))
files=$(find "$root" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
echo "installed size: $installed bytes (Installed-Size $(field Installed-Size) KiB); files: $files bytes;" \
     "binary: $(stat -c %s "$binary") bytes; assets: $(du -sb "$root/usr/share/skysums" | cut -f1) bytes"
[ "$installed" -le "$limit" ] || fail "the package installs $installed bytes, more than $limit"
[ "$files" -le "$limit" ] || fail "the package's files come to $files bytes, more than $limit"

# The unpacked binary runs from its own root: no --assets, and its assets are the package's.
run="$work/run"
code=0
"$binary" --headless --until 5 --seed 1 --data-dir "$run/data" \
  --screenshot "4:$run/shot.png" >"$run/stdout" 2>"$run/stderr" || code=$?
[ "$code" -eq 0 ] || { cat "$run/stderr" >&2; fail "the unpacked game ended with $code"; }
[ -f "$run/shot.png" ] || fail "no screenshot"
[ "$(identify -format '%wx%h' "$run/shot.png")" = "540x960" ] || fail "screenshot is $(identify -format '%wx%h' "$run/shot.png")"
# A drawn menu has many colours and a spread of brightness; a blank or one-colour frame has neither.
colours=$(identify -format '%k' "$run/shot.png")
spread=$(identify -format '%[fx:int(1000*standard_deviation)]' "$run/shot.png")
[ "$colours" -ge 200 ] && [ "$spread" -ge 50 ] || fail "the screenshot looks blank ($colours colours, spread $spread/1000)"

# ... and those assets are the ones it found: without them it stops, naming where it looked,
# first beside itself. (A copy installed system-wide would be found instead: then this cannot tell.)
mv "$root/usr/share/skysums/assets" "$root/usr/share/skysums/assets.away"
code=0
"$binary" --headless --until 1 --data-dir "$run/data" >/dev/null 2>"$run/stderr-without" || code=$?
mv "$root/usr/share/skysums/assets.away" "$root/usr/share/skysums/assets"
if [ -d /usr/share/skysums/assets/scenes ]; then
  echo "note: /usr/share/skysums holds an installed copy; not checking that the unpacked game needs its own"
else
  [ "$code" -eq 1 ] || fail "without its own assets the unpacked game ended with $code (found others?)"
  grep -qF "looked in: $root/usr/games/assets $root/usr/share/skysums/assets" "$run/stderr-without" ||
    fail "the unpacked game does not look beside itself first: $(cat "$run/stderr-without")"
  if grep -qF " $source_dir/assets" "$run/stderr-without"; then fail "the packaged game looks in the source tree"; fi
fi

# The installed assets are compacted, not changed: a seeded level played by the built-in player on
# them leaves the same trace as on the source tree's assets (which --assets still selects).
for which in own source; do
  assets=()
  [ "$which" = source ] && assets=(--assets "$source_dir/assets")
  rm -rf "$run/data-level"
  "$binary" --headless --autoplay --until 120 --seed 4 --now 2026-12-24T10:00:00 --data-dir "$run/data-level" \
    --trace "$run/level-$which.jsonl" "${assets[@]}" 2>"$run/level-$which.stderr" ||
    { cat "$run/level-$which.stderr" >&2; fail "a level on the $which assets failed"; }
done
grep -q '"name":"LevelTaskAdd","phase":"activated"' "$run/level-own.jsonl" || fail "the built-in player reached no level"
cmp -s "$run/level-own.jsonl" "$run/level-source.jsonl" ||
  fail "the game plays differently on its installed assets: diff $run/level-own.jsonl $run/level-source.jsonl"

# The desktop entry, icons and metadata as the software centre reads them from the tree.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree found problems"

# lintian: no error; its warnings are shown for the record.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"
echo "package test passed: $deb"
