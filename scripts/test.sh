#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (no display needed).
# Usage: scripts/test.sh [--sanitize]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh" "$@"
dir="$top/build"
if [ "${1:-}" = "--sanitize" ]; then dir="$top/build-asan"; fi
export QT_QPA_PLATFORM=offscreen
# Most suites spend their time waiting on the simulated amplifier's timers,
# not on a core: four run per core.
jobs="$(( $(nproc 2>/dev/null || echo 2) * 4 ))"
cd "$dir" && ctest --output-on-failure -j "$jobs"
