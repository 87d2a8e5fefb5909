#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test the tuner.
# Works as root, or as a normal user through sudo.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build lld pkg-config git
  qtbase5-dev qtbase5-dev-tools libqt5serialport5-dev qtconnectivity5-dev
  qttools5-dev qttools5-dev-tools libqt5svg5-dev qttranslations5-l10n
  libhidapi-dev libhidapi-hidraw0 libudev-dev udev libfontconfig-dev desktop-file-utils
  fonts-inter fonts-urw-base35 fonts-noto-mono fonts-droid-fallback gsfonts xvfb xauth
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: run as root or install sudo" >&2; exit 1; fi
fi

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: nothing missing"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
