#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the layout and the
# desktop files with their validators; makes the Debian package with cpack,
# checks its dependencies, runs lintian on it, unpacks it and exports a
# puzzle with the unpacked tessarine-export.
#   tests/packaging/check_package.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
expected="bin/tessarine
bin/tessarine-export
share/applications/tessarine.desktop
share/doc/tessarine/changelog.gz
share/doc/tessarine/copyright
$(for s in 16 22 24 32 48 64 128 256; do echo "share/icons/hicolor/${s}x${s}/apps/tessarine.png"; done)
share/man/man1/tessarine-export.1.gz
share/man/man1/tessarine.1.gz
share/metainfo/tessarine.metainfo.xml"
installed=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort)
[[ $installed == "$(sort <<<"$expected")" ]] || fail "installed files differ:"$'\n'"$(diff <(sort <<<"$expected") <(echo "$installed"))"
for s in 16 48 256; do
  [[ $(identify -format '%wx%h' "$work/prefix/share/icons/hicolor/${s}x${s}/apps/tessarine.png") == "${s}x${s}" ]] ||
    fail "icon ${s}x${s} has another size"
done
desktop-file-validate "$work/prefix/share/applications/tessarine.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/prefix/share/metainfo/tessarine.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate: $(appstreamcli validate --no-net "$work/prefix/share/metainfo/tessarine.metainfo.xml")"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/tessarine_${version}_amd64.deb
rm -f "$deb"
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
[[ -f $deb ]] || fail "no $deb"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libjpeg62-turbo libfreetype6 libfontconfig1 fonts-ipafont-gothic qt6-translations-l10n; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
lintian --fail-on error "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"

dpkg-deb -x "$deb" "$work/unpacked"
mkdir "$work/out"
"$work/unpacked/usr/bin/tessarine-export" --text 春夏秋冬 "$work/out/quiz.htm" || fail "the unpacked exporter failed"
[[ $(ls "$work/out/quiz" | wc -l) -eq 18 ]] || fail "the unpacked exporter wrote $(ls "$work/out/quiz")"
echo "package $(basename "$deb"): installed layout, validators, dependencies, lintian and the unpacked exporter are fine"
