#!/usr/bin/env bash
# Runs one golden case (README.md beside this script): the commands of
# CASE/cmd in a fresh folder holding a copy of CASE/in, then compares what
# they printed, their exit statuses and the files they wrote with
# CASE/expected. With ZL_GOLDEN_UPDATE=1 it writes CASE/expected instead.
#
#   run.sh CASE ZLSM ZLFILE SEED EXAMPLES
set -uo pipefail
if [ $# -ne 5 ]; then
  echo "usage: run.sh CASE ZLSM ZLFILE SEED EXAMPLES" >&2
  exit 2
fi
case_dir=$(cd "$1" && pwd) || exit 2
ZLSM_BIN=$(readlink -f "$2") ZLFILE_BIN=$(readlink -f "$3") SEED_BIN=$(readlink -f "$4")
EXAMPLES=$(cd "$5" && pwd) || exit 2
[ -f "$case_dir/cmd" ] || { echo "$case_dir/cmd: missing" >&2; exit 2; }

# In /tmp itself, not under TMPDIR: the case's names must keep their length
# (the records' 64-character name fields) wherever the suite runs.
scratch=$(mktemp -d /tmp/zl-golden-XXXXXX) || exit 2
# A case may take rights away to provoke a failure: give them back to remove it.
trap 'chmod -R u+rwx "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
WORK=$scratch/work
got=$scratch/got
mkdir -p "$WORK" "$got/files"
[ -d "$case_dir/in" ] && cp -R "$case_dir/in/." "$WORK/"

# The programs as the commands name them; the data folder and the user's
# settings stay inside the case's folder.
zlsm() { "$ZLSM_BIN" "$@"; }
zlfile() { "$ZLFILE_BIN" "$@"; }
# seed KIND FILE ROWS: a typed input made from a text file of the case (seed.cpp).
seed() { "$SEED_BIN" "$@"; }
export WORK EXAMPLES
export ZL_CONFIG_DIR=$scratch/config HOME=$scratch/home LC_ALL=C.UTF-8 TZ=UTC
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM ZL_DISPLAY
mkdir -p "$ZL_CONFIG_DIR" "$HOME"

# What differs from run to run: the case's folder and the examples' (both
# absolute), dates (2026-12-14, 12/14/2026, 20261214) and times of day
# (21:24:39, 9:24:39PM), and the process number in a scratch file's name.
normalise() {
  LC_ALL=C sed -e "s#$WORK#\$WORK#g" -e "s#$EXAMPLES#\$EXAMPLES#g" -e "s#$scratch#\$SCRATCH#g" \
      -e 's#[0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}#<date>#g' \
      -e 's#[0-9]\{1,2\}/[0-9]\{1,2\}/[0-9]\{4\}#<date>#g' \
      -e 's#\b[12][0-9]\{3\}[01][0-9][0-3][0-9]\b#<date>#g' \
      -e 's#[0-9]\{1,2\}:[0-9]\{2\}:[0-9]\{2\}\(\.[0-9]*\)\?\([AP]M\)\?#<time>#g' \
      -e 's#\.zlnew\.[0-9]*#.zlnew.<pid>#g'
}

cd "$WORK" || exit 2
while IFS= read -r line || [ -n "$line" ]; do
  case $line in "" | "#"*) continue ;; esac
  ( eval "$line" ) >"$scratch/stdout" 2>"$scratch/stderr" </dev/null
  status=$?
  {
    printf '$ %s\n' "$line"
    if [ -s "$scratch/stdout" ]; then echo "[stdout]"; normalise <"$scratch/stdout"; fi
    if [ -s "$scratch/stderr" ]; then echo "[stderr]"; normalise <"$scratch/stderr"; fi
    echo "[exit $status]"
  } >>"$got/output.txt"
done <"$case_dir/cmd"
cd "$scratch" || exit 2

# Every file the commands wrote or changed: typed files (SQLite underneath)
# as zlfile dumps them, text files with paths and times normalised, other
# files byte for byte. Lock files say nothing about the result; CASE/ignore lists
# more names (shell patterns, one a line), such as an enciphered input.
ignored() {
  [ -f "$case_dir/ignore" ] || return 1
  local pattern
  while IFS= read -r pattern; do
    [ -n "$pattern" ] || continue
    # shellcheck disable=SC2053
    [[ $1 == $pattern ]] && return 0
  done <"$case_dir/ignore"
  return 1
}
(cd "$WORK" && find . -type f ! -name '*.lock' ! -name '*-journal' | sed 's#^\./##' | LC_ALL=C sort) |
  while IFS= read -r f; do
    if [ -f "$case_dir/in/$f" ] && cmp -s "$case_dir/in/$f" "$WORK/$f"; then continue; fi
    if ignored "$f"; then continue; fi
    mkdir -p "$(dirname "$got/files/$f")"
    if [ "$(head -c 15 "$WORK/$f" 2>/dev/null)" = "SQLite format 3" ]; then
      "$ZLFILE_BIN" dump "$WORK/$f" >"$scratch/dump" 2>&1
      status=$?
      { normalise <"$scratch/dump"; echo "[zlfile dump: exit $status]"; } >"$got/files/$f.dump"
    elif LC_ALL=C grep -Iq . "$WORK/$f" 2>/dev/null; then
      normalise <"$WORK/$f" >"$got/files/$f"
    else
      cp "$WORK/$f" "$got/files/$f"
    fi
  done
rmdir "$got/files" 2>/dev/null

if [ "${ZL_GOLDEN_UPDATE:-}" = 1 ]; then
  rm -rf "$case_dir/expected"
  cp -R "$got" "$case_dir/expected"
  echo "written: $case_dir/expected"
  exit 0
fi
if ! diff -ruN "$case_dir/expected" "$got"; then
  echo "golden case $(basename "$case_dir"): the output differs from expected (above: - expected, + got)" >&2
  exit 1
fi
