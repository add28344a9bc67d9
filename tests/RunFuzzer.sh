#!/bin/sh
# Runs a fuzzer for a fixed time: RunFuzzer.sh FUZZER SEEDS WORK SECONDS.
# Exits 77 (skipped) when no fuzzer was built; a failing input is kept in WORK.
fuzzer=$1 seeds=$2 work=$3 seconds=$4
if [ -z "$fuzzer" ] || [ ! -x "$fuzzer" ]; then
  echo "no fuzzer built (needs clang); skipping"
  exit 77
fi
mkdir -p "$work/corpus"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -error_exitcode=1 -artifact_prefix="$work/" "$work/corpus" "$seeds"
