#!/usr/bin/env bash
# Sets up, builds and runs the main job (see README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh >/dev/null
echo "Built. The runtime core is in place; the string manager's import arrives next."
