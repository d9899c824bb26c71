#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
#   scripts/deps.sh          what the program needs to build and run
#   scripts/deps.sh --tests    also what the tests need, the Windows and
#                              browser builds included
#   scripts/deps.sh --windows  what the Windows build needs
#   scripts/deps.sh --web      what the browser build needs
#   scripts/deps.sh --deb      what the Debian packages' build needs
set -euo pipefail

deb=(debhelper dpkg-dev pkgconf git)

windows=(g++-mingw-w64-x86-64-posix mingw-w64-tools nasm libz-mingw-w64-dev nsis dpkg-dev git)
web=(emscripten dpkg-dev python3-fonttools fonts-ipafont-gothic)

packages=(
  build-essential cmake pkg-config
  libjpeg62-turbo-dev libpng-dev libwebp-dev libfreetype-dev libfontconfig-dev libutf8proc-dev fonts-ipafont-gothic
  qt6-base-dev libgl-dev qt6-translations-l10n
)
if [[ "${1:-}" == "--windows" ]]; then
  packages+=("${windows[@]}")
elif [[ "${1:-}" == "--deb" ]]; then
  packages+=("${deb[@]}")
elif [[ "${1:-}" == "--web" ]]; then
  packages+=("${web[@]}")
  command -v node >/dev/null || packages+=(nodejs)
elif [[ "${1:-}" == "--tests" ]]; then
  packages+=("${windows[@]}" "${web[@]}" "${deb[@]}" wine wine64 locales xclip clang libclang-rt-14-dev)
  packages+=(googletest libgtest-dev libbenchmark-dev libjpeg-turbo-progs netpbm xvfb xauth chromium firefox-esr
    webkit2gtk-driver
    openbox xdotool x11-utils imagemagick unzip
    dpkg-dev file lintian desktop-file-utils appstream)
  # Node.js may come from elsewhere than Debian; only a missing one is installed.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  [[ $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
