#!/bin/bash
# Makes the game's sound effects and its two music loops with sox, and writes them as small Ogg
# files to assets/audio/. Everything is synthesised here from tones and noise; run it again after
# changing a sound (the output is the same on every run).
#
#   tools/make_sounds.sh            all sounds
#   tools/make_sounds.sh pop chime  only these (names as below, without .ogg)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$ROOT/assets/audio"
RATE=22050
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

for tool in sox oggenc awk; do
  command -v "$tool" >/dev/null || { echo "make_sounds: $tool is missing (apt-get install sox vorbis-tools)" >&2; exit 1; }
done
mkdir -p "$OUT"

# ---- building blocks ---------------------------------------------------------------------------

# sox reading nothing and writing one mono channel at our rate.
gen() { local out="$1"; shift; sox -q -n -r "$RATE" -c 1 -b 16 "$out" "$@"; }

# The frequency of a note name (C4 = middle C, A4 = 440 Hz; sharps as C#4).
freq() {
  awk -v n="$1" 'BEGIN {
    split("C C# D D# E F F# G G# A A# B", names, " ");
    name = substr(n, 1, length(n) - 1); octave = substr(n, length(n)) + 0;
    for (i = 1; i <= 12; i++) if (names[i] == name) semi = i - 1;
    printf "%.3f", 440 * 2 ^ ((octave * 12 + semi - 57) / 12) }'
}

# Seconds of silence.
rest() { gen "$1" trim 0 "$2"; }

# One note of an instrument, exactly `dur` seconds long so that voices stay in step.
#   bell: a struck bar (a sine and a quiet partial, dying away)
#   pluck: a plucked string
#   soft: a round sine with a gentle rise and fall (pads, bass)
#   brass: a bright buzzy tone for fanfares
note() {
  local out="$1" voice="$2" name="$3" dur="$4" vol="${5:-0.8}" f
  if [[ "$name" == "-" ]]; then rest "$out" "$dur"; return; fi
  f="$(freq "$name")"
  case "$voice" in
    bell)  gen "$out" synth "$dur" sine "$f" sine "$(awk -v f="$f" 'BEGIN{print f*4}')" remix 1v0.85,2v0.15 \
             fade l 0.004 "$dur" "$dur" vol "$vol" ;;
    pluck) gen "$out" synth "$dur" pluck "$f" fade q 0.002 "$dur" "$(awk -v d="$dur" 'BEGIN{print d*0.6}')" vol "$vol" ;;
    soft)  gen "$out" synth "$dur" sine "$f" fade h "$(awk -v d="$dur" 'BEGIN{print d*0.25}')" "$dur" \
             "$(awk -v d="$dur" 'BEGIN{print d*0.4}')" vol "$vol" ;;
    brass) gen "$out" synth "$dur" sawtooth "$f" sine "$f" remix 1v0.5,2v0.5 vol "$vol" lowpass 2200 \
             fade t 0.02 "$dur" "$(awk -v d="$dur" 'BEGIN{print d*0.3}')" ;;
    *) echo "make_sounds: unknown voice $voice" >&2; exit 1 ;;
  esac
}

# A line of notes "NAME:BEATS ..." ("-" is a rest) played by one voice at `beat` seconds a beat.
line() {
  local out="$1" voice="$2" beat="$3" vol="$4" notes="$5" parts=() i=0 n b
  for token in $notes; do
    n="${token%%:*}"; b="${token##*:}"
    note "$WORK/part_$i.wav" "$voice" "$n" "$(awk -v b="$b" -v s="$beat" 'BEGIN{print b*s}')" "$vol"
    parts+=("$WORK/part_$i.wav"); i=$((i + 1))
  done
  sox -q "${parts[@]}" "$out"
  rm -f "${parts[@]}"
}

# Several lines of equal length played together.
mix() { local out="$1"; shift; sox -q -m "$@" "$out"; }

# The finished clip: trimmed of trailing silence, levelled, written as Ogg.
finish() {
  local wav="$1" name="$2" quality="${3:-3}"
  sox -q "$wav" "$WORK/final.wav" reverse silence 1 0.01 0.2% reverse gain -n -1
  oggenc -Q -q "$quality" -o "$OUT/$name.ogg" "$WORK/final.wav"
  printf '%-22s %5.2f s %6d bytes\n' "$name.ogg" "$(soxi -D "$WORK/final.wav")" "$(stat -c %s "$OUT/$name.ogg")"
}

# A loop keeps its exact length: no trimming, so it comes round on the beat.
finish_loop() {
  local wav="$1" name="$2"
  sox -q "$wav" "$WORK/final.wav" gain -n -2
  oggenc -Q -q 1 -o "$OUT/$name.ogg" "$WORK/final.wav"
  printf '%-22s %5.2f s %6d bytes\n' "$name.ogg" "$(soxi -D "$WORK/final.wav")" "$(stat -c %s "$OUT/$name.ogg")"
}

# ---- effects -----------------------------------------------------------------------------------

make_pop() {  # a balloon bursting: a snap of noise over a quick falling "bloop"
  gen "$WORK/a.wav" synth 0.09 pinknoise vol 0.8 highpass 900 fade q 0 0.09 0.085
  gen "$WORK/b.wav" synth 0.16 sine 720-180 fade q 0.003 0.16 0.13 vol 0.7
  sox -q -m "$WORK/a.wav" "$WORK/b.wav" "$WORK/c.wav"
  finish "$WORK/c.wav" pop
}

make_pop_low() {  # the duller burst of a balloon of the wrong colour
  gen "$WORK/a.wav" synth 0.12 brownnoise vol 0.8 lowpass 1200 fade q 0 0.12 0.11
  gen "$WORK/b.wav" synth 0.22 sine 300-90 fade q 0.003 0.22 0.18 vol 0.8
  sox -q -m "$WORK/a.wav" "$WORK/b.wav" "$WORK/c.wav"
  finish "$WORK/c.wav" pop_low
}

make_chime() {  # all balloons popped: a bright rising arpeggio of bells
  line "$WORK/a.wav" bell 0.09 0.7 "C6:1 E6:1 G6:1 C7:6"
  finish "$WORK/a.wav" chime
}

make_info() {  # a rain ended with balloons left: two gentle bells
  line "$WORK/a.wav" bell 0.16 0.7 "G5:1 E5:5"
  finish "$WORK/a.wav" info
}

make_warning() {  # time is up: two low wobbling horn calls
  gen "$WORK/a.wav" synth 0.28 square 392 vol 0.5 tremolo 18 60 lowpass 1500 fade t 0.01 0.28 0.06
  gen "$WORK/b.wav" synth 0.42 square 330 vol 0.5 tremolo 18 60 lowpass 1500 fade t 0.01 0.42 0.2
  rest "$WORK/r.wav" 0.05
  sox -q "$WORK/a.wav" "$WORK/r.wav" "$WORK/b.wav" "$WORK/c.wav"
  finish "$WORK/c.wav" warning
}

make_wrong() {  # a wrong answer: a soft falling "oh-oh"
  gen "$WORK/a.wav" synth 0.2 triangle 494 fade q 0.01 0.2 0.05 vol 0.6
  gen "$WORK/b.wav" synth 0.35 triangle 370-330 fade q 0.01 0.35 0.2 vol 0.6
  sox -q "$WORK/a.wav" "$WORK/b.wav" "$WORK/c.wav"
  finish "$WORK/c.wav" wrong
}

make_new_task() {  # a new sum: a quick upward blip
  gen "$WORK/a.wav" synth 0.14 sine 660-1320 fade q 0.005 0.14 0.08 vol 0.6
  finish "$WORK/a.wav" new_task
}

make_fanfares() {  # the end of a stage: three fanfares of different lengths
  line "$WORK/m.wav" brass 0.14 0.6 "C5:1 E5:1 G5:1 C6:5"
  line "$WORK/b.wav" soft 0.14 0.5 "C3:4 C3:4"
  mix "$WORK/f.wav" "$WORK/m.wav" "$WORK/b.wav"
  finish "$WORK/f.wav" fanfare_short

  line "$WORK/m.wav" brass 0.15 0.6 "G4:1 C5:1 E5:1 G5:2 E5:1 G5:1 C6:9"
  line "$WORK/h.wav" brass 0.15 0.35 "-:4 C5:2 C5:1 E5:1 G5:8 -:0"
  line "$WORK/b.wav" soft 0.15 0.5 "C3:4 G2:4 C3:8"
  mix "$WORK/f.wav" "$WORK/m.wav" "$WORK/h.wav" "$WORK/b.wav"
  finish "$WORK/f.wav" fanfare_medium

  line "$WORK/m.wav" brass 0.15 0.6 "C5:1 C5:1 C5:1 E5:3 D5:1 D5:1 D5:1 F5:3 E5:1 G5:1 C6:2 G5:1 E5:1 C6:8"
  line "$WORK/p.wav" pluck 0.15 0.5 "C4:2 E4:2 G4:2 E4:2 D4:2 F4:2 A4:2 F4:2 E4:2 G4:2 C5:2 G4:2 C5:8"
  line "$WORK/b.wav" soft 0.15 0.5 "C3:6 G2:6 C3:6 G2:4 C3:8"
  mix "$WORK/f.wav" "$WORK/m.wav" "$WORK/p.wav" "$WORK/b.wav"
  finish "$WORK/f.wav" fanfare_long
}

make_rain_start() {  # the balloon rain begins: a rising swish and a sparkle of bells
  gen "$WORK/a.wav" synth 0.9 pinknoise vol 0.5 sinc 1500-6000 fade q 0.5 0.9 0.4
  line "$WORK/b.wav" bell 0.07 0.6 "C6:1 D6:1 E6:1 G6:1 A6:1 C7:8"
  sox -q -m "$WORK/a.wav" "$WORK/b.wav" "$WORK/c.wav"
  finish "$WORK/c.wav" rain_start
}

make_rocket() {  # a fireworks rocket: a hissing whoosh that rises and fades
  gen "$WORK/a.wav" synth 1.6 pinknoise vol 0.5 highpass 700 lowpass 5000 flanger 0 2 0 70 0.5 sine fade q 0.25 1.6 1.0
  gen "$WORK/b.wav" synth 1.6 sine 300-1400 fade q 0.3 1.6 1.2 vol 0.15
  sox -q -m "$WORK/a.wav" "$WORK/b.wav" "$WORK/c.wav"
  finish "$WORK/c.wav" rocket_whoosh
}

make_fireworks() {  # a burst of fireworks: a thump and crackles
  gen "$WORK/a.wav" synth 0.3 brownnoise vol 0.8 lowpass 400 fade q 0.002 0.3 0.28
  local parts=() i
  for i in 0 1 2 3 4 5 6 7; do
    gen "$WORK/k$i.wav" synth 0.03 whitenoise vol 0.5 highpass 2500 fade q 0 0.03 0.028
    rest "$WORK/r$i.wav" "0.0$((3 + (i * 7) % 6))"
    parts+=("$WORK/r$i.wav" "$WORK/k$i.wav")
  done
  sox -q "${parts[@]}" "$WORK/k.wav"
  sox -q -m "$WORK/a.wav" "$WORK/k.wav" "$WORK/c.wav"
  finish "$WORK/c.wav" fireworks
}

make_tint_shot() {  # a tint shot: a short "pew"
  gen "$WORK/a.wav" synth 0.22 sine 1400-350 fade q 0.003 0.22 0.15 vol 0.6
  finish "$WORK/a.wav" tint_shot
}

make_clicks() {  # interface clicks, four pitches
  local n=1 f
  for f in 1300 1000 1600 800; do
    gen "$WORK/a.wav" synth 0.05 sine "$f" sine "$((f * 2))" remix 1v0.8,2v0.2 fade q 0.001 0.05 0.045 vol 0.7
    finish "$WORK/a.wav" "click_$n"
    n=$((n + 1))
  done
}

make_birds() {  # a bird's happy tweet, its sad "aww" and a little song
  local parts=() i
  for i in 0 1 2; do
    gen "$WORK/t$i.wav" synth 0.07 sine 2600-3600 fade q 0.005 0.07 0.03 vol 0.5
    rest "$WORK/r$i.wav" 0.04
    parts+=("$WORK/t$i.wav" "$WORK/r$i.wav")
  done
  sox -q "${parts[@]}" "$WORK/c.wav"
  finish "$WORK/c.wav" bird_tweet

  gen "$WORK/a.wav" synth 0.5 sine 900-520 tremolo 7 30 fade q 0.02 0.5 0.25 vol 0.5
  finish "$WORK/a.wav" bird_sad

  line "$WORK/a.wav" bell 0.1 0.5 "E7:1 G7:1 E7:1 C7:2 D7:1 E7:1 G7:3"
  gen "$WORK/b.wav" synth 1.0 sine 3000 tremolo 30 40 fade q 0.01 1.0 0.8 vol 0.08
  sox -q -m "$WORK/a.wav" "$WORK/b.wav" "$WORK/c.wav"
  finish "$WORK/c.wav" bird_song
}

# ---- music -------------------------------------------------------------------------------------

# Soft ticks on the off-beats: a light pulse under the tune.
ticks() {
  local out="$1" beats="$2" beat="$3" parts=() i half
  half="$(awk -v s="$beat" 'BEGIN{print s/2}')"
  gen "$WORK/tick.wav" synth 0.02 whitenoise vol 0.25 highpass 5000 fade q 0 0.02 0.018
  gen "$WORK/tickpad.wav" trim 0 "$(awk -v h="$half" 'BEGIN{print h-0.02}')"
  rest "$WORK/half.wav" "$half"
  for ((i = 0; i < beats; i++)); do parts+=("$WORK/half.wav" "$WORK/tick.wav" "$WORK/tickpad.wav"); done
  sox -q "${parts[@]}" "$out"
}

make_music_menu() {  # a calm, bouncy tune on bells over a soft bass: 8 bars at 100 beats a minute
  local beat=0.6
  line "$WORK/m.wav" bell $beat 0.55 \
    "E5:1 G5:1 A5:1 G5:1  E5:1 D5:1 C5:2  D5:1 E5:1 G5:1 E5:1  D5:3 -:1 \
     E5:1 G5:1 A5:1 C6:1  A5:1 G5:1 E5:2  D5:1 E5:1 D5:1 C5:1  C5:3 -:1"
  line "$WORK/p.wav" pluck $beat 0.35 \
    "C4:1 E4:1 G4:1 E4:1  A3:1 C4:1 E4:1 C4:1  F3:1 A3:1 C4:1 A3:1  G3:1 B3:1 D4:1 B3:1 \
     C4:1 E4:1 G4:1 E4:1  A3:1 C4:1 E4:1 C4:1  F3:1 A3:1 C4:1 A3:1  G3:1 B3:1 C4:2"
  line "$WORK/b.wav" soft $beat 0.6 "C3:4 A2:4 F2:4 G2:4 C3:4 A2:4 F2:4 G2:2 C3:2"
  ticks "$WORK/t.wav" 32 $beat
  mix "$WORK/f.wav" "$WORK/m.wav" "$WORK/p.wav" "$WORK/b.wav" "$WORK/t.wav"
  finish_loop "$WORK/f.wav" music_menu
}

make_music_level() {  # a livelier tune for the task level: 8 bars at 120 beats a minute
  local beat=0.5
  line "$WORK/m.wav" pluck $beat 0.6 \
    "G4:1 C5:1 E5:1 C5:1  D5:1 E5:1 D5:2  C5:1 E5:1 G5:1 E5:1  F5:1 E5:1 D5:2 \
     G4:1 C5:1 E5:1 G5:1  A5:1 G5:1 E5:2  F5:1 E5:1 D5:1 B4:1  C5:3 -:1"
  line "$WORK/h.wav" bell $beat 0.25 \
    "-:2 G5:2  -:2 F5:2  -:2 G5:2  -:2 A5:2  -:2 G5:2  -:2 C6:2  -:2 B5:2  -:2 C6:2"
  line "$WORK/b.wav" soft $beat 0.65 \
    "C3:2 G2:2 G2:2 D3:2 A2:2 E3:2 F2:2 G2:2 C3:2 G2:2 A2:2 E3:2 F2:2 G2:2 C3:2 C3:2"
  ticks "$WORK/t.wav" 32 $beat
  mix "$WORK/f.wav" "$WORK/m.wav" "$WORK/h.wav" "$WORK/b.wav" "$WORK/t.wav"
  finish_loop "$WORK/f.wav" music_level
}

# ---- run ---------------------------------------------------------------------------------------

ALL=(pop pop_low chime info warning wrong new_task fanfares rain_start rocket fireworks tint_shot clicks birds
     music_menu music_level)
WANTED=("$@")
[[ ${#WANTED[@]} -eq 0 ]] && WANTED=("${ALL[@]}")
for name in "${WANTED[@]}"; do
  if ! declare -F "make_$name" >/dev/null; then
    echo "make_sounds: no sound called $name (known: ${ALL[*]})" >&2
    exit 2
  fi
  "make_$name"
done
