# Sourced by the scripts that build libraries from Debian's source packages. Expects $src (where sources
# are unpacked), $logs and sudo_cmd (empty, or sudo when not root).

# apt-get source needs a deb-src entry for the archive the binary packages come from.
src_list=/etc/apt/sources.list.d/wickwater-deb-src.sources
ensure_deb_src() {
  if apt-cache showsrc zlib 2>/dev/null | grep -q '^Package:'; then return; fi
  local from=/etc/apt/sources.list.d/debian.sources
  if [ -f "$from" ]; then
    sed -n 's/^Types:.*deb.*/Types: deb-src/; p' "$from" | "${sudo_cmd[@]}" tee "$src_list" > /dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | sed 's/^deb /deb-src /' |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/wickwater-deb-src.list > /dev/null
  fi
  "${sudo_cmd[@]}" apt-get update -qq
}

# The unpacked source folder of a Debian source package, fetched when missing. Prints the folder.
# The newest version the archive serves is taken; one the lists name but the mirror no longer has
# (a security update whose sources are not kept) falls back to the next.
source_of() {
  local pkg=$1 version dir upstream
  if [ -f "$src/$pkg/.version" ]; then
    version=$(cut -d' ' -f2 "$src/$pkg/.version")
    upstream=${version#*:}
    upstream=${upstream%-*}
    dir=$(ls -d "$src/$pkg"/*-"$upstream" 2>/dev/null | head -1 || true)
    if [ -n "$dir" ]; then echo "$dir"; return; fi
  fi
  local versions
  versions=$(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -rV | uniq)
  [ -n "$versions" ] || { echo "no source package $pkg in the apt lists" >&2; return 1; }
  rm -rf "$src/$pkg" && mkdir -p "$src/$pkg"
  : > "$logs/$pkg.fetch.log"
  for version in $versions; do
    if (cd "$src/$pkg" && apt-get source -qq "$pkg=$version" >> "$logs/$pkg.fetch.log" 2>&1); then
      upstream=${version#*:}
      upstream=${upstream%-*}
      dir=$(ls -d "$src/$pkg"/*-"$upstream" | head -1)
      echo "$pkg $version" > "$src/$pkg/.version"
      echo "$dir"
      return
    fi
  done
  echo "apt-get source $pkg failed for every version ($versions):" >&2
  cat "$logs/$pkg.fetch.log" >&2
  return 1
}
