#!/usr/bin/env bash
# Configures and builds into build/ (or build-sanitize/ with --sanitize).
# ZL_WERROR=ON in the environment (as CI sets it) makes warnings errors;
# ZL_LINE_TABLES=ON keeps only line tables as debug information and
# ZL_PRECOMPILED_HEADERS=ON precompiles the common headers, ZL_UNITY_TESTS=ON
# compiles the test sources eight together (both faster), and ZL_DEBUG_INFO=OFF
# leaves out debug information.
# The build's progress goes to stderr as ninja reports it (a first build is a
# few hundred steps and takes a while); the one line on stdout is the build
# folder, for the scripts that start what it built.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  args=(-DCMAKE_BUILD_TYPE=Debug -DZL_SANITIZE=ON -DZL_BENCH=OFF)
fi
echo "Building into $dir/ (a first build compiles everything: see README.md for how long)" >&2
cmake -S . -B "$dir" -G Ninja "${args[@]}" -DZL_WERROR="${ZL_WERROR:-OFF}" \
  -DZL_LINE_TABLES="${ZL_LINE_TABLES:-OFF}" -DZL_PRECOMPILED_HEADERS="${ZL_PRECOMPILED_HEADERS:-OFF}" \
  -DZL_UNITY_TESTS="${ZL_UNITY_TESTS:-OFF}" -DZL_DEBUG_INFO="${ZL_DEBUG_INFO:-ON}" >/dev/null
cmake --build "$dir" -j"$(nproc)" >&2
echo "$dir"
