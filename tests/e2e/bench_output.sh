#!/bin/sh
# The start-up benchmark prints its figures and nothing else.
#   bench_output.sh BENCH-STARTUP
set -eu

output=$("$1" 3 2>&1) || { echo "$output"; exit 1; }
others=$(echo "$output" | grep -Ev '^start-up until |^  .* ms +[0-9]+ KB$| wall [0-9.]+' || true)
[ -z "$others" ] || { echo "bench output: lines that are no figures:"; echo "$others"; exit 1; }
echo "bench output: passed"
