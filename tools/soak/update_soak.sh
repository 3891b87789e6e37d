#!/usr/bin/env bash
# Repeated firmware updates of one simulated module whose Kermit acknowledgements are now and then
# corrupted and whose answers come after a random delay (changed before every run). Prints the
# outcome of every run and the counts; fails when a run hangs or leaves the module's update state
# behind. Not part of CI.
#
#   tools/soak/update_soak.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
runs=${2:-50}
serial=SOAK0001

work=$(mktemp -d)
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/ports"
export QLIX_VIRTUAL_PORT_DIR=$work/ports
# Pending put-backs and update history of the soak stay out of the user's own state.
export XDG_STATE_HOME=$work/state

head -c 200000 /dev/urandom >"$work/payload"
"$build/tools/sim/qlix-sim" --make-image 9.9.9 "$work/payload" "$work/fw.ylos"

"$build/tools/sim/qlix-sim" --dir "$work/ports" --control "$work/control" --no-stdin \
  --module "type=ZORLINK,serial=$serial,kcorrupt=7,verifyms=800,commitms=2000,rebootms=3000" \
  >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do [ -S "$work/control" ] && [ -e "$work/ports/$serial" ] && break; sleep 0.1; done

"$build/tools/soak/update_soak" --control "$work/control" --serial "$serial" --image "$work/fw.ylos" \
  --runs "$runs" --max-delay 400 --seed "${SOAK_SEED:-$RANDOM}"
