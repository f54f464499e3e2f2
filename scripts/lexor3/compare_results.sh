#!/bin/sh
# Compares the identifier's outputs on the held-out sample between two
# builds: compare_results.sh OLD_DUMP_PROGRAM NEW_DUMP_PROGRAM, each a
# lexor3_dump_results binary (out/<preset>/langid/lexor3_dump_results).
# Exits nonzero, with the first differing lines, when any output differs.
set -eu
if [ $# -ne 2 ]; then
  echo "usage: $0 OLD_DUMP_PROGRAM NEW_DUMP_PROGRAM" >&2
  exit 2
fi
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SAMPLE="$ROOT/langid/lexor_3/data/heldout_sample.tsv"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$1" "$SAMPLE" > "$WORK/old.txt"
"$2" "$SAMPLE" > "$WORK/new.txt"
if cmp -s "$WORK/old.txt" "$WORK/new.txt"; then
  echo "same results: $(wc -l < "$WORK/new.txt") texts"
else
  diff "$WORK/old.txt" "$WORK/new.txt" | head -n 20
  exit 1
fi
