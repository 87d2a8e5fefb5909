#!/usr/bin/env bash
# Configures and builds the tuner. Usage: scripts/build.sh [--sanitize]
# Plain builds go to build/, sanitizer builds to build-asan/.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
dir="$top/build"; extra=()
if [ "${1:-}" = "--sanitize" ]; then
  dir="$top/build-asan"; extra=(-DDSP_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$top" -B "$dir" "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
