#!/usr/bin/env bash
# Builds the LuaJIT the engine links: Debian's own source package of the
# version Debian ships as binary, with the 32-bit call-frame layout
# (LUAJIT_DISABLE_GC64), so that its bytecode is the format every 32-bit
# LuaJIT writes and reads — the format of games made by the Windows tools.
#
# Usage: scripts/build-luajit.sh OUT_DIR
# Writes OUT_DIR/include (the C headers), OUT_DIR/lib/libluajit.a and
# OUT_DIR/bin/luajit, and OUT_DIR/built (the version built). A second run with
# the same version does nothing: the source is fetched and built once per
# build tree.
#
# The source comes through apt from the Debian archive the machine already
# uses, with a sources list of our own inside OUT_DIR; the system's apt
# configuration and its `luajit` are left as they are. apt checks the
# package's files against the archive's signed index.
set -euo pipefail

out=${1:?usage: build-luajit.sh OUT_DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)

fail() {
  echo "vxengine: cannot build LuaJIT: $*" >&2
  exit 1
}

for tool in apt-get apt-cache dpkg-source make; do
  command -v "$tool" >/dev/null || fail "'$tool' is missing (Debian: scripts/install-deps.sh installs it)"
done

# The version of Debian's binary package, so that the engine runs what the
# system's `luajit` runs, only with the other frame layout.
binary_version=$(apt-cache policy libluajit-5.1-2 | awk '/Candidate:/ {print $2}')
[ -n "$binary_version" ] && [ "$binary_version" != "(none)" ] ||
  fail "apt knows no version of Debian's libluajit-5.1-2 (run apt-get update)"
# A binary rebuild names its source version in its Source field.
version=$(apt-cache show "libluajit-5.1-2=$binary_version" |
  sed -n 's/^Source: luajit (\(.*\))$/\1/p' | head -n 1)
version=${version:-$binary_version}

if [ -f "$out/built" ] && [ "$(cat "$out/built")" = "$version" ]; then
  exit 0
fi

. /etc/os-release
codename=${VERSION_CODENAME:?}
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -f "$keyring" ] || fail "$keyring is missing (Debian: debian-archive-keyring)"

# Source entries for the archives the system takes this release's binary
# packages from (the release itself, -updates, -security).
apt_dir="$out/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$apt_dir/preferences.d"
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
  awk -v codename="$codename" -v keyring="$keyring" \
    '$2 == codename || index($2, codename "-") == 1 {
       printf "deb-src [signed-by=%s] %s %s %s\n", keyring, $1, $2, $3 }' |
  sort -u > "$apt_dir/sources.list"
[ -s "$apt_dir/sources.list" ] ||
  fail "the system's apt sources name no Debian archive for '$codename'"

apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::Etc::PreferencesParts=$apt_dir/preferences.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=$(id -un)"
)
echo "build-luajit: fetching Debian's luajit $version source" >&2
apt-get -qq "${apt_options[@]}" update >"$out/fetch.log" 2>&1 ||
  fail "apt-get update of the source index failed (see $out/fetch.log)"
download="$out/download"
rm -rf "$download"
mkdir -p "$download"
(cd "$download" && apt-get -qq "${apt_options[@]}" source --download-only "luajit=$version") \
  >>"$out/fetch.log" 2>&1 ||
  fail "Debian's source package luajit=$version could not be fetched (see $out/fetch.log)"

# apt has checked the files against the signed index; dpkg-source unpacks
# them and applies Debian's patches.
source_dir="$out/source"
rm -rf "$source_dir"
dpkg-source --no-check -x "$download"/luajit_*.dsc "$source_dir" >>"$out/fetch.log" 2>&1 ||
  fail "dpkg-source could not unpack the luajit source (see $out/fetch.log)"
rm -f "$out"/luajit_*.orig.tar.*  # dpkg-source links the tarball beside the tree

echo "build-luajit: building LuaJIT $version with the 32-bit frame layout" >&2
make -C "$source_dir" -j"$(nproc)" BUILDMODE=static XCFLAGS=-DLUAJIT_DISABLE_GC64 \
  >"$out/build.log" 2>&1 || fail "make failed (see $out/build.log)"

rm -rf "$out/include" "$out/lib" "$out/bin"
mkdir -p "$out/include" "$out/lib" "$out/bin"
for header in lua.h lualib.h lauxlib.h luaconf.h lua.hpp luajit.h; do
  cp "$source_dir/src/$header" "$out/include/"
done
cp "$source_dir/src/libluajit.a" "$out/lib/"
cp "$source_dir/src/luajit" "$out/bin/"
echo "$version" > "$out/built"
