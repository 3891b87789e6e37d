#!/usr/bin/env bash
# Builds the Debian package qlix-setup from a built release tree and checks it the way a desktop
# would use it: package metadata and maintainer scripts, files at the paths the desktop looks in,
# desktop-file-validate and appstreamcli validate, the programs run from their installed paths.
# With CI=true as root it also installs the package for real with dpkg and removes it afterwards
# (only when no qlix-setup package is installed already, so that a user's installation is never
# replaced).
#
# usage: scripts/package-check.sh BUILD_DIR      (BUILD_DIR: a built RelWithDebInfo/Release tree)
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1/CPackConfig.cmake" ]; then
  echo "usage: $0 BUILD_DIR   (a configured and built tree holding CPackConfig.cmake)" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qlix-package.XXXXXX")
installed_for_real=0

cleanup() {
  if [ $installed_for_real -eq 1 ]; then
    dpkg --purge qlix-setup >/dev/null 2>&1 || echo "package-check: could not remove qlix-setup again" >&2
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "package-check: FAILED: $*" >&2
  exit 1
}
step() { echo "--- package-check: $*"; }

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
hex4() { printf '%04x' "0x$1"; }
vendor=$(hex4 "$(cache_value QLIX_USB_VENDOR_ID)")
product=$(hex4 "$(cache_value QLIX_USB_PRODUCT_ID)")

# ---------------------------------------------------------------------------------------------
step "building the package"
if ! (cd "$build" && cpack -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1; then
  tail -n 40 "$scratch/cpack.log" >&2
  fail "cpack could not build the package"
fi
debs=("$scratch"/out/qlix-setup_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single qlix-setup_*.deb"
deb=${debs[0]}
echo "$(basename "$deb"): $(du -h "$deb" | cut -f1)"

step "package metadata"
[ "$(dpkg-deb -f "$deb" Package)" = "qlix-setup" ] || fail "package name is not qlix-setup"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6core6 libqt6widgets6 libqt6network6 libudev1 qt6-qpa-plugins; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
dpkg-deb -e "$deb" "$scratch/control"
for script in postinst postrm; do
  [ -x "$scratch/control/$script" ] || fail "maintainer script $script missing or not executable"
  sh -n "$scratch/control/$script" || fail "maintainer script $script has a syntax error"
  grep -q "udevadm control --reload-rules" "$scratch/control/$script" || fail "$script does not reload the udev rules"
done
# Without a udev daemon (as in a container) the scripts must still succeed.
if [ ! -S /run/udev/control ]; then
  "$scratch/control/postinst" configure || fail "postinst fails where udevd is absent"
  "$scratch/control/postrm" remove || fail "postrm fails where udevd is absent"
fi
owners=$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)
[ "$owners" = "root/root" ] || fail "package files are not all owned by root: $owners"

# ---------------------------------------------------------------------------------------------
step "unpacking into a scratch root"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"

expect_file() { [ -f "$root/$1" ] || fail "missing /$1"; }
for program in qlixconfig qlixctl qlix-sim; do
  [ -x "$root/usr/bin/$program" ] || fail "missing executable /usr/bin/$program"
  expect_file "usr/share/man/man1/$program.1.gz"
  gzip -t "$root/usr/share/man/man1/$program.1.gz" || fail "$program.1.gz is not a valid gzip file"
done
desktop=usr/share/applications/qlixconfig.desktop
metainfo=usr/share/metainfo/com.ylo_video.qlixconfig.metainfo.xml
expect_file "$desktop"
expect_file "$metainfo"
for size in 16 24 32 48 64 128 256; do
  expect_file "usr/share/icons/hicolor/${size}x${size}/apps/qlixconfig.png"
done
expect_file usr/share/icons/hicolor/scalable/apps/qlixconfig.svg
manuals=$(find "$root/usr/share/doc" -path '*/documentation/*.pdf' | wc -l)
[ "$manuals" -eq 3 ] || fail "expected 3 manuals below /usr/share/doc/*/documentation, found $manuals"
find "$root/usr/share/doc" -name copyright | grep -q . || fail "no copyright file below /usr/share/doc"

rules=$(find "$root/lib/udev/rules.d" "$root/usr/lib/udev/rules.d" -name '*qlix*.rules' 2>/dev/null || true)
[ "$(wc -w <<<"$rules")" -eq 1 ] || fail "expected one qlix udev rule in /lib/udev/rules.d or /usr/lib/udev/rules.d"
number=$(basename "$rules" | sed -n 's/^\([0-9][0-9]\)-.*/\1/p')
[ -n "$number" ] && [ "$number" -lt 73 ] || fail "udev rule $(basename "$rules") must sort before 73-seat-late.rules"
for needle in "ATTRS{idVendor}==\"$vendor\"" "ATTRS{idProduct}==\"$product\"" 'TAG+="uaccess"' \
  'ENV{ID_MM_DEVICE_IGNORE}="1"' 'SYMLINK+="qlix-$attr{serial}"'; do
  grep -qF "$needle" "$rules" || fail "udev rule lacks $needle"
done

# ---------------------------------------------------------------------------------------------
step "desktop integration"
desktop-file-validate "$root/$desktop" || fail "desktop-file-validate rejects qlixconfig.desktop"
appstreamcli validate --no-net "$root/$metainfo" || fail "appstreamcli validate rejects the metainfo"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/$desktop")
[ -x "$root/usr/bin/$exec_name" ] || fail "the desktop entry starts '$exec_name', which is not in /usr/bin"
icon_name=$(sed -n 's/^Icon=//p' "$root/$desktop")
[ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon_name.png" ] || fail "the desktop entry's icon '$icon_name' is not installed"
grep -qF "<launchable type=\"desktop-id\">qlixconfig.desktop</launchable>" "$root/$metainfo" ||
  fail "the metainfo does not launch qlixconfig.desktop"
modalias="usb:v${vendor^^}p${product^^}d*"
grep -qF "<modalias>$modalias</modalias>" "$root/$metainfo" || fail "the metainfo does not provide $modalias"
if command -v man >/dev/null; then
  for program in qlixconfig qlixctl qlix-sim; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$program.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "manual page $program.1 has troff warnings: $warnings"
  done
fi

# ---------------------------------------------------------------------------------------------
step "programs from the installed paths"
export QT_QPA_PLATFORM=offscreen
for program in qlixconfig qlixctl qlix-sim; do
  missing=$(ldd "$root/usr/bin/$program" | grep "not found" || true)
  [ -z "$missing" ] || fail "$program needs libraries that are not installed: $missing"
done
run_help() { # program, argument, text the first line must start with
  local out
  out=$("$root/usr/bin/$1" "$2" 2>&1) || fail "$1 $2 exits with status $?"
  [[ "$(head -n 1 <<<"$out")" == "$3"* ]] || fail "$1 $2 printed: $(head -n 3 <<<"$out")"
}
run_help qlixctl --help "Usage: qlixctl"
run_help qlixconfig -h "usage:  qlixconfig [switches]"
run_help qlix-sim --help "usage: qlix-sim"

# ---------------------------------------------------------------------------------------------
if [ "${CI:-}" = "true" ] && [ "$(id -u)" -eq 0 ]; then
  if dpkg-query -W -f='${Status}' qlix-setup 2>/dev/null | grep -q "installed"; then
    step "qlix-setup is installed on this machine already: real installation skipped"
  else
    step "real installation with dpkg (removed again at the end)"
    installed_for_real=1
    dpkg -i "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg -i failed"; }
    dpkg-query -W -f='${Status}' qlix-setup | grep -q "install ok installed" || fail "qlix-setup is not configured after dpkg -i"
    out=$(qlixctl --help 2>&1) || fail "installed qlixctl --help failed"
    out=$(qlixconfig -h 2>&1) || fail "installed qlixconfig -h failed"
    dpkg --purge qlix-setup >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg --purge failed"; }
    installed_for_real=0
    [ ! -e /usr/bin/qlixctl ] || fail "/usr/bin/qlixctl is left behind after removal"
  fi
fi

echo "package-check: passed ($(basename "$deb"))"
