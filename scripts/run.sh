#!/usr/bin/env bash
# Builds the programs and starts the window (qlixconfig). When no module is attached, two simulated
# modules (a Zor-Link and a ZARN-HDMI) are started first. Without a display, the window runs on a
# virtual display, screenshots of every page are saved, and the script exits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target qlixconfig qlix-sim qlix-page-shots qlix_manuals

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
vendor=$(cache_value QLIX_USB_VENDOR_ID | tr 'A-F' 'a-f')
product=$(cache_value QLIX_USB_PRODUCT_ID | tr 'A-F' 'a-f')

module_attached() {
  local dev
  for dev in /sys/bus/usb/devices/*; do
    [ -r "$dev/idVendor" ] && [ -r "$dev/idProduct" ] || continue
    [ "$(tr 'A-F' 'a-f' <"$dev/idVendor")" = "$vendor" ] &&
      [ "$(tr 'A-F' 'a-f' <"$dev/idProduct")" = "$product" ] && return 0
  done
  return 1
}

pids=()
workdir=$(mktemp -d -t qlix-run.XXXXXX)
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if module_attached; then
  echo "A module is attached (USB $vendor:$product): using it."
else
  ports="$workdir/ports"
  mkdir -p "$ports"
  echo "No module attached: starting two simulated modules (a Zor-Link and a ZARN-HDMI) in $ports."
  "$build/tools/sim/qlix-sim" --dir "$ports" --no-stdin \
    --module 'type=ZORLINK,name=Zor-Link Demo,serial=10000001' \
    --module 'type=DRAVENIK,name=ZARN Demo,serial=10000002' >"$workdir/sim.out" 2>"$workdir/sim.err" &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q '^READY' "$workdir/sim.out" 2>/dev/null && break
    sleep 0.1
  done
  grep -q '^READY' "$workdir/sim.out" || { cat "$workdir/sim.err" >&2; echo "The simulator did not start." >&2; exit 1; }
  export QLIX_VIRTUAL_PORT_DIR="$ports"
fi

# The Help menu finds the manuals in documentation/ below the working directory.
cd "$build"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/app/qlixconfig" "$@"
fi

shots="$root/build/screenshots"
echo "There is no display: running the window on a virtual display (Xvfb) and saving a screenshot"
echo "of each page it visits to $shots, then exiting."
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
mkdir -p "$shots"
"$build/tools/page_shots/qlix-page-shots" "$shots"
echo "Screenshots saved in $shots"
