#!/usr/bin/env bash
# Checks, without changing any file, that every C++ source and header of the
# source folders is laid out as .clang-format says. Prints the files that are
# not, one a line, and exits 1 when there are any; exits 2 when the check
# itself cannot run. `clang-format -i <file>...` lays them out.
#
# Usage: tools/check-format.sh [path...]   (from the repository root; default:
# every source folder)
# CLANG_FORMAT names the program when it is not clang-format-14 or clang-format.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# Releases of clang-format lay some code out differently: a file formatted by
# one would fail the check of another. The style was settled with 14.
tool="${CLANG_FORMAT:-}"
if [[ -z "$tool" ]]; then
  tool=clang-format
  if command -v clang-format-14 >/dev/null; then
    tool=clang-format-14
  fi
fi
if ! version="$("$tool" --version 2>/dev/null)"; then
  echo "check-format: cannot run $tool" >&2
  exit 2
fi
if [[ ! "$version" =~ version\ 14\. ]]; then
  echo "check-format: $tool is not clang-format 14: $version" >&2
  exit 2
fi

folders=("$@")
if ((${#folders[@]} == 0)); then
  folders=(Core Framework Psd Platform Game tests benchmarks tools)
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Batches of files run side by side, each writing its report to a file of its
# own: clang-format writes its diagnostics unbuffered, and the lines of
# batches sharing one pipe would mix. One diagnostic a file is enough to name
# it.
status=0
# shellcheck disable=SC2016 # the batch's own shell expands its script
find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 -r -P "$(nproc)" -n 40 sh -c '
    tool="$1" work="$2"
    shift 2
    "$tool" --style=file --dry-run --Werror --ferror-limit=1 "$@" >/dev/null 2>"$(mktemp "$work/batch.XXXXXX")"
  ' sh "$tool" "$work" || status=$?

files="$(cat "$work"/batch.* 2>/dev/null |
  sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)"

# xargs says 123 when some batch found a file to format; anything else, or a
# failure that names no file, is clang-format or the search going wrong.
if { ((status != 0)) && ((status != 123)); } || { ((status == 123)) && [[ -z "$files" ]]; }; then
  cat "$work"/batch.* >&2 2>/dev/null || true
  echo "check-format: the check failed (status $status)" >&2
  exit 2
fi
if [[ -n "$files" ]]; then
  printf '%s\n' "$files"
  echo "check-format: $(printf '%s\n' "$files" | wc -l) files are not formatted" >&2
  exit 1
fi
