#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test.
# Quick when everything is present: only missing packages go to apt-get.
set -eu
packages=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libsodium-dev
  librsvg2-bin sox fluidsynth fluid-soundfont-gm fonts-wqy-microhei
  openjdk-17-jdk-headless
)
# `install-deps.sh clang`: also clang, its sanitizer and libFuzzer runtimes and the symbolizer that puts
# file and line into their reports, for `make sanitize` and `make fuzz`.
if [ "${1:-}" = "clang" ] || [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-14-dev llvm)
fi
# `install-deps.sh web`: what `make web` and `make test-web` need besides: Debian's emscripten and the
# unpacker of `apt-get source` (the page's libraries are built from Debian's sources), brotli for the
# compressed copies, fontTools to cut the font, sox with its Ogg Vorbis encoder, pngquant, and the
# headless browser the page is played in.
if [ "${1:-}" = "web" ]; then
  packages+=(emscripten dpkg-dev brotli python3-fonttools libsox-fmt-base pngquant chromium util-linux)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
