#!/usr/bin/env bash
# Builds the page: the program with emscripten (libraries from build-web-deps.sh), then the site folder
# with the page, the program and the data folder; prints the download size as a server sends it.
# Usage: build-web.sh DATA_DIR CMAKE_DIR SITE_DIR
set -euo pipefail
data=$1 build=$2 site=$3
root="$(cd "$(dirname "$0")/.." && pwd)"
page="$root/src/platform/web/page"

prefix=$(bash "$root/scripts/build-web-deps.sh")
# Debian's emscripten needs its node modules (acorn) to optimise the output.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [ ! -f "$build/build.ninja" ]; then
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARNIVAL_WEB_PREFIX="$prefix" >/dev/null
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}"

rm -rf "$site.partial"
mkdir -p "$site.partial/data"
cp "$page"/index.html "$page"/page.js "$page"/style.css "$build"/carnival.js "$build"/carnival.wasm "$site.partial/"
cp "$data"/* "$site.partial/data/"
(cd "$site.partial/data" && ls | grep -v '^files.txt$' >files.txt)
rm -rf "$site"
mv "$site.partial" "$site"

# What a visitor downloads: every file, compressed as a web server does (gzip, its usual level 6) where
# that makes it smaller; pictures that are compressed already go as they are.
total=0
raw=0
while IFS= read -r file; do
  size=$(stat -c %s "$file")
  packed=$(gzip -6 -c "$file" | wc -c)
  [ "$packed" -lt "$size" ] || packed=$size
  total=$((total + packed))
  raw=$((raw + size))
done < <(find "$site" -type f)
wasm=$(gzip -6 -c "$site/carnival.wasm" | wc -c)
awk -v site="$site" -v total="$total" -v raw="$raw" -v wasm="$wasm" 'BEGIN {
  printf "web: %s: %.2f MB to download compressed (%.2f MB as files; carnival.wasm %.2f MB compressed)\n",
    site, total / 1e6, raw / 1e6, wasm / 1e6 }'
