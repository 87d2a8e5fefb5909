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
# Ninja where there is one: it starts a unit as soon as what it needs is
# there, not when the whole target before it is. A tree already set up keeps
# the generator it was made with (CMake refuses another).
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
  extra+=(-G Ninja)
fi
cmake -S "$top" -B "$dir" "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" "${targets[@]}"
