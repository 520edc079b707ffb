#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# Idempotent: quiet when everything is present; apt-get update runs only when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config make ccache
  libpng-dev libjpeg-dev libtomlplusplus-dev
  libgtest-dev libbenchmark-dev libembree-dev
  libosmesa6-dev libgl-dev
  libclang-rt-14-dev
  libsdl2-dev libopenmpt-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  libassimp-dev assimp-utils libstb-dev assimp-testmodels
  xvfb xauth xdotool x11-utils x11-apps imagemagick xfonts-base valgrind
  emscripten binaryen node-acorn chromium dpkg-dev gzip
)

# The page's tests drive the browser with puppeteer-core, installed from the lock file into tests/web.
node_packages() {
  local web="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  if [ ! -f "$web/node_modules/.package-lock.json" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
    echo "install-deps: npm ci in tests/web"
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node may come from elsewhere than Debian (it brings its own npm then).
command -v npm >/dev/null || missing+=(nodejs npm)
if [ ${#missing[@]} -eq 0 ]; then
  node_packages
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and neither root nor sudo available" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
node_packages
