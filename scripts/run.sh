#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests: scripts/test.sh
# builds those), gives the amplifier's USB nodes to the logged-in user and
# starts the tuner.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh" dsp-tuner
bash "$top/scripts/install-udev-rule.sh" || echo "run: udev rule not installed; the amplifier may be unreachable" >&2
exec "$top/build/app/dsp-tuner" "$@"
