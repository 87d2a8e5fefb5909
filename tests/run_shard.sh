#!/usr/bin/env bash
# Runs one shard of a Qt Test suite: asks the suite for its test functions and
# data rows, takes every COUNT-th one from INDEX (1-based) on, and runs those
# in one process. A function or row added to the suite joins a shard by itself.
# Usage: run_shard.sh <suite> <index> <count>
set -uo pipefail
exe=$1 index=$2 count=$3
listing=$("$exe" -datatags) || { echo "run_shard: $exe -datatags failed" >&2; exit 1; }
picked=()
i=0
while IFS=' ' read -r _ fn tag; do
  case $fn in ""|initTestCase|cleanupTestCase|init|cleanup) continue ;; esac
  if (( i % count + 1 == index )); then
    if [ -n "$tag" ]; then picked+=("$fn:$tag"); else picked+=("$fn"); fi
  fi
  i=$((i + 1))
done <<< "$listing"
if (( i < count )); then
  echo "run_shard: $exe lists $i tests, fewer than its $count shards" >&2
  exit 1
fi
exec "$exe" "${picked[@]}"
