#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. --sanitize builds and runs it
# under AddressSanitizer and UndefinedBehaviorSanitizer instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=$(bash scripts/build.sh "$@" | tail -n 1)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The name quoted: the checkout may lie in a folder with blanks.
export LSAN_OPTIONS="suppressions=\"$PWD/tests/sanitizer/lsan.supp\":print_suppressions=0"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
