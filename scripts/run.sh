#!/usr/bin/env bash
# Sets up, builds and runs the main job (see README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=$(bash scripts/build.sh | tail -n 1)
"$dir/tools/zldemo/zldemo"
