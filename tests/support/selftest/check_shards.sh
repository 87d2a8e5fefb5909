#!/usr/bin/env bash
# Runs a suite through every shard of tests/run_shard.sh. Without a reason:
# each shard must pass, and the rows they ran together must be those the
# suite runs whole, each once. With a reason (an extended regular
# expression): some shard must fail, and each failing one must say why.
# Usage: check_shards.sh <run_shard.sh> <suite> <count> [reason]
set -uo pipefail
runner=$1 exe=$2 count=$3 reason=${4-}
results() {
  grep -E '^(PASS|FAIL!|SKIP|XFAIL|XPASS|BPASS|BFAIL|BXPASS|BXFAIL) *: ' |
    grep -Ev '::(initTestCase|cleanupTestCase)\(\)' | sort
}
work=$(mktemp -d "${TMPDIR:-/tmp}/check_shards.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0 bad=0
for ((i = 1; i <= count; i++)); do
  bash "$runner" "$exe" "$i" "$count" >"$work/out$i" 2>"$work/err$i"
  rc=$?
  cat "$work/out$i"; cat "$work/err$i" >&2
  if (( rc )); then
    failed=$((failed + 1))
    if [ -z "$reason" ]; then
      echo "check_shards: shard $i of $count failed (exit $rc)" >&2
      bad=1
    elif ! grep -Eq "^run_shard: .*$reason" "$work/err$i"; then
      echo "check_shards: shard $i of $count failed (exit $rc) without saying: $reason" >&2
      bad=1
    fi
  fi
done
if [ -n "$reason" ]; then
  (( failed )) || { echo "check_shards: no shard failed; expected one to say: $reason" >&2; exit 1; }
  exit "$bad"
fi
(( bad )) && exit 1
"$exe" >"$work/whole" 2>&1 || { cat "$work/whole"; echo "check_shards: the suite failed run whole" >&2; exit 1; }
cat "$work"/out* | results >"$work/sharded"
results <"$work/whole" >"$work/expected"
if ! diff -u "$work/expected" "$work/sharded" >"$work/diff"; then
  echo "check_shards: the shards did not run the suite's rows once each (- whole run, + shards):" >&2
  cat "$work/diff" >&2
  exit 1
fi
