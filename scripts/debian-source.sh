# Fetches and unpacks Debian source packages for the build scripts that
# source this file (build-luajit.sh, build-static-libs.sh).
#
# The source comes through apt from the Debian archive the machine already
# uses, with a sources list of our own inside the build tree; the system's apt
# configuration is left as it is. apt checks the package's files against the
# archive's signed index.
#
# The sourcing script defines fail() (prints its message and exits) first.

# debian_source_setup DIR: writes DIR/sources.list and fetches the source index
# once (a second call with the index present does nothing).
debian_source_setup() {
  local apt_dir=$1
  for tool in apt-get apt-cache dpkg-source; do
    command -v "$tool" >/dev/null || fail "'$tool' is missing (Debian: scripts/install-deps.sh installs it)"
  done
  . /etc/os-release
  local codename=${VERSION_CODENAME:?}
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  [ -f "$keyring" ] || fail "$keyring is missing (Debian: debian-archive-keyring)"

  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$apt_dir/preferences.d"
  # Source entries for the archives the system takes this release's binary
  # packages from (the release itself, -updates, -security).
  apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
    awk -v codename="$codename" -v keyring="$keyring" \
      '$2 == codename || index($2, codename "-") == 1 {
         printf "deb-src [signed-by=%s] %s %s %s\n", keyring, $1, $2, $3 }' |
    sort -u > "$apt_dir/sources.list"
  [ -s "$apt_dir/sources.list" ] ||
    fail "the system's apt sources name no Debian archive for '$codename'"

  debian_apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::Etc::PreferencesParts=$apt_dir/preferences.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=$(id -un)"
  )
  if ! ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1; then
    apt-get -qq "${debian_apt_options[@]}" update >"$apt_dir/fetch.log" 2>&1 ||
      fail "apt-get update of the source index failed (see $apt_dir/fetch.log)"
  fi
}

# debian_binary_source_version PACKAGE: the version of the source package
# that Debian's binary PACKAGE (the version apt would install) was built from.
debian_binary_source_version() {
  local binary_version source_version
  binary_version=$(apt-cache policy "$1" | awk '/Candidate:/ {print $2}')
  [ -n "$binary_version" ] && [ "$binary_version" != "(none)" ] ||
    fail "apt knows no version of Debian's $1 (run apt-get update)"
  # A binary rebuild names its source version in its Source field.
  source_version=$(apt-cache show "$1=$binary_version" |
    sed -n 's/^Source: [^ ]* (\(.*\))$/\1/p' | head -n 1)
  echo "${source_version:-$binary_version}"
}

# debian_source_unpack APT_DIR SOURCE VERSION DEST: fetches the source
# package SOURCE=VERSION and unpacks it, Debian's patches applied, into DEST.
debian_source_unpack() {
  local apt_dir=$1 source=$2 version=$3 dest=$4
  local download="$dest.download" log="$dest.log"
  rm -rf "$download" "$dest"
  mkdir -p "$download"
  echo "vxengine: fetching Debian's $source $version source" >&2
  (cd "$download" && apt-get -qq "${debian_apt_options[@]}" source --download-only "$source=$version") \
    >"$log" 2>&1 ||
    fail "Debian's source package $source=$version could not be fetched (see $log)"
  # apt has checked the files against the signed index; dpkg-source unpacks
  # them and applies Debian's patches.
  (cd "$download" && dpkg-source --no-check -x "$download/${source}_"*.dsc "$dest") >>"$log" 2>&1 ||
    fail "dpkg-source could not unpack the $source source (see $log)"
  # dpkg-source links the tarballs beside the tree
  rm -rf "$download" "$(dirname "$dest")/${source}_"*.orig*.tar.*
}
