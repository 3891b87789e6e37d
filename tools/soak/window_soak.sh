#!/usr/bin/env bash
# The window against simulated modules with random answer delays, damaged Kermit acknowledgements,
# noise, Refresh presses and unplugs at random moments; firmware updates and control LAN changes.
# Prints every run and the counts; fails on a hang or a broken invariant. Not part of CI.
#
#   tools/soak/window_soak.sh [BUILD_DIR] [RUNS] [MAX_DELAY_MS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
runs=${2:-20}
max_delay=${3:-1600}
export QT_QPA_PLATFORM=offscreen
# Pending put-backs and update history of the soak stay out of the user's own state.
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
export XDG_STATE_HOME=$state
"$build/tools/soak/window_soak" --runs "$runs" --max-delay "$max_delay" --seed "${SOAK_SEED:-$RANDOM}"
