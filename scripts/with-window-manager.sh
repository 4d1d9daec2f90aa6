#!/usr/bin/env bash
# Runs a command on the X display in $DISPLAY with a window manager
# (openbox), when one is installed: a window server alone hands every window
# the keyboard as it maps, as the offscreen platform does, so faults of where
# the keyboard goes between windows show only with a window manager.
# Without openbox, or without a display, the command runs as it is.
#
#   xvfb-run -a bash scripts/with-window-manager.sh ./build/tests/windows/test_windows
set -uo pipefail
if [ -z "${DISPLAY:-}" ] || ! command -v openbox >/dev/null 2>&1; then
  exec "$@"
fi
ready=$(mktemp -u /tmp/zl-wm-ready.XXXXXX)
openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
# openbox runs its start-up command once it manages the screen.
for _ in $(seq 200); do
  [ -e "$ready" ] && break
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.05
done
rm -f "$ready"
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
