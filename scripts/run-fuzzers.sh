#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for FUZZ_SECONDS seconds each, starting from the seed
# corpora that fuzz_seeds writes. Any crash, leak or sanitizer report fails the run.
# Usage: FUZZ_SECONDS=60 bash scripts/run-fuzzers.sh build/fuzz
set -euo pipefail

build="${1:?usage: run-fuzzers.sh BUILD_DIR}"
seconds="${FUZZ_SECONDS:-60}"
seeds="$build/fuzz-seeds"
artifacts="$build/fuzz-artifacts"

rm -rf "$seeds"
mkdir -p "$seeds" "$artifacts"
"$build/fuzz_seeds" "$seeds"
# The show's own files seed the readers of their kinds.
mkdir -p "$seeds/module_fuzz"
cp "$build"/Data/*.png "$seeds/png_reader_fuzz/"
cp "$build"/Data/*.jpg "$seeds/jpeg_reader_fuzz/"
cp "$build"/Data/*.xm "$seeds/module_fuzz/"
cp "$build"/Data/*.QXM "$seeds/material_script_fuzz/"
cp "$build"/Data/*.QXL "$seeds/light_script_fuzz/"
cp "$build"/Data/*.QXP "$seeds/particle_script_fuzz/" 2>/dev/null || true
cp "$build"/Data/*.QXO "$seeds/patch_script_fuzz/" 2>/dev/null || true

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=0
targets=("$build"/*_fuzz)
[ -e "${targets[0]}" ] || { echo "run-fuzzers: no fuzz targets in $build" >&2; exit 1; }
for target in "${targets[@]}"; do
  name="$(basename "$target")"
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  echo "run-fuzzers: $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$corpus" "$seeds/$name" \
      >"$build/$name.log" 2>&1; then
    echo "run-fuzzers: $name FAILED; last lines of $build/$name.log:" >&2
    tail -n 40 "$build/$name.log" >&2
    failed=1
  else
    grep -E "^stat::number_of_executed_runs|^#[0-9]+.*DONE" "$build/$name.log" | tail -n 2 || true
  fi
done
exit $failed
