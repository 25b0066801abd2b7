#!/bin/bash
# Speaks the birds' voice lines in both languages with espeak-ng and writes them as small Ogg
# files under assets/audio/voice/<language>/, and the words the game reads a sum with (the
# numbers 0 to 100, "plus", "minus", "equals") as small Opus files beside them. The sentences
# below are the whole source: the localization files list the clips by key (Sound.Parrot.True.1,
# Voice.Number.7 ...), so a sentence added here needs its key added to
# assets/i18n/<language>.json as well (tools/make_voice.sh --keys prints the lines to paste).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$ROOT/assets/audio/voice"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# A bright, friendly voice: a female variant, pitched up a little, not too fast for a child.
declare -A VOICE=([en-US]="en-us+f3" [mk]="mk+f3")
SPEED=135
PITCH=72

# category|file stem|sentence, per language.
LINES_en_US=(
  "Sound.Parrot.True|parrot_true|Well done!"
  "Sound.Parrot.True|parrot_true|Great job!"
  "Sound.Parrot.True|parrot_true|Super!"
  "Sound.Parrot.True|parrot_true|That's right!"
  "Sound.Parrot.False|parrot_false|Oops!"
  "Sound.Parrot.False|parrot_false|Try again!"
  "Sound.Parrot.False|parrot_false|Not quite!"
  "Sound.Birdy.House|birdy_house|I'm home!"
  "Sound.Birdy.House|birdy_house|Home sweet home!"
)
LINES_mk=(
  "Sound.Parrot.True|parrot_true|Браво!"
  "Sound.Parrot.True|parrot_true|Одлично!"
  "Sound.Parrot.True|parrot_true|Супер!"
  "Sound.Parrot.True|parrot_true|Точно!"
  "Sound.Parrot.False|parrot_false|Упс!"
  "Sound.Parrot.False|parrot_false|Обиди се пак!"
  "Sound.Parrot.False|parrot_false|Не баш!"
  "Sound.Birdy.House|birdy_house|Дома сум!"
  "Sound.Birdy.House|birdy_house|Стигнав дома!"
)

# The words of a sum: key|file stem|what is spoken. Numbers are given as numerals, which the
# voice of each language says in its own words.
WORDS_en_US=("Voice.Plus|plus|plus" "Voice.Minus|minus|minus" "Voice.Equals|equals|equals")
WORDS_mk=("Voice.Plus|plus|плус" "Voice.Minus|minus|минус" "Voice.Equals|equals|еднакво")
# Read to a child who is counting along: slower, a little lower and calmer than the praise, with
# longer gaps between words (-g, in 10 ms units).
WORD_SPEED=115
WORD_PITCH=60
WORD_GAP=4

words_of() {
  local name="WORDS_${1//-/_}[@]" n
  printf '%s\n' "${!name}"
  for n in $(seq 0 100); do printf 'Voice.Number.%d|number_%d|%d\n' "$n" "$n" "$n"; done
}

lines_of() {
  local name="LINES_${1//-/_}[@]"
  printf '%s\n' "${!name}"
}

# Walks the lines of a language, numbering each category from 1: calls $2 with
# language, key, asset path and sentence.
each_line() {
  local language="$1" action="$2" category stem sentence
  declare -A count=()
  while IFS='|' read -r category stem sentence; do
    count[$category]=$(( ${count[$category]:-0} + 1 ))
    "$action" "$language" "$category.${count[$category]}" \
      "audio/voice/$language/${stem}_${count[$category]}.ogg" "$sentence"
  done < <(lines_of "$language")
}

speak() {
  local language="$1" key="$2" asset="$3" sentence="$4"
  mkdir -p "$(dirname "$ROOT/assets/$asset")"
  espeak-ng -v "${VOICE[$language]}" -s "$SPEED" -p "$PITCH" -w "$WORK/raw.wav" "$sentence"
  # Cut the silence at both ends, level it, and keep a short tail so the line does not clip.
  sox -q "$WORK/raw.wav" -r 22050 -c 1 "$WORK/clean.wav" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse gain -n -1 pad 0.02 0.08
  oggenc -Q -q 2 -o "$ROOT/assets/$asset" "$WORK/clean.wav"
  printf '%-6s %-22s %-40s %s\n' "$language" "$key" "$asset" "$sentence"
}

# A word of a sum: mono 16 kHz, silence trimmed to a few milliseconds, levelled with a gentle
# compressor so that every number sounds equally loud, then Opus at a low speech bitrate (a
# word is under two kilobytes).
speak_word() {
  local language="$1" key="$2" asset="$3" sentence="$4"
  mkdir -p "$(dirname "$ROOT/assets/$asset")"
  espeak-ng -v "${VOICE[$language]}" -s "$WORD_SPEED" -p "$WORD_PITCH" -g "$WORD_GAP" -w "$WORK/raw.wav" "$sentence"
  sox -q "$WORK/raw.wav" -r 16000 -c 1 -b 16 "$WORK/clean.wav" \
    silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse \
    compand 0.01,0.2 -70,-70,-40,-20,0,-6 -2 gain -n -1 pad 0.01 0.03
  opusenc --quiet --bitrate 10 --framesize 20 "$WORK/clean.wav" "$ROOT/assets/$asset"
  printf '%-6s %-22s %-40s %s\n' "$language" "$key" "$asset" "$sentence"
}

# Walks the words of a language: calls $2 with language, key, asset path and what is spoken.
each_word() {
  local language="$1" action="$2" key stem sentence
  while IFS='|' read -r key stem sentence; do
    "$action" "$language" "$key" "audio/voice/$language/$stem.opus" "$sentence"
  done < <(words_of "$language")
}

print_key() { printf '    "%s": "%s",\n' "$2" "$3"; }

for tool in espeak-ng sox oggenc opusenc; do
  command -v "$tool" >/dev/null ||
    { echo "make_voice: $tool is missing (apt-get install espeak-ng sox vorbis-tools opus-tools)" >&2; exit 1; }
done

if [[ "${1:-}" == "--keys" ]]; then
  for language in en-US mk; do
    echo "$language:"; each_line "$language" print_key; each_word "$language" print_key
  done
  exit 0
fi
rm -rf "$OUT"
for language in en-US mk; do each_line "$language" speak; each_word "$language" speak_word; done
echo "voice clips: $(du -cb "$OUT"/*/*.opus | tail -1 | cut -f1) bytes of words, $(du -sb "$OUT" | cut -f1) in all"
