#!/usr/bin/env bash
# tests/Game/World/campaign-tables.sh <build-folder>: prints the campaign's
# tables for a person to read: the difficulty walk of every mode with the new
# player on Easy, Normal and Hard (the last two CI leaves out), and the lives
# each build order keeps, given before the world's steps and by each hand;
# then any check that failed.
set -uo pipefail

folder="$1"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
export GLIBC_TUNABLES=glibc.malloc.mmap_threshold=4294967296:glibc.malloc.trim_threshold=4294967296
# The game's log goes to standard error, and is left out.
"$folder/tests/game_tests" --gtest_also_run_disabled_tests \
  --gtest_filter='CampaignDifficultyTest.*:Levels/CampaignPlayTest.IsWonWithLivesToSpare*' 2>/dev/null |
  grep -E -A3 '^(Easy|Normal|Hard|Hardcore)$|^level |^[12]-[1-5] |^lives left|^spare at most|Failure$|^\[  (FAILED|PASSED) ' |
  grep -v -E '^--$|^$|^\[ *(RUN|OK) *\]|^\[-'
