#!/usr/bin/env bash
# Installs what the build needs from Debian's packages (skipped when present).
set -euo pipefail
PACKAGES=(cmake g++ ninja-build pkg-config libicu-dev libsqlcipher-dev
          libgtest-dev gettext clang clang-format
          qt6-base-dev libgl-dev xvfb xauth openbox poppler-utils fonts-liberation2
          tango-icon-theme)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing the packages the build needs: ${missing[*]}" >&2
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
