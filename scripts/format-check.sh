#!/usr/bin/env bash
# Fails, naming the places, when a C++ file in the tree is not as clang-format
# (.clang-format) would write it. `git clang-format` mends a change.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
