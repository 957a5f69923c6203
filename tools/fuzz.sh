#!/usr/bin/env bash
# Builds the fuzz targets of the readers of untrusted input with clang
# (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs them
# headless, side by side, each from its seeds: the game's generated data, the
# committed data and the test fixtures.
# Usage: tools/fuzz.sh <target|all> [seconds]
# Without seconds each target runs for its own default. Exits non-zero when
# any target finds something; the inputs are kept in build/fuzz/findings/.
# The generated data is taken from a build that has made it (build/*/bin),
# or from the folder in LF_FUZZ_DATA.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/fuzz"
[ $# -ge 1 ] || { sed -n 's/^# Usage: //p' "$0"; exit 2; }
wanted="$1"
seconds="${2:-}"

# target: default seconds, seed files (globs below the repository root, or
# below the generated data as data:...), extra libFuzzer options.
targets=(psd text pack profiles layers sound_sheet catalogue font dds png tga bmp gif jpg particles anim mesh game_xml shader game_text level route_cache upgrades prototypes campaign_tables logo_list tutorial spells play_link)
default_seconds=3
declare -A time seeds options
time[psd]=25 seeds[psd]="tests/Psd/Fixtures/*.psd"
# Large but legal images are allowed up to the decoder's own limits.
options[psd]="-dict=$root/tests/Psd/Fuzz/psd.dict -rss_limit_mb=2560 -max_len=65536 -timeout=20"
seeds[text]="data/game.xml data:kp/sounds_sheet.csv tests/Core/File/Fuzz/Seeds/profiles.xml"
seeds[pack]="tests/Core/File/Fuzz/Seeds/*.dat"
seeds[profiles]="tests/Core/File/Fuzz/Seeds/profiles*.xml tests/Core/File/Fixtures/*.xml"
options[profiles]="-dict=$root/tests/Core/File/Fuzz/profiles.dict"
seeds[layers]="tests/Core/File/Fuzz/Seeds/layers.xml"
seeds[sound_sheet]="data:kp/sounds_sheet.csv"
seeds[catalogue]="tests/Core/Purchase/Fuzz/Seeds/*.xml"
seeds[font]="tests/Core/Render/Fuzz/Seeds/*.fnt data:kp/data/fonts/*.fnt"
seeds[dds]="tests/Core/Render/Fuzz/Seeds/*.dds"
# The spells' icons are among the smallest pictures the game ships.
seeds[png]="data:kp/data/spells/*.png"
# The game ships no pictures of the other kinds: the decoders' test pictures,
# damaged ones among them.
seeds[tga]="tests/Platform/Fixtures/Images/*.tga"
seeds[bmp]="tests/Platform/Fixtures/Images/*.bmp"
seeds[gif]="tests/Platform/Fixtures/Images/*.gif"
seeds[jpg]="tests/Platform/Fixtures/Images/*.jpg"
# Pictures are read at the longest side a device takes, where a header of a
# few bytes may claim a gigabyte: a picture has at most 4096 x 4096 pixels,
# 64 MiB of them, and the limits hold the readers to that budget, however a
# file is padded.
for image in png tga bmp gif jpg dds; do options[$image]="-rss_limit_mb=512 -malloc_limit_mb=128"; done
seeds[particles]="data/fx/*.ptc"
seeds[anim]="data:data/dialogs/*.anim"
seeds[mesh]="tests/Core/Animation/Fuzz/Seeds/*.lib"
seeds[game_xml]="data/game.xml"
seeds[game_text]="data/kp/strings_en.csv data/kp/config.xml data/kp/tutorial.xml"
# The game's own smaller readers take two seconds each (the tutorial, whose
# map takes one to make, the default), so that the stage keeps its length.
time[level]=2 seeds[level]="data/kp/levels_normal/*.xml data/kp/levels_hardcore/*.xml"
# The game ships no caches: the seed is the one the route builder computes for
# the campaign's first level, whose routes the target reads the cache with.
time[route_cache]=2 seeds[route_cache]="tests/Game/Fuzz/Seeds/*.cache"
time[upgrades]=2 seeds[upgrades]="data/kp/upgrades.xml"
# Every prototype sheet seeds the one the target reads: they are read alike.
time[prototypes]=2 seeds[prototypes]="data/kp/towers_sheet.csv data/kp/units_sheet.csv data/kp/ammo_sheet.csv"
time[campaign_tables]=2 seeds[campaign_tables]="data/kp/setup_sheet.csv data/kp/unlocks.csv"
time[logo_list]=2 seeds[logo_list]="data/logo/logo.ini"
time[spells]=2 seeds[spells]="data/kp/spells_sheet.csv tests/Game/Fuzz/Seeds/spells-odd-rows.csv"
time[play_link]=2 seeds[play_link]="data/play.url tests/Game/Fuzz/Seeds/play-link-among-sections.url"
# The tutorial's map and pages come from the generated data.
seeds[tutorial]="data/kp/tutorial.xml"
# The shader seeds are the built-in shaders, cut out of their header below.
seeds[shader]="" options[shader]="-dict=$root/tests/Platform/Fuzz/hlsl.dict"

find_data() {
  if [ -n "${LF_FUZZ_DATA:-}" ]; then echo "$LF_FUZZ_DATA"; return; fi
  for bin in "$root"/build/*/bin; do
    [ -d "$bin/kp" ] && { echo "$bin"; return; }
  done
  echo ""
}
data="$(find_data)"
[ -n "$data" ] || echo "No generated data found (build the game first): only the committed seeds are used" >&2

# lld links the thirty targets in a fraction of the time ld takes.
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Fuzz \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DLF_FUZZ=ON -DLF_BUILD_TESTS=OFF >/dev/null
cmake --build "$out" --target fuzzers

copy_seeds() {
  local target="$1" corpus="$2" pattern file
  for pattern in ${seeds[$target]}; do
    case "$pattern" in
      data:*) [ -n "$data" ] || continue; pattern="$data/${pattern#data:}" ;;
      *) pattern="$root/$pattern" ;;
    esac
    for file in $pattern; do
      [ -f "$file" ] && cp "$file" "$corpus/"
    done
  done
  if [ "$target" = shader ]; then
    awk -v dir="$corpus" '
      /R"\($/ { file = sprintf("%s/builtin-%d.hlsl", dir, ++count); inside = 1; next }
      /^\)";$/ { inside = 0; close(file); next }
      inside { print > file }' "$root/Core/Render/DX9/BuiltInShaders.h"
  fi
}

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# Targets that write their input as a file get a folder of their own in
# memory, where the profiles' synced writes cost nothing.
scratch="$(mktemp -d "$([ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/lanternfall-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"

run() {
  local target="$1" corpus="$out/corpus/$1"
  mkdir -p "$corpus" "$out/findings"
  copy_seeds "$target" "$corpus"
  echo "== $target"
  # The game reads its animations relative to the data root. Paths given to
  # the fuzzer are absolute: some targets change the current folder before
  # it reads its corpus.
  (cd "${data:-$root}" && "$out/fuzz/${target}_fuzzer" -max_total_time="${seconds:-${time[$target]:-$default_seconds}}" \
    ${options[$target]:-} -artifact_prefix="$out/findings/$target-" "$corpus")
}

# Every target, as many side by side as there are cores, each for its own
# seconds; a target's output is shown whole when it ends.
run_all() {
  local logs="$scratch/logs" target running=0 failed=0
  mkdir -p "$logs"
  for target in "${targets[@]}"; do
    if [ "$running" -ge "$(nproc)" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
    (
      if run "$target" >"$logs/$target" 2>&1; then code=0; else code=$?; fi
      flock "$logs" cat "$logs/$target"
      exit "$code"
    ) &
    running=$((running + 1))
  done
  for ((; running > 0; running--)); do wait -n || failed=1; done
  return "$failed"
}

status=0
if [ "$wanted" = all ]; then
  run_all || status=1
elif [ -n "${seeds[$wanted]+known}" ]; then
  run "$wanted" || status=1
else
  echo "Unknown target '$wanted'; the targets: all ${targets[*]}" >&2
  exit 2
fi
exit "$status"
