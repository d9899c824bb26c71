#!/usr/bin/env bash
# The installed layout and the Debian packages:
#   - `cmake --install` lays out the expected files; the desktop entry and the
#     metainfo pass desktop-file-validate and `appstreamcli validate
#     --pedantic`; the desktop entry's program and icon are installed;
#   - dpkg-buildpackage builds tessarine and tessarine-export (and their
#     -dbgsym packages) with Debian's hardening flags, twice, in two places,
#     to the same bytes; lintian --pedantic finds nothing; the exporter's
#     package does without Qt;
#   - both unpacked: the exporter exports, the window starts.
#   tests/packaging/check_package.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
app_id=$(sed -n 's/^TESSARINE_APP_ID:STRING=//p' "$build/CMakeCache.txt")
expected="bin/tessarine
bin/tessarine-export
share/applications/tessarine.desktop
share/doc/tessarine/LICENSE
share/doc/tessarine/changelog
$(for s in 16 22 24 32 48 64 128 256; do echo "share/icons/hicolor/${s}x${s}/apps/tessarine.png"; done)
share/man/man1/tessarine-export.1
share/man/man1/tessarine.1
share/metainfo/$app_id.metainfo.xml"
installed=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort)
[[ $installed == "$(sort <<<"$expected")" ]] || fail "installed files differ:"$'\n'"$(diff <(sort <<<"$expected") <(echo "$installed"))"
for s in 16 48 256; do
  [[ $(identify -format '%wx%h' "$work/prefix/share/icons/hicolor/${s}x${s}/apps/tessarine.png") == "${s}x${s}" ]] ||
    fail "icon ${s}x${s} has another size"
done
desktop=$work/prefix/share/applications/tessarine.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
# What the validator does not look at: the entry starts a program that is
# installed, with its icon.
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -x $work/prefix/bin/$exec_program ]] || fail "the desktop entry starts \"$exec_program\", which is not installed"
[[ -f $work/prefix/share/icons/hicolor/48x48/apps/$icon.png ]] || fail "the desktop entry's icon \"$icon\" is not installed"
grep -q '^MimeType=image/jpeg;image/png;image/webp;image/bmp;$' "$desktop" || fail "the desktop entry opens no pictures"
appstreamcli validate --pedantic "$work/prefix/share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli validate --pedantic: $(cat "$work/appstream.log")"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
grep -q "<release version=\"$version\"" "$work/prefix/share/metainfo/$app_id.metainfo.xml" || fail "metainfo's release"
grep -q "\"Tessarine $version\"" "$work/prefix/share/man/man1/tessarine.1" || fail "the man page's version"
[[ $("$work/prefix/bin/tessarine-export" --version) == "tessarine-export $version" ]] || fail "tessarine-export --version"
[[ $("$work/prefix/bin/tessarine" --version) == "tessarine $version" ]] || fail "tessarine --version"

# The packages, twice, in two places: the same bytes.
"$root/scripts/build-deb.sh" first >/dev/null
"$root/scripts/build-deb.sh" second >/dev/null
debs=$root/build-deb/first
for deb in "$debs"/*.deb; do
  cmp -s "$deb" "$root/build-deb/second/$(basename "$deb")" || fail "$(basename "$deb") differs between two builds"
done
ls "$debs"/tessarine_"$version"_amd64.deb "$debs"/tessarine-export_"$version"_amd64.deb >/dev/null ||
  fail "no packages of version $version: $(ls "$debs")"
lintian --pedantic --fail-on error,warning,pedantic "$debs"/*.deb 2>&1 | grep -v 'root privileges' || true
lintian --pedantic --fail-on error,warning,pedantic "$debs"/*.deb >/dev/null 2>&1 || fail "lintian reports tags"
export_depends=$(dpkg-deb -f "$debs/tessarine-export_${version}_amd64.deb" Depends)
if grep -qi 'qt' <<<"$export_depends"; then fail "tessarine-export depends on Qt: $export_depends"; fi
window_depends=$(dpkg-deb -f "$debs/tessarine_${version}_amd64.deb" Depends)
grep -q libqt6widgets6 <<<"$window_depends" || fail "tessarine lacks its Qt: $window_depends"
grep -q fonts-ipafont-gothic <<<"$window_depends" || fail "tessarine lacks its font: $window_depends"

for deb in "$debs"/tessarine_"$version"_amd64.deb "$debs"/tessarine-export_"$version"_amd64.deb; do
  dpkg-deb -x "$deb" "$work/unpacked"
done
mkdir "$work/out"
"$work/unpacked/usr/bin/tessarine-export" --text 春夏秋冬 "$work/out/quiz.htm" || fail "the unpacked exporter failed"
[[ $(ls "$work/out/quiz" | wc -l) -eq 18 ]] || fail "the unpacked exporter wrote $(ls "$work/out/quiz")"
# The window starts (offscreen) and stays up until it is told to go.
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config "$work/unpacked/usr/bin/tessarine" "$work/out/quiz/quiz1.jpg" &
window=$!
sleep 3
kill -0 "$window" 2>/dev/null || fail "the unpacked window program did not stay up"
kill "$window"
wait "$window" 2>/dev/null || true
echo "packages $(cd "$debs" && ls *.deb | tr '\n' ' '): layout, validators, lintian, dependencies, reproducible, unpacked exporter and window are fine"
