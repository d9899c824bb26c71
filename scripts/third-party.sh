#!/usr/bin/env bash
# Builds the third-party libraries of one target from Debian 12's own source
# packages, once, and prints the folder they are installed in (include/ and
# lib/):
#   scripts/third-party.sh fuzz    zlib, libjpeg-turbo, libpng, libwebp with
#                                  clang's fuzzing coverage and AddressSanitizer
#   scripts/third-party.sh mingw   libjpeg-turbo (with its SIMD code), libpng,
#                                  libwebp's decoder, utf8proc for 64-bit
#                                  Windows; zlib is Debian's libz-mingw-w64-dev
#   scripts/third-party.sh wasm    zlib, libjpeg-turbo, libpng, libwebp's
#                                  decoder, FreeType and utf8proc with
#                                  emscripten
# Only the libraries are built (and, but for the fuzzing build, only the
# parts the programs link): no package's own programs or tests.
# The sources come through a private apt configuration that holds one deb-src
# entry (the system's own sources are left as they are) and are unpacked with
# dpkg-source, which applies Debian's patches. Everything is kept under
#   ${TESSARINE_CACHE:-${XDG_CACHE_HOME:-~/.cache}/tessarine}
# sources/ once, and each target's build in a folder keyed by the source
# versions, this script and the compiler, so that later runs reuse it
# without the network.
set -euo pipefail

target=${1:?usage: scripts/third-party.sh fuzz|mingw|wasm}
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${TESSARINE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessarine}
jobs=$(nproc)
log() { echo "third-party: $* ($SECONDS s)" >&2; }

case $target in
  fuzz) packages=(zlib libjpeg-turbo libpng1.6 libwebp) ;;
  mingw) packages=(libjpeg-turbo libpng1.6 libwebp utf8proc) ;;
  wasm) packages=(zlib libjpeg-turbo libpng1.6 libwebp freetype utf8proc) ;;
  *) echo "unknown target $target" >&2; exit 2 ;;
esac
all_packages=(zlib libjpeg-turbo libpng1.6 libwebp freetype utf8proc)

# The sources of every package, unpacked into sources/NAME-VERSION; their
# versions in sources/versions.
fetch_sources() {
  local dir=$cache/sources
  if [[ -f $dir/versions ]]; then
    local complete=1 name version
    while read -r name version; do [[ -d $dir/$name-$version ]] || complete=0; done <"$dir/versions"
    for name in "${all_packages[@]}"; do
      awk -v n="$name" '$1 == n {found = 1} END {exit !found}' "$dir/versions" || complete=0
    done
    ((complete)) && return 0
  fi
  log "fetching Debian 12 sources: ${all_packages[*]}"
  local apt=$dir/apt
  rm -rf "$apt" && mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/download"
  cat >"$apt/sources.list.d/debian-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  local options=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=$(id -un)"
    -o Debug::NoLocking=1)
  apt-get "${options[@]}" -qq update
  (cd "$apt/download" && apt-get "${options[@]}" -qq source --download-only "${all_packages[@]}" >/dev/null)
  : >"$dir/versions.new"
  for name in "${all_packages[@]}"; do
    local dsc
    dsc=$(ls "$apt/download/${name}_"*.dsc)
    local version
    version=$(basename "$dsc" .dsc)
    version=${version#"${name}_"}
    version=${version#*:}
    rm -rf "$dir/$name-$version"
    dpkg-source --no-check -x "$dsc" "$dir/$name-$version" >/dev/null
    echo "$name $version" >>"$dir/versions.new"
  done
  mv "$dir/versions.new" "$dir/versions"
  rm -rf "$apt"
}

source_dir() { echo "$cache/sources/$1-$(awk -v n="$1" '$1 == n {print $2}' "$cache/sources/versions")"; }

compiler_version() {
  case $target in
    fuzz) clang --version | sed -n 1p ;;
    mingw) x86_64-w64-mingw32-gcc-posix --version | sed -n 1p; dpkg-query -W -f='${Version}' libz-mingw-w64-dev ;;
    wasm) emcc --version | sed -n 1p ;;
  esac
}

# One fetch at a time: the Windows and the browser builds may start together.
mkdir -p "$cache"
exec 9>"$cache/sources.lock"
flock 9
fetch_sources
flock -u 9
# One build of a target at a time: a second run waits, then finds it made.
exec 8>"$cache/$target.lock"
flock 8
key=$( (cat "$cache/sources/versions"; cat "$0"; compiler_version) | sha256sum | cut -c1-16)
prefix=$cache/third-party/$target-$key
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

work=$cache/third-party/.build-$target-$$
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
trap 'rm -rf "$work"' EXIT
log "building ${packages[*]} for $target into $prefix"

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cflags="-O2"
cmake_target=()
configure=()
make_wrapper=()
case $target in
  fuzz)
    cflags="-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address"
    cmake_target=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
    export CC=clang
    ;;
  mingw)
    cmake_target=(-DCMAKE_TOOLCHAIN_FILE="$root/scripts/toolchains/mingw-w64.cmake"
      -DCMAKE_FIND_ROOT_PATH="$prefix;/usr/x86_64-w64-mingw32")
    ;;
  wasm)
    configure=(emconfigure)
    make_wrapper=(emmake)
    cmake_target=(-DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
      -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch"
      -DCMAKE_FIND_ROOT_PATH="$prefix")
    ;;
esac

fail_with_log() { tail -n 30 "$work/$1.log" >&2; exit 1; }
# Configures package $1's CMake build (the further arguments its options).
cmake_configure() {
  local name=$1
  shift
  cmake -S "$(source_dir "$name")" -B "$work/$name" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "${cmake_target[@]}" "$@" >"$work/$name.log" 2>&1 ||
    fail_with_log "$name"
}
# Builds and installs all of package $1 (configured).
cmake_build() {
  cmake --build "$work/$1" -j"$jobs" >>"$work/$1.log" 2>&1 || fail_with_log "$1"
  cmake --install "$work/$1" >>"$work/$1.log" 2>&1 || fail_with_log "$1"
}
# Builds only the library target $2 of package $1 (configured) and installs
# it as lib/$3, with headers $4... (from the sources, or from the build where
# it makes them) into include/: the package's programs and tests, which
# nothing here runs, are not built.
cmake_library() {
  local name=$1 target=$2 library=$3
  shift 3
  cmake --build "$work/$name" -j"$jobs" --target "$target" >>"$work/$name.log" 2>&1 || fail_with_log "$name"
  install -D -m 644 "$(find "$work/$name" -name "$library" -print -quit)" "$prefix/lib/$library"
  local header
  for header in "$@"; do
    local from=$work/$name/$header
    [[ -f $from ]] || from=$(source_dir "$name")/$header
    install -D -m 644 "$from" "$prefix/include/${header#src/}"
  done
}

zlib_args=()
# zlib first (libpng and FreeType link it); then the others side by side, as
# a package's configuring runs on one core.
build_package() {
  local name=$1
  log "  $name"
  case $name in
    zlib)
      # Debian's zlib source has no win32/ folder, which its CMake build wants:
      # its own configure script instead.
      cp -r "$(source_dir zlib)" "$work/zlib"
      (cd "$work/zlib" && CFLAGS="$cflags" "${configure[@]}" ./configure --static --prefix="$prefix" &&
        "${make_wrapper[@]}" make -j"$jobs" libz.a && "${make_wrapper[@]}" make install) \
        >"$work/zlib.log" 2>&1 || fail_with_log zlib
      ;;
    libjpeg-turbo)
      simd=OFF
      [[ $target == mingw ]] && simd=ON
      cmake_configure libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
        -DWITH_SIMD=$simd -DREQUIRE_SIMD=$simd
      if [[ $target == fuzz ]]; then cmake_build libjpeg-turbo
      else cmake_library libjpeg-turbo jpeg-static libjpeg.a jpeglib.h jerror.h jmorecfg.h jconfig.h; fi
      ;;
    libpng1.6)
      cmake_configure libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
        -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON "${zlib_args[@]}"
      cmake_library libpng1.6 png_static libpng16.a png.h pngconf.h pnglibconf.h
      ;;
    libwebp)
      cmake_configure libwebp -DBUILD_SHARED_LIBS=OFF -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
        -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
        -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF
      # The programs decode only; the fuzzers' seeds are encoded too.
      if [[ $target == fuzz ]]; then cmake_build libwebp
      else cmake_library libwebp webpdecoder libwebpdecoder.a src/webp/decode.h src/webp/types.h; fi
      ;;
    freetype)
      # With zlib required, FreeType uses ours instead of its own copy, which
      # would clash with it at the link. FreeType flattens curves one way
      # where SSE2 is there (x86-64, the desktop builds) and another
      # elsewhere: WebAssembly's SIMD stands in for SSE2, so that glyphs come
      # out the same to the last pixel.
      [[ $target == wasm ]] && cflags="$cflags -msimd128 -msse2"
      cmake_configure freetype -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON "${zlib_args[@]}"
      cmake_build freetype
      ;;
    utf8proc)
      cmake_configure utf8proc -DBUILD_SHARED_LIBS=OFF -DUTF8PROC_ENABLE_TESTING=OFF -DUTF8PROC_INSTALL=ON
      cmake_build utf8proc
      ;;
  esac
  log "  $name: built"
}
for name in "${packages[@]}"; do
  if [[ $name == zlib ]]; then
    build_package zlib
    zlib_args=(-DZLIB_ROOT="$prefix" -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")
  fi
done
builds=()
for name in "${packages[@]}"; do
  [[ $name == zlib ]] && continue
  build_package "$name" &
  builds+=($!)
done
for build in "${builds[@]}"; do wait "$build" || exit 1; done
cp "$cache/sources/versions" "$prefix/versions"
touch "$prefix/.complete"
# Builds for earlier versions or recipes of this target are of no more use.
for old in "$cache/third-party/$target"-*; do [[ $old == "$prefix" ]] || rm -rf "$old"; done
log "done"
echo "$prefix"
