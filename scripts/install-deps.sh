#!/usr/bin/env bash
# Installs every Debian package the engine, its tools and its tests need.
# Idempotent: when everything is present it prints nothing and does nothing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config clang
  # LuaJIT, kissfft, libspng, mpg123, lame and libsndfile are built from
  # Debian's source packages (scripts/build-luajit.sh, build-static-libs.sh)
  dpkg-dev xz-utils bzip2 debian-archive-keyring make
  # engine libraries (the codecs' static archives come with their -dev packages)
  luajit libsdl2-dev libx11-dev libgl-dev libglu1-mesa-dev zlib1g-dev
  libfreetype-dev libfontconfig-dev libturbojpeg0-dev libgif-dev
  libvorbis-dev libogg-dev libflac-dev libopus-dev
  # fonts so that Chinese and Latin text always draw
  fonts-wqy-zenhei fonts-wqy-microhei fonts-arphic-uming fonts-arphic-ukai
  fonts-dejavu-core fonts-liberation
  # tests and benchmarks
  libgtest-dev libbenchmark-dev python3 python3-pytest xvfb xauth xdotool
  libgl1-mesa-dri mesa-utils x11-utils sox imagemagick love xclip libsndfile1
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: installed ${missing[*]}" >&2
