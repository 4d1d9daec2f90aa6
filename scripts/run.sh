#!/usr/bin/env bash
# Sets up, builds and runs the main job (see README.md): the string manager
# imports the sample sources of examples/orders into a language translation
# file, and zlfile shows the entries it holds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=$(bash scripts/build.sh | tail -n 1)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$dir/strman/host/zlsm" --data "$out/data" import --hot-keys --into "$out/orders.tlf" examples/orders/*
"$dir/tools/zlfile/zlfile" dump "$out/orders.tlf"
