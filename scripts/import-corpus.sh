#!/usr/bin/env bash
# Imports every model of a corpus (by default Debian's assimp-testmodels: Assimp's own test set) with
# q3d-import, draws each imported scene that has triangles with carnival-render --scene at 0.5 s, and
# prints the figures: imported, refused, stopped by the time limit, hangs, crashes; of the imported
# scenes with triangles the share drawing something (not all black) and the share shaded (more than
# 8 colours in the frame). Runs niced, JOBS at a time (default 2).
#
#   scripts/import-corpus.sh [BUILD_DIR] [CORPUS_DIR]      e.g. JOBS=2 scripts/import-corpus.sh build/release
#
# Per-model results go to $OUT (default a fresh folder under /tmp): results.tsv has one line a model:
# path, outcome, faces, colours in the frame, the importer's or renderer's last message.
set -euo pipefail

build=${1:-build/release}
corpus=${2:-/usr/share/assimp/models}
jobs=${JOBS:-2}
out=${OUT:-$(mktemp -d /tmp/import-corpus.XXXXXX)}
import=$(realpath "$build/q3d-import")
render=$(realpath "$build/carnival-render")
# A hang is an import its own time limit (50 s) did not end, or a frame not drawn in 5 minutes (the
# machine may be shared: these are wall-clock times).
hang_seconds=${HANG_SECONDS:-70}
render_seconds=${RENDER_SECONDS:-300}

for tool in "$import" "$render" assimp identify; do
  command -v "$tool" >/dev/null || { echo "import-corpus: $tool is missing (make build; install-deps.sh)" >&2; exit 1; }
done
[ -d "$corpus" ] || { echo "import-corpus: no corpus at $corpus (apt-get install assimp-testmodels)" >&2; exit 1; }

# Model files: every file whose extension Assimp names as one it reads.
extensions=$(assimp listext | tr ';' '\n' | sed 's/^\*\.//' | tr 'A-Z' 'a-z' | sort -u)
mkdir -p "$out"
find "$corpus" -type f | sort | while read -r f; do
  e=${f##*.}
  if grep -qxF "${e,,}" <<<"$extensions"; then printf '%s\n' "$f"; fi
done > "$out/models.txt"

one_model() {
  local model=$1 n=$2
  local dir="$out/$n" status faces colours outcome message
  mkdir -p "$dir"
  set +e
  timeout -k 5 "$hang_seconds" nice -n 10 "$import" "$model" -o "$dir/scene" >"$dir/import.txt" 2>&1
  status=$?
  set -e
  message=$(grep -v '^wrote \|^processor time' "$dir/import.txt" | tail -n 1 | tr '\t' ' ')
  faces=0
  colours=-
  if [ $status -eq 0 ]; then
    outcome=imported
    faces=$(sed -n 's/.* objects, .* vertices, \([0-9]*\) faces,.*/\1/p' "$dir/import.txt" | head -n 1)
    faces=${faces:-0}
    if [ "$faces" -gt 0 ]; then
      set +e
      timeout -k 5 "$render_seconds" nice -n 10 "$render" --scene "$dir/scene" --at 0.5 -o "$dir/frame.png" >"$dir/render.txt" 2>&1
      status=$?
      set -e
      if [ $status -eq 0 ]; then
        colours=$(identify -format '%k' "$dir/frame.png")
        # One colour that is black: nothing drawn.
        if [ "$colours" -eq 1 ] && [ "$(identify -format '%[fx:maxima]' "$dir/frame.png")" = 0 ]; then colours=0; fi
      else
        outcome=render-failed
        if [ $status -eq 124 ] || [ $status -eq 137 ]; then outcome=render-hang; elif [ $status -gt 128 ]; then outcome=render-crash; fi
        message=$(tail -n 1 "$dir/render.txt" | tr '\t' ' ')
      fi
    fi
  elif [ $status -eq 124 ] || [ $status -eq 137 ]; then
    outcome=hang
  elif [ $status -gt 128 ]; then
    outcome=crash
  elif grep -q 'gave up after' "$dir/import.txt"; then
    outcome=time-limit
  else
    outcome=refused
  fi
  printf '%s\t%s\t%s\t%s\t%s\n' "$model" "$outcome" "$faces" "$colours" "$message" > "$dir/result.tsv"
  rm -f "$dir"/*.png "$dir"/scene.*
}
export -f one_model
export out import render hang_seconds render_seconds

awk '{ printf "%s%c%d%c", $0, 0, NR, 0 }' "$out/models.txt" |
  xargs -0 -n 2 -P "$jobs" bash -c 'one_model "$1" "$2"' _
cat "$out"/*/result.tsv | sort > "$out/results.tsv"

awk -F'\t' -v total="$(wc -l < "$out/models.txt")" '
  { count[$2]++ }
  $3 > 0 { drawn_set++; if ($4 > 0) drawn++; if ($4 > 8) shaded++ }
  END {
    printf "models: %d\n", total
    printf "imported: %d, refused: %d, stopped by the time limit: %d, hangs: %d, crashes: %d, renders failed: %d\n",
      count["imported"] + count["render-failed"] + count["render-hang"] + count["render-crash"], count["refused"],
      count["time-limit"], count["hang"] + count["render-hang"], count["crash"] + count["render-crash"], count["render-failed"]
    if (drawn_set > 0)
      printf "imported with triangles: %d; drawn (not black at 0.5 s): %d (%.1f %%); shaded (more than 8 colours): %d (%.1f %%)\n",
        drawn_set, drawn, 100 * drawn / drawn_set, shaded, 100 * shaded / drawn_set
  }' "$out/results.tsv"
echo "per model: $out/results.tsv"
