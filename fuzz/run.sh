#!/usr/bin/env bash
# Fuzzes the parsers of outside bytes with clang's libFuzzer, each target for
# SECONDS (default 60), starting from the seeds and the recorded inputs.
# Usage: fuzz/run.sh [SECONDS] [TARGET...]
# Inputs that break a target land in build-fuzz/artifacts/<target>/; once the
# fault is mended, add each to fuzz/regressions/<target>/ so that every test
# run replays it.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(state_blocks reply_dispatch hid_framing mode_file archive_export archive_import
           firmware_package boot_loader xml_description picture_slot)
fi
dir="$top/build-fuzz"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$top" -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DDSP_BUILD_FUZZERS=ON -DDSP_SANITIZE=ON \
  -DDSP_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
build=(fuzz_seeds)
for t in "${targets[@]}"; do build+=("fuzz_$t"); done
cmake --build "$dir" -j "${JOBS:-3}" --target "${build[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0
for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  artifacts="$dir/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  cp -n "$dir/fuzz/seeds/$t/"* "$corpus/" 2>/dev/null || true
  cp -n "$top/fuzz/regressions/$t/"* "$corpus/" 2>/dev/null || true
  echo "== $t: ${seconds} s"
  if ! "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -timeout=20 \
       -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus"; then
    echo "== $t: found a fault, see $artifacts"
    failed=1
  fi
done
exit $failed
