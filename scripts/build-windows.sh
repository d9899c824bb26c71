#!/usr/bin/env bash
# Builds Tessarine for 64-bit Windows into build-windows/: tessarine.exe (the
# window), tessarine-export.exe (the command-line exporter), the installer
# tessarine-VERSION-setup.exe (NSIS), the portable
# tessarine-VERSION-windows.zip, and tessarine_windows_checks.exe for the
# Windows checks (tests/windows/). Installs what it needs from Debian when
# missing (mingw-w64, nasm, NSIS); the libraries come from
# scripts/third-party.sh mingw; the icon from the native build (build/).
#   scripts/build-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --windows
icons=$(scripts/native-icons.sh)
prefix=$(scripts/third-party.sh mingw)
cmake -S . -B build-windows -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/scripts/toolchains/mingw-w64.cmake" \
  -DCMAKE_FIND_ROOT_PATH="$prefix;/usr/x86_64-w64-mingw32" -DTESSARINE_THIRD_PARTY="$prefix" \
  -DTESSARINE_ICON="$icons/tessarine.ico" >/dev/null
cmake --build build-windows -j"$(nproc)" --target tessarine tessarine-export tessarine_windows_checks
x86_64-w64-mingw32-strip build-windows/tessarine.exe build-windows/tessarine-export.exe

version=$(sed -n 's/^project(tessarine VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage=build-windows/stage/Tessarine
rm -rf build-windows/stage && mkdir -p "$stage"
cp build-windows/tessarine.exe build-windows/tessarine-export.exe "$stage/"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
sed 's/$/\r/' packaging/windows/README.txt >"$stage/README.txt"
# The same bytes for the same sources: file times from the last commit.
epoch=$(git log -1 --format=%ct 2>/dev/null || echo 0)
touch -d "@$epoch" "$stage"/*
rm -f "build-windows/tessarine-$version-windows.zip"
(cd build-windows/stage && cmake -E tar cf "../tessarine-$version-windows.zip" --format=zip \
  --mtime="$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S UTC')" Tessarine/LICENSE.txt Tessarine/README.txt \
  Tessarine/tessarine-export.exe Tessarine/tessarine.exe)
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$PWD/$stage" \
  -DOUTFILE="$PWD/build-windows/tessarine-$version-setup.exe" packaging/windows/tessarine.nsi
ls -l build-windows/*.exe build-windows/*.zip
