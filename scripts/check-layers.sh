#!/usr/bin/env bash
# Checks that includes run only down the project's layers, ground first:
#   base | display | fx2d, raster | engine3d | formats | raytrace | app | platform, tools
# A file may include its own folder and any folder on a lower floor; never a higher floor, and never a
# neighbour on its own floor. Each include that breaks the order is printed as file:line, and the
# status is 1.
# Usage: check-layers.sh [ROOT]   (ROOT: the checkout, by default the one holding this script)
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root"

mapfile -t files < <(find src tools -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) 2>/dev/null | sort)
[ ${#files[@]} -gt 0 ] || { echo "layers: no sources under $root/src or $root/tools"; exit 1; }
awk '
    BEGIN {
      split("base:0 display:1 fx2d:2 raster:2 engine3d:3 formats:4 raytrace:5 app:6 platform:7 tools:7", pairs, " ")
      for (i in pairs) { split(pairs[i], kv, ":"); floor[kv[1]] = kv[2] }
      status = 0
    }
    FNR == 1 {
      own = FILENAME
      if (own ~ /^tools\//) own = "tools"; else { sub(/^src\//, "", own); sub(/\/.*$/, "", own) }
      if (!(own in floor)) { print FILENAME ": folder \047" own "\047 has no place in the layer order"; status = 1 }
    }
    (own in floor) && match($0, /^[ \t]*#[ \t]*include[ \t]*"[A-Za-z0-9_]+\//) {
      target = substr($0, RSTART, RLENGTH); sub(/^.*"/, "", target); sub(/\/$/, "", target)
      if (!(target in floor) || target == own) next
      if (floor[target] > floor[own]) { print FILENAME ":" FNR ": " own " includes " target ", a higher layer"; status = 1 }
      else if (floor[target] == floor[own]) { print FILENAME ":" FNR ": " own " includes " target ", a neighbour on its own layer"; status = 1 }
    }
    END {
      if (status == 0) print "layers: every include runs down the layer order"
      exit status
    }' "${files[@]}"
