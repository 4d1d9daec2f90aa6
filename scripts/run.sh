#!/usr/bin/env bash
# Sets up, builds and runs the main job (see README.md): the string manager
# imports the sample sources of examples/orders into a language translation
# file, and zlfile shows the entries it holds. The language file is left in
# zlta's working folder (its per-user folder, see docs/zlta.md), where
# zlta's Open Language File starts, so the next step is to open it there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=$(bash scripts/build.sh | tail -n 1)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
work="${XDG_DATA_HOME:-$HOME/.local/share}/zl/zlta"
mkdir -p "$work"
# A second run adds only the texts the file lacks; translations made meanwhile stay.
"$dir/strman/host/zlsm" --data "$data" import --hot-keys --into "$work/orders.typ" examples/orders/*
"$dir/tools/zlfile/zlfile" dump "$work/orders.typ"
echo
echo "The language file is $work/orders.typ"
echo "Open it in zlta: ./$dir/editor/zlta, then Language File > Open Language File."
