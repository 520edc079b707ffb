#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for FUZZ_SECONDS seconds each, FUZZ_JOBS of them at a time,
# starting from the seed corpora that fuzz_seeds writes. Any crash, leak or sanitizer report fails the run.
# Usage: FUZZ_SECONDS=60 FUZZ_JOBS=1 bash scripts/run-fuzzers.sh build/fuzz
set -euo pipefail

build="${1:?usage: run-fuzzers.sh BUILD_DIR}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-1}"
seeds="$build/fuzz-seeds"
artifacts="$build/fuzz-artifacts"

rm -rf "$seeds"
mkdir -p "$seeds" "$artifacts"
"$build/fuzz_seeds" "$seeds"
# The show's own files seed the readers of their kinds.
mkdir -p "$seeds/module_fuzz" "$seeds/show_file_fuzz"
cp "$build"/Data/*.png "$seeds/png_reader_fuzz/"
cp "$build"/Data/*.jpg "$seeds/jpeg_reader_fuzz/"
cp "$build"/Data/*.xm "$seeds/module_fuzz/"
cp "$build"/Data/show.toml "$seeds/show_file_fuzz/"
cp "$build"/Data/*.QXM "$seeds/material_script_fuzz/"
cp "$build"/Data/*.QXL "$seeds/light_script_fuzz/"
cp "$build"/Data/*.QXP "$seeds/particle_script_fuzz/" 2>/dev/null || true
cp "$build"/Data/*.QXO "$seeds/patch_script_fuzz/" 2>/dev/null || true

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

targets=("$build"/*_fuzz)
[ -e "${targets[0]}" ] || { echo "run-fuzzers: no fuzz targets in $build" >&2; exit 1; }

# One target's run; its status says whether it found anything.
run_one() {
  local target="$1" name corpus
  name="$(basename "$target")"
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$corpus" "$seeds/$name" >"$build/$name.log" 2>&1
}

# The report of a finished run, in the order the targets started.
report() {
  local name="$1" status="$2"
  if [ "$status" -ne 0 ]; then
    echo "run-fuzzers: $name FAILED; last lines of $build/$name.log:" >&2
    tail -n 40 "$build/$name.log" >&2
    return 1
  fi
  echo "run-fuzzers: $name: no finding in ${seconds}s"
  grep -E "^stat::number_of_executed_runs|^#[0-9]+.*DONE" "$build/$name.log" | tail -n 2 || true
}

failed=0
running=()
finish_oldest() {
  local status=0
  wait "${running[0]}" || status=$?
  report "${names[0]}" "$status" || failed=1
  running=("${running[@]:1}")
  names=("${names[@]:1}")
}
names=()
for target in "${targets[@]}"; do
  [ "${#running[@]}" -lt "$jobs" ] || finish_oldest
  echo "run-fuzzers: $(basename "$target") for ${seconds}s"
  run_one "$target" &
  running+=("$!")
  names+=("$(basename "$target")")
done
while [ "${#running[@]}" -gt 0 ]; do finish_oldest; done
exit $failed
