#!/usr/bin/env bash
# Builds the C and C++ libraries the browser build links, with Emscripten, from Debian's source
# packages. They are built once per machine into a cache keyed by what goes into them (this
# script, the Emscripten version and each source package's version), and build/web-deps/prefix
# links to the cache's copy; a changed package or tool chain builds a new copy. A checkout whose
# build/web-deps/prefix is a folder of its own keeps using it (delete a stamp under
# build/web-deps/stamps to build that library again). Without source entries in apt's lists, the
# script adds them from the machine's own binary entries (same archives and suites, type deb-src).
set -euo pipefail
cd "$(dirname "$0")/.."
script="$PWD/scripts/web-deps.sh"
link="$PWD/build/web-deps/prefix"
jobs="${WEB_DEPS_JOBS:-4}"
cache="${SLICEFALL_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/slicefall/web-deps}"
export NODE_PATH=/usr/share/nodejs

# The libraries in link order of need: source package, then the CMake options of its build.
# Each row: <stamp name> <source package> <folder glob in the unpacked source> <options...>
libraries=(
  "zlib|zlib|zlib-[0-9]*|plain"
  "png|libpng1.6|libpng1.6-[0-9]*|-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT=@PREFIX@ -DZLIB_LIBRARY=@PREFIX@/lib/libz.a -DZLIB_INCLUDE_DIR=@PREFIX@/include"
  "freetype|freetype|freetype-[0-9]*|-DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY=@PREFIX@/lib/libz.a -DZLIB_INCLUDE_DIR=@PREFIX@/include"
  "sdl2|libsdl2|libsdl2-[0-9]*|-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF"
  "sdl2-ttf|libsdl2-ttf|libsdl2-ttf-[0-9]*|-DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DFREETYPE_LIBRARY=@PREFIX@/lib/libfreetype.a -DFREETYPE_INCLUDE_DIRS=@PREFIX@/include/freetype2"
  "sdl2-image|libsdl2-image|libsdl2-image-[0-9]*|-DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DPNG_PNG_INCLUDE_DIR=@PREFIX@/include -DPNG_LIBRARY=@PREFIX@/lib/libpng16.a -DZLIB_LIBRARY=@PREFIX@/lib/libz.a -DZLIB_INCLUDE_DIR=@PREFIX@/include"
  "sdl2-mixer|libsdl2-mixer|libsdl2-mixer-[0-9]*|-DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OGG=OFF -DSDL2MIXER_OPUS=OFF"
  "box2d|box2d|box2d-[0-9]*|-DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF -DBUILD_SHARED_LIBS=OFF"
)

# The newest version of a source package apt offers: what `apt-get source` fetches.
source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}

all_stamped() {  # <root>
  local row name
  for row in "${libraries[@]}"; do
    name=${row%%|*}
    [[ -f "$1/stamps/$name" ]] || return 1
  done
}

has_source_entries() {
  grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null
}

# deb-src twins of the machine's own deb entries, in one file of ours.
add_source_entries() {
  if [[ $(id -u) -ne 0 ]]; then
    echo "apt has no source entries; as root this script adds them (deb-src twins of the deb ones)" >&2
    exit 1
  fi
  local out=/etc/apt/sources.list.d/slicefall-deb-src
  : > "$out.list"
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >> "$out.list"
  fi
  for f in /etc/apt/sources.list.d/*.list; do
    [[ -f "$f" && "$f" != "$out.list" ]] && sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f" >> "$out.list"
  done
  [[ -s "$out.list" ]] || rm -f "$out.list"
  : > "$out.sources"
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" && "$f" != "$out.sources" ]] || continue
    # Stanzas of type deb only (blank-line separated), their type changed.
    awk 'BEGIN { RS=""; ORS="\n\n" } /(^|\n)Types:[ \t]*deb[ \t]*(\n|$)/ && !/Enabled:[ \t]*no/ {
           sub(/Types:[ \t]*deb/, "Types: deb-src"); print }' "$f" >> "$out.sources"
  done
  [[ -s "$out.sources" ]] || rm -f "$out.sources"
  apt-get update -qq
}

fetch() {  # <source package> <folder glob>
  local package=$1 glob=$2
  compgen -G "$root/src/$glob/" > /dev/null && return 0
  has_source_entries || add_source_entries
  # The newest source first; where its archive does not keep sources (some security mirrors),
  # the release's own.
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  (cd "$root/src" && { apt-get source -qq "$package" > /dev/null 2>&1 ||
                       apt-get source -qq "$package/$codename" > /dev/null; })
  compgen -G "$root/src/$glob/" > /dev/null || { echo "no source folder for $package" >&2; exit 1; }
}

# Debian names its unpacked folders <package>-<version>; SDL's holds the tarball's own name.
source_dir() {
  local glob=$1
  for d in "$root"/src/$glob/; do
    echo "${d%/}"
    return
  done
}

# An older checkout's own build of every library stays in use.
if [[ -d "$link" && ! -L "$link" ]] && all_stamped "$PWD/build/web-deps"; then
  echo "web-deps: libraries in $link"
  exit 0
fi

has_source_entries || add_source_entries
key=$({ sha256sum < "$script"; emcc --version | head -1
        for row in "${libraries[@]}"; do
          IFS='|' read -r _ package _ _ <<< "$row"
          echo "$package $(source_version "$package")"
        done; } | sha256sum | cut -c1-16)
root="$cache/$key"
prefix="$root/prefix"
mkdir -p "$root/src" "$root/build" "$root/stamps" "$prefix"
# Two runs on one machine build a copy once, one after the other.
exec 8> "$root.lock"
flock 8

for row in "${libraries[@]}"; do
  IFS='|' read -r name package glob options <<< "$row"
  options=${options//@PREFIX@/$prefix}
  [[ -f "$root/stamps/$name" ]] && continue
  echo "web-deps: $name from Debian's $package"
  fetch "$package" "$glob"
  src=$(source_dir "$glob")
  rm -rf "$root/build/$name"
  if [[ "$options" == plain ]]; then
    # Debian's zlib source leaves out a file its CMake build names; the library is its top-level
    # C files.
    mkdir -p "$root/build/$name" "$prefix/lib" "$prefix/include"
    (cd "$root/build/$name" && for c in "$src"/*.c; do emcc -O2 -DHAVE_UNISTD_H -DZ_HAVE_UNISTD_H -c "$c" || exit 1; done &&
      emar rcs "$prefix/lib/libz.a" ./*.o) > "$root/build/$name.log" 2>&1 ||
      { tail -30 "$root/build/$name.log" >&2; exit 1; }
    cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
    touch "$root/stamps/$name"
    continue
  fi
  # shellcheck disable=SC2086
  emcmake cmake -S "$src" -B "$root/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" $options > "$root/build/$name.log" 2>&1 ||
    { tail -30 "$root/build/$name.log" >&2; exit 1; }
  { cmake --build "$root/build/$name" -j "$jobs" && cmake --install "$root/build/$name"; } \
    >> "$root/build/$name.log" 2>&1 || { tail -30 "$root/build/$name.log" >&2; exit 1; }
  touch "$root/stamps/$name"
done
# What a finished copy no longer needs; the sources come again with a new key.
rm -rf "$root/src" "$root/build"
mkdir -p "$(dirname "$link")"
rm -rf "$link"
ln -s "$prefix" "$link"
echo "web-deps: libraries in $prefix (build/web-deps/prefix links there)"
