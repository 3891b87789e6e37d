#!/usr/bin/env bash
# Installs the build and test dependencies from Debian's archive. Safe to run repeatedly.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libudev-dev zlib1g-dev libgtest-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  ckermit gkermit
  umockdev libumockdev-dev
  xvfb xauth librsvg2-bin qt6-qpa-plugins
  fonts-dejavu-core fonts-liberation2 fonts-liberation fonts-urw-base35
  util-linux
  dpkg-dev desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
