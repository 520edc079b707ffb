#!/usr/bin/env bash
# The layer check on small trees made here: what it must refuse (naming file and line) and what it
# must let through.
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

# put FILE LINE...: writes the lines into the tree's file.
put() { local f=$tree/$1; shift; mkdir -p "$(dirname "$f")"; printf '%s\n' "$@" > "$f"; }

# expect STATUS PATTERN: runs the check and compares its status, and its output with a grep pattern.
expect() {
  local want=$1 pattern=$2 out status
  out=$(bash "$check" "$tree" 2>&1); status=$?
  if [ "$status" -ne "$want" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAILED: expected status $want and output matching '$pattern'; got status $status:"
    echo "$out"
    failures=$((failures + 1))
  fi
}

# Downward and same-folder includes, system headers and local quotes pass.
put src/base/log.h '#pragma once'
put src/display/texture.cpp '#include <vector>' '#include "base/log.h"' '#include "display/texture.h"' '#include "local.h"'
put src/app/intro.cpp '#include "engine3d/scene.h"' '#include "display/texture.h"'
put tools/render/main.cpp '#include "app/intro.h"'
expect 0 'every include runs down'

# An include from a lower layer to a higher one fails with its file and line.
put src/display/texture.cpp '#include "base/log.h"' '' '  #  include "app/intro.h"'
expect 1 '^src/display/texture.cpp:3: display includes app, a higher layer$'

# Neighbours on one floor do not include each other.
put src/display/texture.cpp '#include "base/log.h"'
put src/raster/span.h '#include "fx2d/blend.h"'
expect 1 '^src/raster/span.h:1: raster includes fx2d, a neighbour on its own layer$'
put tools/render/main.cpp '#include "platform/window.h"'
rm "$tree/src/raster/span.h"
expect 1 '^tools/render/main.cpp:1: tools includes platform'

# A folder outside the order is refused rather than let through unchecked.
put tools/render/main.cpp '#include "app/intro.h"'
put src/misc/thing.cpp '#include "base/log.h"'
expect 1 "folder 'misc' has no place in the layer order"

exit $((failures > 0))
