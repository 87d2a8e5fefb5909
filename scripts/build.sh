#!/usr/bin/env bash
# Configures and builds the tuner. Usage: scripts/build.sh [--sanitize] [target...]
# Plain builds go to build/, sanitizer builds to build-asan/. Without a
# target everything is built, the tests too; scripts/run.sh asks for the
# program alone.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
dir="$top/build"; extra=()
if [ "${1:-}" = "--sanitize" ]; then
  dir="$top/build-asan"; extra=(-DDSP_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  shift
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$top" -B "$dir" "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" "${targets[@]}"
