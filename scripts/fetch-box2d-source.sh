#!/usr/bin/env bash
# Fetches Box2D's Debian source package (apt-get source) into DEPS_DIR/src and
# writes its folder to DEPS_DIR/box2d-source.txt, from which CMake builds Box2D as an archive: with it the
# desktop programs link the C++ runtime in and need no C++ shared library at start (docs/performance.md).
# A failure only leaves the build on the installed shared library, and is not tried again while
# DEPS_DIR/box2d-source.failed exists (remove it to retry).
#
#   scripts/fetch-box2d-source.sh [DEPS_DIR]     (default build/deps)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
deps=$(mkdir -p "${1:-$root/build/deps}" && cd "${1:-$root/build/deps}" && pwd)
src=$deps/src
logs=$deps/logs
mkdir -p "$src" "$logs"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
if [ -s "$deps/box2d-source.txt" ] && [ -d "$(cat "$deps/box2d-source.txt")/src" ]; then exit 0; fi
[ -e "$deps/box2d-source.failed" ] && exit 0
. "$root/scripts/debian-source.sh"
if command -v apt-get > /dev/null && command -v dpkg-source > /dev/null && ensure_deb_src > "$logs/deb-src.log" 2>&1 &&
   dir=$(source_of box2d 2> "$logs/box2d.source.log") && [ -d "$dir/src" ]; then
  echo "$dir" > "$deps/box2d-source.txt"
else
  rm -f "$deps/box2d-source.txt"
  : > "$deps/box2d-source.failed"
  echo "note: Box2D's source could not be fetched (see $logs); building on the installed shared library" \
    "(remove $deps/box2d-source.failed to try again)" >&2
fi
exit 0
