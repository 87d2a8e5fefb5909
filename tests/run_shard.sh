#!/usr/bin/env bash
# Runs one shard of a Qt Test suite: asks the suite for its test functions and
# data rows, takes every COUNT-th one from INDEX (1-based) on, and runs those
# in one process. A function or row added to the suite joins a shard by itself.
# Qt Test answers a row it cannot find with exit 0 and drops the rest of the
# list, and runs only the first of two rows with one tag: the shard fails
# unless the listing names every row once and each row it picked ran (a skip
# counts) and no other.
# Usage: run_shard.sh <suite> <index> <count>
set -uo pipefail
exe=$1 index=$2 count=$3
# Exits with the suite's own code when it failed, else 1.
fail() {
  echo "run_shard: $(basename "$exe") $index/$count: $*" >&2
  local code=${rc:-0}
  (( code )) || code=1
  exit "$code"
}
listing=$("$exe" -datatags) || fail "-datatags failed"
[ -n "$listing" ] || fail "the suite lists no tests"
# Each line is "<class> <function>" or "<class> <function> <tag>", the tag
# as given to the row: spaces inside and at its ends are part of it.
class=${listing%%[ $'\n']*}
declare -A seen=() picked=()
order=()
i=0
while IFS= read -r line; do
  rest=${line#"$class "}
  fn=${rest%% *}
  if [ "$rest" = "$line" ] || [ -z "$fn" ]; then
    fail "listing line '$line' is not '<class> <function> [tag]' (a line break in a tag?)"
  fi
  case $fn in initTestCase|cleanupTestCase|init|cleanup) continue ;; esac
  item=$fn
  if [ "$rest" != "$fn" ]; then item=$fn:${rest#* }; fi
  [ -z "${seen[$item]+x}" ] || fail "the suite lists $item twice: only the first such row can be picked"
  seen[$item]=1
  if (( i % count + 1 == index )); then
    picked[$item]=1
    order+=("$item")
  fi
  i=$((i + 1))
done <<< "$listing"
if (( i < count )); then
  fail "the suite lists $i tests, fewer than its $count shards"
fi

log=$(mktemp "${TMPDIR:-/tmp}/run_shard.XXXXXX") || fail "no temporary file"
trap 'rm -f "$log"' EXIT
"$exe" -o -,txt -o "$log",xml "${order[@]}"
rc=$?

# What ran, from the XML log: "<result> <function>[:<tag>]" for each pass,
# fail or skip. Tags and messages are CDATA and may span lines; only the
# markup outside them is read.
ran=$(awk '
  function markup(m) {
    if (m ~ /<TestFunction name="/) {
      fn = substr(m, index(m, "name=\"") + 6); fn = substr(fn, 1, index(fn, "\"") - 1)
    }
    if (m ~ /<Incident type="/ || m ~ /<Message type="skip"/) {
      kind = substr(m, index(m, "type=\"") + 6); kind = substr(kind, 1, index(kind, "\"") - 1)
      open = 1; tag = ""
      if (m ~ /\/>[ \t]*$/) done()
    }
    if (m ~ /<DataTag>/) intag = 1
    if (m ~ /<\/DataTag>/) intag = 0
    if (m ~ /<\/Incident>/ || m ~ /<\/Message>/) done()
  }
  function done() {
    if (open) { gsub(/\n/, "\\n", tag); print kind " " fn (tag == "" ? "" : ":" tag) }
    open = 0
  }
  {
    s = $0
    while (1) {
      if (cdata) {
        k = index(s, "]]>")
        if (k == 0) { if (intag) tag = tag s "\n"; break }
        if (intag) tag = tag substr(s, 1, k - 1)
        s = substr(s, k + 3); cdata = 0
      } else {
        k = index(s, "<![CDATA[")
        markup(k ? substr(s, 1, k - 1) : s)
        if (k == 0) break
        s = substr(s, k + 9); cdata = 1
      }
    }
  }' "$log")

# A skip in initTestCase skips every test.
suite_skipped=0
declare -A done_=()
while IFS= read -r rec; do
  [ -n "$rec" ] || continue
  item=${rec#* }
  case $item in
    initTestCase) [ "${rec%% *}" = skip ] && suite_skipped=1; continue ;;
    cleanupTestCase) continue ;;
  esac
  [ -n "${picked[$item]+x}" ] || fail "$item ran, but this shard did not pick it"
  done_[$item]=1
done <<< "$ran"
if (( !suite_skipped )); then
  missing=()
  for item in "${order[@]}"; do
    [ -n "${done_[$item]+x}" ] || missing+=("'$item'")
  done
  if (( ${#missing[@]} )); then
    fail "${#missing[@]} of the ${#order[@]} tests it picked did not run: ${missing[*]}"
  fi
fi
exit "$rc"
