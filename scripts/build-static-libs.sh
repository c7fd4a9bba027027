#!/usr/bin/env bash
# Builds the libraries the engine links statically that Debian ships only as
# shared libraries: kissfft, libspng, mpg123, lame and libsndfile (which reads
# MP3 through the two), each from Debian's own source package of the version
# Debian ships as binary, static and position-independent, only the library.
# The engine then runs on a player's machine that has none of them.
#
# Usage: scripts/build-static-libs.sh OUT_DIR
# Writes OUT_DIR/include and OUT_DIR/lib (the headers and .a archives) and
# one OUT_DIR/<source>.built per library (the version built). A library
# whose version is already built is left alone: the sources are fetched and
# built once per build tree.
set -euo pipefail

out=${1:?usage: build-static-libs.sh OUT_DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)

fail() {
  echo "vxengine: cannot build the static libraries: $*" >&2
  exit 1
}

for tool in make cc cmake; do
  command -v "$tool" >/dev/null || fail "'$tool' is missing (Debian: scripts/install-deps.sh installs it)"
done
. "$(dirname "$0")/debian-source.sh"

export CFLAGS="-O2 -fPIC"
jobs=2
prefix=$out
mkdir -p "$prefix/include" "$prefix/lib"

# build SOURCE BINARY_PACKAGE: builds SOURCE with build_SOURCE (below) unless
# the version Debian's BINARY_PACKAGE comes from is built already.
build() {
  local source=$1 version
  version=$(debian_binary_source_version "$2")
  if [ -f "$out/$source.built" ] && [ "$(cat "$out/$source.built")" = "$version" ]; then
    return
  fi
  debian_source_setup "$out/apt"
  local dir="$out/src/$source"
  mkdir -p "$out/src"
  debian_source_unpack "$out/apt" "$source" "$version" "$dir"
  echo "vxengine: building $source $version (static)" >&2
  (cd "$dir" && "build_${source//-/_}") >"$dir.build.log" 2>&1 ||
    fail "$source did not build (see $dir.build.log)"
  rm -rf "$dir"
  echo "$version" > "$out/$source.built"
}

# The real-input transform in single precision, as Debian's kissfft-float.
build_kissfft() {
  cc $CFLAGS -Dkiss_fft_scalar=float -c kiss_fft.c kiss_fftr.c
  ar rcs "$prefix/lib/libkissfft-float.a" kiss_fft.o kiss_fftr.o
  mkdir -p "$prefix/include/kissfft"
  cp kiss_fft.h kiss_fftr.h "$prefix/include/kissfft/"
}

build_libspng() {
  cc $CFLAGS -c spng/spng.c
  ar rcs "$prefix/lib/libspng.a" spng.o
  cp spng/spng.h "$prefix/include/"
}

build_mpg123() {
  ./configure --prefix="$prefix" --enable-static --disable-shared --with-pic --enable-modules=no
  make -j"$jobs" src/libmpg123/libmpg123.la
  cp src/libmpg123/.libs/libmpg123.a "$prefix/lib/"
  cp src/libmpg123/mpg123.h src/libmpg123/fmt123.h "$prefix/include/"
}

# The encoder alone: libsndfile links it for MP3 writing, which the engine
# never does, but its MPEG support needs both libraries.
build_lame() {
  ./configure --prefix="$prefix" --enable-static --disable-shared --with-pic \
    --disable-frontend --disable-decoder --disable-analyzer-hooks
  make -j"$jobs" -C libmp3lame
  cp libmp3lame/.libs/libmp3lame.a "$prefix/lib/"
  mkdir -p "$prefix/include/lame"
  cp include/lame.h "$prefix/include/lame/"
}

# FLAC, Vorbis and Opus come from Debian's own static archives (the -dev
# packages), mpg123 and lame from above.
build_libsndfile() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DENABLE_PACKAGE_CONFIG=OFF -DINSTALL_PKGCONFIG_MODULE=OFF \
    -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=ON
  grep -q "HAVE_MPEG 1" build/src/config.h || { echo "MPEG support was not found"; return 1; }
  cmake --build build -j"$jobs" --target sndfile
  cp build/libsndfile.a "$prefix/lib/"
  cp include/sndfile.h "$prefix/include/"
}

build kissfft libkissfft-float131
build libspng libspng0
build mpg123 libmpg123-0
build lame libmp3lame0
build libsndfile libsndfile1
