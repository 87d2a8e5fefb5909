#!/usr/bin/env bash
# Installs the udev rule that lets the logged-in user open the amplifier's hidraw nodes.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
rule="$top/platform/udev/70-dsp-tuner.rules"
[ -f "$rule" ] || exit 0
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
dest=/etc/udev/rules.d/70-dsp-tuner.rules
if ! cmp -s "$rule" "$dest" 2>/dev/null; then
  # Said before sudo asks for a password, so that the prompt is not a riddle.
  echo "install-udev-rule: installing $dest, without which only root may open the amplifier's USB nodes (/dev/hidraw*)${SUDO:+; sudo may ask for your password}"
  $SUDO install -m 0644 "$rule" "$dest"
  if command -v udevadm >/dev/null 2>&1; then
    $SUDO udevadm control --reload-rules 2>/dev/null || true
    $SUDO udevadm trigger --subsystem-match=hidraw 2>/dev/null || true
  fi
fi
