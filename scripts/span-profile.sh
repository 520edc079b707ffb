#!/usr/bin/env bash
# The cost of every span member per drawn pixel, in each instruction-set form, on a full-screen quad and
# on 2 000 triangles of about 32 pixels: nanoseconds and clock cycles (at the nominal rate) from the
# benchmark run natively, instructions counted by callgrind over the same drawing, split into the
# triangle set-up (per triangle) and the span routine (per pixel).
#   scripts/span-profile.sh [REGEX]   REGEX picks benchmarks by name, e.g. 'member:20/' (default: all)
# Needs a release build (make build) and valgrind. Each benchmark takes several seconds under callgrind
# (5-7 s measured on the shared two-core machine).
set -euo pipefail
cd "$(dirname "$0")/.."
bench=${BENCH:-build/release/carnival_bench}
filter="BM_span_member/${1:-}"
[ -x "$bench" ] || { echo "span-profile: $bench not built (make build)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "span-profile: valgrind is not installed (scripts/install-deps.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --benchmark_filter="$filter" --benchmark_min_time=0.2 --benchmark_format=csv 2>/dev/null >"$work/native.csv"
names=$(awk -F, 'NR > 1 && $1 ~ /^"BM_span_member/ { gsub(/"/, "", $1); print $1 }' "$work/native.csv")
[ -n "$names" ] || { echo "span-profile: no benchmark matches $filter" >&2; exit 1; }

printf '%-44s %-5s %-6s %8s %9s %9s %12s %11s\n' member form work ns/px cycles/px instr/px set-up/tri span/px
for name in $names; do
  # One frame under callgrind, counting only the drawing.
  valgrind --tool=callgrind --callgrind-out-file="$work/out" --collect-atstart=no \
    --toggle-collect='*bench_target::draw*' "$bench" --benchmark_filter="^${name}\$" \
    --benchmark_min_time=0 --benchmark_format=csv >"$work/run.csv" 2>"$work/valgrind.log"
  total=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/valgrind.log")
  setup=$(callgrind_annotate --threshold=100 "$work/out" 2>/dev/null | awk '/draw_triangle/ { gsub(/,/, "", $1); s += $1 } END { print s + 0 }')
  awk -F, -v name="$name" -v total="$total" -v setup="$setup" -v run="$work/run.csv" '
    function header(line, col,    n, f, i) { n = split(line, f, ","); for (i = 1; i <= n; i++) col[f[i]] = i }
    BEGIN {
      while ((getline line < run) > 0) {
        if (line ~ /^name,/) header(line, rc)
        else if (index(line, "\"" name "\"") == 1) { split(line, r, ","); frames = r[rc["iterations"]] }
      }
    }
    $0 ~ /^name,/ { header($0, col); next }
    index($0, "\"" name "\"") == 1 {
      pixels = $col["\"pixels/frame\""] * frames; triangles = $col["\"triangles/frame\""] * frames
      label = $col["label"]; gsub(/"/, "", label); n = split(label, part, " *; *")
      printf "%-44s %-5s %-6s %8.3f %9.2f %9.1f %12.0f %11.1f\n", part[1], part[2], part[3],
             $col["\"ns/pixel\""], $col["\"cycles/pixel\""], total / pixels, setup / triangles, (total - setup) / pixels
    }' "$work/native.csv"
done
