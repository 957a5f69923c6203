#!/usr/bin/env bash
# Builds everything with the tests and runs them headless.
# tools/run-tests.sh [build-folder [cmake options...]]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/build/tests}"
[ $# -gt 0 ] && shift
"$root/tools/build.sh" "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
echo "== build: $SECONDS s"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# Every game test loads the game's atlases into the software renderer, whose
# large buffers malloc would otherwise map and unmap afresh each time: keeping
# them in the heap saves about a third of the suite's time.
export GLIBC_TUNABLES=glibc.malloc.mmap_threshold=4294967296:glibc.malloc.trim_threshold=4294967296
# The sanitisers' allocator keeps what is freed likewise: otherwise it hands
# it back every five seconds, each time flushing every core's address
# translations, and the next atlas faults its pages in again: a fifth of a
# game test shard's time.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_release_to_os_interval_ms=-1"
started=$SECONDS
# A shard that fails shows all it printed, down to the case it failed or
# crashed in.
ctest --test-dir "$folder" --output-on-failure --test-output-size-failed 4000000 -j "$(nproc)"
echo "== tests: $((SECONDS - started)) s"
