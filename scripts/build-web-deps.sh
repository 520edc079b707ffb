#!/usr/bin/env bash
# Builds the libraries the browser build links (zlib, libpng, libjpeg-turbo, libopenmpt) with emscripten
# from Debian's own sources, the same versions the desktop build uses. Each library is built once per
# machine into a cache folder keyed by its Debian version and the emscripten version; later runs only
# print the prefix. Usage: build-web-deps.sh   (prints the prefix that holds include/ and lib/)
set -euo pipefail

cache_root=${CARNIVAL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pixel-carnival/web}
jobs=${JOBS:-$(nproc)}
em_version=$(emcc --version | sed -n '1s/.*) \([0-9.]*\).*/\1/p')

source_version() { dpkg-query -W -f='${source:Version}' "$1"; }
zlib_version=$(source_version zlib1g-dev)
png_version=$(source_version libpng-dev)
jpeg_version=$(source_version libjpeg62-turbo-dev)
openmpt_version=$(source_version libopenmpt-dev)

key=$(printf 'em%s zlib%s png%s jpeg%s openmpt%s' "$em_version" "$zlib_version" "$png_version" "$jpeg_version" \
  "$openmpt_version" | tr ' :~+' '_.._')
prefix=$cache_root/$key
complete() {
  local lib
  for lib in libz libpng libjpeg libopenmpt; do [ -s "$prefix/lib/$lib.a" ] || return 1; done
}
if complete; then
  echo "$prefix"
  exit 0
fi

log() { echo "build-web-deps: $*" >&2; }
log "building the web libraries once into $prefix (several minutes; later builds reuse them)"
work=$(mktemp -d "${TMPDIR:-/tmp}/carnival-web-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$prefix/include" "$prefix/lib"

# apt-get source needs source lines; a private apt state beside the work folder adds them for the
# machine's own Debian mirrors without touching the system's configuration.
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' "$f"
done >"$apt_dir/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -q debian "$f" && sed 's/^Types: deb$/Types: deb-src/' "$f" >"$apt_dir/debian-src.sources"
done
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1")
# As root apt downloads as its own user, which cannot write into the private folder.
[ "$(id -u)" -ne 0 ] || apt_options+=(-o "APT::Sandbox::User=root")
apt-get "${apt_options[@]}" -qq update >&2
# The installed version's source, or when the mirror no longer has it (a security update replaced it),
# the newest it has of the same package.
fetch() {
  local version
  for version in "$2" $(apt-cache "${apt_options[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -rV); do
    (cd "$work" && apt-get "${apt_options[@]}" -qq source "$1=$version" >/dev/null 2>&1) && break
  done
  local dir
  dir=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1)
  [ -n "$dir" ] || { log "apt-get source $1 failed"; exit 1; }
  echo "$dir"
}

run() {
  local out
  out=$(mktemp "$work/log.XXXXXX")
  nice -n 10 "$@" >"$out" 2>&1 || { cat "$out" >&2; log "failed: $*"; exit 1; }
}

flags="-O2"

# libopenmpt compiles from the list of sources in its Makefile.am with the few definitions its configure
# makes (version strings only: no optional codec is used); running configure under emscripten costs more
# than the compiling. Its sources are compiled ten to a translation unit, which parses the shared headers
# once for ten; a group whose files clash compiles file by file instead.
build_openmpt() {
  [ ! -s "$prefix/lib/libopenmpt.a" ] || return 0
  local dir
  dir=$(fetch libopenmpt "$openmpt_version")
  log "libopenmpt $openmpt_version (the longest step)"
  local defines sources
  defines=$(sed -n 's/^AC_DEFINE(\[\(MPT_SVN[A-Z]*\|MPT_PACKAGE\)\], \[\(.*\)\], .*/-D\1=\2/p' "$dir/configure.ac" |
    sed 's/="\(.*\)"$/="\\"\1\\""/' | tr '\n' ' ')
  sources=$(grep -E '^MPT_FILES_(SRC_MPT|SRC_OPENMPT|COMMON|SOUNDBASE|SOUNDLIB|SOUNDDSP) \+?= .*\.cpp' "$dir/Makefile.am" |
    sed 's/.*= //'; printf '%s\n' libopenmpt/libopenmpt_c.cpp libopenmpt/libopenmpt_cxx.cpp \
    libopenmpt/libopenmpt_ext_impl.cpp libopenmpt/libopenmpt_impl.cpp)
  (cd "$dir" && printf '%s\n' $sources | split -l 10 -d -a 2 - group_)
  {
    echo "CXXFLAGS = -std=c++17 $flags -fvisibility=hidden -fexceptions -DLIBOPENMPT_BUILD -I. -Ibuild/svn_version -Isrc -Icommon $defines"
    echo "GROUPS = $(cd "$dir" && ls group_* | sed 's/$/.done/' | tr '\n' ' ')"
    echo 'all: $(GROUPS)'
    echo '%.done: %'
    printf '\tsed '"'"'s/.*/#include "&"/'"'"' $< >$<.cpp\n'
    printf '\tem++ $(CXXFLAGS) -c $<.cpp -o $<.o || for f in $$(cat $<); do em++ $(CXXFLAGS) -c $$f -o $${f%%.cpp}.o || exit 1; done\n'
    printf '\ttouch $@\n'
  } >"$dir/web.mk"
  (cd "$dir" && run make -f web.mk -j"$jobs" && run emar rcs libopenmpt.a $(find . -name '*.o' | sort))
  cp "$dir/libopenmpt.a" "$prefix/lib/"
  mkdir -p "$prefix/include/libopenmpt"
  cp "$dir"/libopenmpt/libopenmpt*.h "$dir/libopenmpt/libopenmpt.hpp" "$prefix/include/libopenmpt/"
}

build_zlib() {
  [ ! -s "$prefix/lib/libz.a" ] || return 0
  local dir
  dir=$(fetch zlib "$zlib_version")
  log "zlib $zlib_version"
  # The compression itself; the gz file functions are not used.
  (cd "$dir" && for f in adler32 crc32 deflate inffast inflate inftrees trees zutil compress uncompr; do
    run emcc $flags -DHAVE_UNISTD_H -c $f.c -o $f.o; done && run emar rcs libz.a ./*.o)
  cp "$dir/libz.a" "$prefix/lib/"
  cp "$dir/zlib.h" "$dir/zconf.h" "$prefix/include/"
}

build_png() {
  [ ! -s "$prefix/lib/libpng.a" ] || return 0
  local dir
  dir=$(fetch libpng1.6 "$png_version")
  log "libpng $png_version"
  run emcmake cmake -S "$dir" -B "$work/png-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$flags" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DPNG_ARM_NEON=off
  run cmake --build "$work/png-build" -j 1 --target png_static
  cp "$work/png-build/libpng16.a" "$prefix/lib/libpng.a"
  cp "$dir/png.h" "$dir/pngconf.h" "$work/png-build/pnglibconf.h" "$prefix/include/"
}

# libjpeg-turbo's CMake checks fail under Debian's emscripten ("Could not determine how to inline
# functions"), so its configuration headers are written here with what those checks find on WebAssembly
# (no SIMD, arithmetic coding and memory sources as by default) and its list of sources is compiled.
build_jpeg() {
  [ ! -s "$prefix/lib/libjpeg.a" ] || return 0
  local dir version number
  dir=$(fetch libjpeg-turbo "$jpeg_version")
  log "libjpeg-turbo $jpeg_version"
  version=$(sed -n 's/^set(VERSION \([0-9.]*\)).*/\1/p' "$dir/CMakeLists.txt")
  number=$(echo "$version" | awk -F. '{ printf "%d%03d%03d", $1, $2, $3 }')
  sed -e "s/@JPEG_LIB_VERSION@/62/; s/@VERSION@/$version/; s/@LIBJPEG_TURBO_VERSION_NUMBER@/$number/" \
    -e 's/@BITS_IN_JSAMPLE@/8/' \
    -e 's/^#cmakedefine \(C_ARITH_CODING_SUPPORTED\|D_ARITH_CODING_SUPPORTED\|MEM_SRCDST_SUPPORTED\) 1/#define \1 1/' \
    -e 's/^#cmakedefine \([A-Z_]*\).*/\/* #undef \1 *\//' "$dir/jconfig.h.in" >"$dir/jconfig.h"
  sed -e "s/@BUILD@/debian/; s/@INLINE@/__inline__ __attribute__((always_inline))/; s/@THREAD_LOCAL@/__thread/" \
    -e "s/@CMAKE_PROJECT_NAME@/libjpeg-turbo/; s/@VERSION@/$version/; s/@SIZE_T@/4/" \
    -e 's/^#cmakedefine HAVE_BUILTIN_CTZL/#define HAVE_BUILTIN_CTZL/' \
    -e 's/^#cmakedefine \([A-Z_]*\).*/\/* #undef \1 *\//' "$dir/jconfigint.h.in" >"$dir/jconfigint.h"
  sed "s/@COPYRIGHT_YEAR@/$(sed -n 's/^set(COPYRIGHT_YEAR "\(.*\)")/\1/p' "$dir/CMakeLists.txt")/" \
    "$dir/jversion.h.in" >"$dir/jversion.h"
  local sources
  sources="$(sed -n '/^set(JPEG_SOURCES jcapimin/,/)/p' "$dir/CMakeLists.txt" | sed 's/set(JPEG_SOURCES//; s/)//') \
    jaricom.c jcarith.c jdarith.c jsimd_none.c"
  (cd "$dir" && printf '%s\n' $sources | run xargs -P "$jobs" -I{} sh -c 'emcc '"$flags"' -I. -c {} -o $(basename {} .c).o' &&
    run emar rcs libjpeg.a $(for f in $sources; do echo "${f%.c}.o"; done))
  cp "$dir/libjpeg.a" "$prefix/lib/"
  cp "$dir/jpeglib.h" "$dir/jmorecfg.h" "$dir/jerror.h" "$dir/jconfig.h" "$prefix/include/"
}

(build_zlib && build_png && build_jpeg) &
small=$!
build_openmpt
wait "$small"

log "done"
echo "$prefix"
