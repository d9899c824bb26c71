#!/usr/bin/env bash
# Builds the Debian packages tessarine and tessarine-export (and their
# -dbgsym packages) with dpkg-buildpackage, from a copy of the project's
# files in build-deb/NAME/tessarine-VERSION/, so that nothing is written
# beside the project. The packages land in build-deb/NAME/.
#   scripts/build-deb.sh [NAME]      (NAME: default "packages")
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:-packages}
scripts/deps.sh --deb
version=$(sed -n 's/^project(tessarine VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=build-deb/$name
src=$out/tessarine-$version
rm -rf "$out" && mkdir -p "$src"
# The project's own files, committed or not, as a clone would hold them.
git ls-files -co --exclude-standard -z | xargs -0 cp --parents -t "$src"
# Their times from the changelog, as the packages' own: the same bytes
# whenever and wherever they are built.
epoch=$(dpkg-parsechangelog -l debian/changelog -S Timestamp)
find "$src" -exec touch -h -d "@$epoch" {} +
(cd "$src" && dpkg-buildpackage -b -us -uc -j"$(nproc)" >../build.log 2>&1) ||
  { tail -n 40 "$out/build.log" >&2; exit 1; }
ls "$out"/*.deb
