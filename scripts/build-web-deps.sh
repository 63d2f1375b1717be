#!/usr/bin/env bash
# Builds the C and C++ libraries the browser build links, with emcc, from Debian's source packages:
# zlib, libpng, FreeType, SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, Box2D and pugixml (nlohmann/json is
# header-only and comes from the installed nlohmann-json3-dev).
#
#   scripts/build-web-deps.sh [LINK]     (default build-web/deps)
#
# The libraries are built once per machine, outside any clone, in a folder of the cache named by a key:
#   ${WW_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wickwater/web-deps}/<key>/
# The key is a checksum of emcc's version, the source versions the archive offers and this script (the
# libraries' build options are written here), so another clone, or the same one after `rm -rf build-web`,
# finds them built, and a new compiler, source version or option gets a folder of its own. LINK is made
# a link to that folder. In it, src holds the unpacked sources, prefix the installed libraries and
# headers, and stamps one file per library naming the source version and options it was built with: a
# library whose stamp matches is not built again, so a second run takes a second. A failed library leaves
# no stamp and its log in logs/. Two builds of one key at once take turns (flock).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
link=${1:-$root/build-web/deps}
packages=(zlib libpng1.6 freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer box2d pugixml)
# emcc's JavaScript tools need Debian's node modules (acorn), which a node from elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

# The compiler, apt-get source's unpacker and the page's asset tools.
"$root/scripts/install-deps.sh" web

# ensure_deb_src and source_of: the Debian source packages, fetched into $src.
. "$root/scripts/debian-source.sh"
ensure_deb_src

key=$({
  dpkg-query -W -f='${Package} ${Version}\n' emscripten nlohmann-json3-dev
  emcc --version | head -1
  for p in "${packages[@]}"; do
    echo "$p $(apt-cache showsrc "$p" | sed -n 's/^Version: //p' | sort -rV | head -1)"
  done
  cat "${BASH_SOURCE[0]}" "$root/scripts/debian-source.sh"
} | sha256sum | cut -c1-16)
cache_root=${WW_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wickwater/web-deps}
deps=$cache_root/$key
src=$deps/src
prefix=$deps/prefix
stamps=$deps/stamps
logs=$deps/logs
jobs=${JOBS:-4}
mkdir -p "$src" "$prefix/include" "$prefix/lib" "$stamps" "$logs"
exec 9> "$deps/.lock"
flock 9
echo "== web libraries: $deps"

cmake_common=(
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  -DCMAKE_C_FLAGS=-O2 -DCMAKE_CXX_FLAGS=-O2
)

# build NAME PACKAGE [cmake options...]: configures, builds and installs one library with emcmake.
build() {
  local name=$1 pkg=$2
  shift 2
  local dir
  dir=$(source_of "$pkg")
  # The stamp names the source version and the options: either changed builds the library again.
  local stamp
  stamp="$(cat "$src/$pkg/.version") $*"
  if [ -f "$stamps/$name" ] && [ "$(cat "$stamps/$name")" = "$stamp" ]; then
    echo "== $name: built ($(cat "$src/$pkg/.version"))"
    return
  fi
  echo "== $name: building from $(cat "$src/$pkg/.version")"
  local bdir=$deps/build/$name
  rm -rf "$bdir"
  if ! { emcmake cmake -S "$dir" -B "$bdir" "${cmake_common[@]}" "$@" &&
         cmake --build "$bdir" -j "$jobs" &&
         cmake --install "$bdir"; } > "$logs/$name.log" 2>&1; then
    echo "$name failed; the last lines of $logs/$name.log:" >&2
    tail -30 "$logs/$name.log" >&2
    exit 1
  fi
  echo "$stamp" > "$stamps/$name"
}

# zlib's own CMake file builds a shared library and examples; its dozen sources are simpler compiled here.
build_zlib() {
  local dir
  dir=$(source_of zlib)
  if [ -f "$stamps/zlib" ] && cmp -s "$stamps/zlib" "$src/zlib/.version"; then
    echo "== zlib: built ($(cat "$stamps/zlib"))"
    return
  fi
  echo "== zlib: building from $(cat "$src/zlib/.version")"
  local bdir=$deps/build/zlib
  rm -rf "$bdir" && mkdir -p "$bdir"
  (
    cd "$bdir"
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
             trees uncompr zutil; do
      emcc -O2 -DHAVE_UNISTD_H -c "$dir/$f.c" -o "$f.o"
    done
    emar rcs "$prefix/lib/libz.a" ./*.o
    cp "$dir/zlib.h" "$dir/zconf.h" "$prefix/include/"
  ) > "$logs/zlib.log" 2>&1 || { echo "zlib failed, see $logs/zlib.log" >&2; tail -30 "$logs/zlib.log" >&2; exit 1; }
  cp "$src/zlib/.version" "$stamps/zlib"
}

# nlohmann/json: the headers of the installed package, with a CMake package file that points at the
# copy (the system include folder must not reach emcc). Copied only when they differ, keeping their times:
# fresh copies would make every source that includes them compile again at the next make web.
install_json() {
  mkdir -p "$prefix/include" "$prefix/lib/cmake/nlohmann_json"
  if ! diff -rq /usr/include/nlohmann "$prefix/include/nlohmann" > /dev/null 2>&1; then
    rm -rf "$prefix/include/nlohmann"
    cp -rp /usr/include/nlohmann "$prefix/include/"
  fi
  local config=$prefix/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake
  cat > "$config.new" <<'EOF'
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
endif()
EOF
  if cmp -s "$config.new" "$config"; then rm "$config.new"; else mv "$config.new" "$config"; fi
}

build_zlib
zlib_opts=(-DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")
build libpng libpng1.6 "${zlib_opts[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON
build freetype freetype "${zlib_opts[@]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
build sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
build sdl2_image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF "${zlib_opts[@]}" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
  -DPNG_LIBRARY="$prefix/lib/libpng16.a"
build sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
build sdl2_mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_CMD=OFF
build box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build pugixml pugixml -DPUGIXML_BUILD_TESTS=OFF
install_json
# LINK points at the folder (a folder left there by an older build goes).
mkdir -p "$(dirname "$link")"
if [ "$(readlink "$link" 2>/dev/null || true)" != "$deps" ]; then
  rm -rf "$link"
  ln -s "$deps" "$link"
fi
echo "web libraries ready in $prefix"
