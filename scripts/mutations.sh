#!/usr/bin/env bash
# Proves that zlsm's fault enumerations catch deliberate breakage of its one
# commit path (Staging::commit, strman/host/staging.cpp). Each mutation
# below is made on purpose in a scratch copy of the tree (build-mutants/),
# zlsm and its tests are built there, and the tests that must catch it are
# run: each is reported "caught" (a test failed) or "NOT caught". First the
# same tests must pass on the unchanged copy. Exits 1 when a mutation is not
# caught, 2 when the unchanged copy fails or a mutation no longer applies.
#
# Run by hand, not by CI (a few minutes once the scratch build exists):
#   bash scripts/mutations.sh               # every mutation
#   bash scripts/mutations.sh count fsync   # some of them
# Builds with ccache on cores 2-7, two jobs at a time (as every build here).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scratch=${ZL_MUTANTS:-$root/build-mutants}
src=$scratch/src
build=$src/build
staging=strman/host/staging.cpp
cpus=${ZL_MUTANT_CPUS:-2-7}
[ -f /work/ccache.env ] && . /work/ccache.env

# Each mutation: the text of staging.cpp it changes, what that becomes, and
# the tests (a gtest filter) that must catch it.
names=(fsync folder-sync count failed-write)
declare -A old new tests
power=EveryJob/ZlsmCommitPath.APowerFailureLeavesEveryFileWholeAndWhatWasDoneDone
# The result put in place without a sync: the power failing after the job
# said it was done loses it (its scratch file was written unsynced).
old[fsync]=$'    if (!rt::syncFile(fd)) err = errno;\n'
new[fsync]=''
tests[fsync]="$power/import:$power/build_project"
# The new name not made durable: the power failing after the job said it
# was done puts the old file back.
old[folder-sync]=$'    rt::syncFolderOf(p.entry->target.string());\n'
new[folder-sync]=''
tests[folder-sync]="$power/import"
# A result short of entries put in place: a lost write of the import's
# scratch file leaves it short, every page readable.
old[count]='    if (held != e.entries) {'
new[count]='    if (false) {'
tests[count]=CountingJob/ZlsmCountedJob.ALostWriteNeverPutsAResultShortOfEntriesInPlace/import
# A job done though one of its writes failed: the build's log of the files
# it imported (VQSMLog.txt) is saved by a write whose result the build does
# not look at; only the staging's look at every failed write stops it.
old[failed-write]='  if (const int failed = rt::faults::firstFailure()) {'
new[failed-write]='  if (const int failed = 0) {'
tests[failed-write]=EveryJob/ZlsmCommitPath.AFailedWriteLeavesEveryFileAsItWas/build_project

# The tree as it is now (tracked and new files, not ignored ones), into the
# scratch copy; unchanged files keep their times, so only what changed is
# built again.
mkdir -p "$src"
git ls-files -z --cached --others --exclude-standard | tar --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -xf - -C "$src"

# Changes `old` to `new` in the scratch copy's staging.cpp: exactly one place
# must hold it, and the file must change.
mutate() {
  python3 - "$src/$staging" "$1" "$2" <<'EOF'
import sys
path, old, new = sys.argv[1:4]
text = open(path).read()
if text.count(old) != 1:
    sys.exit(f"{path}: the text to change is there {text.count(old)} times, not once:\n{old}")
open(path, "w").write(text.replace(old, new))
EOF
  ! cmp -s "$root/$staging" "$src/$staging"
}

build_and_run() {  # gtest filter; the tests' status
  taskset -c "$cpus" cmake --build "$build" -j2 --target zlsm zlfile test_strman_host >"$scratch/build.log" 2>&1 || {
    echo "the scratch build failed: $scratch/build.log" >&2
    exit 2
  }
  local program
  program=$(find "$build/tests/strman/host" -maxdepth 1 -name test_strman_host -type f | head -1)
  ZL_CONFIG_DIR=$build/test-config taskset -c "$cpus" "$program" --gtest_filter="$1" >"$scratch/test.log" 2>&1
}

if [ ! -f "$build/build.ninja" ]; then
  taskset -c "$cpus" cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZL_WERROR=OFF \
    -DZL_LINE_TABLES=ON -DZL_BENCH=OFF >/dev/null
fi

chosen=("$@")
[ ${#chosen[@]} -gt 0 ] || chosen=("${names[@]}")
for name in "${chosen[@]}"; do
  [ -n "${tests[$name]:-}" ] || { echo "no such mutation: $name (${names[*]})" >&2; exit 2; }
done

# The unchanged copy first: its tests pass, or a failure proves nothing.
filters=$(for name in "${chosen[@]}"; do echo "${tests[$name]}"; done | paste -sd:)
cp "$root/$staging" "$src/$staging"
if ! build_and_run "$filters"; then
  echo "the unchanged copy fails the tests; see $scratch/test.log" >&2
  exit 2
fi
echo "unchanged: the tests pass"

missed=0
for name in "${chosen[@]}"; do
  cp "$root/$staging" "$src/$staging"
  if ! mutate "${old[$name]}" "${new[$name]}"; then
    echo "$name: the mutation no longer applies to $staging" >&2
    exit 2
  fi
  if build_and_run "${tests[$name]}"; then
    echo "$name: NOT caught (${tests[$name]})"
    missed=1
  else
    cp "$scratch/test.log" "$scratch/$name.log"
    echo "$name: caught by $(grep -o '^\[  FAILED  \] [^ ,]*[./][^ ,]*' "$scratch/test.log" | sort -u | sed 's/^\[  FAILED  \] //' | paste -sd' ')"
  fi
done
cp "$root/$staging" "$src/$staging"
exit $missed
