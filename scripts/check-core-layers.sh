#!/bin/bash
# Fails on an #include "..." in the core that runs against the order of core/layers.txt: up to a
# higher level, or across to another subsystem of the same level. Also fails on a core folder that
# the order does not name, and on a header named in two folders. Usage: check-core-layers.sh [core]
set -euo pipefail

core=${1:-$(dirname "$0")/../core}
order="$core/layers.txt"
[ -r "$order" ] || { echo "check-core-layers: no $order" >&2; exit 2; }

declare -A levelOf   # subsystem -> level
declare -A homeOf    # header file name -> subsystem
level=0
while read -r line; do
    line=${line%%#*}
    [ -n "${line// /}" ] || continue
    for subsystem in $line; do
        levelOf[$subsystem]=$level
    done
    level=$((level + 1))
done <"$order"

faults=0
for dir in "$core"/*/; do
    subsystem=$(basename "$dir")
    if [ -z "${levelOf[$subsystem]+set}" ]; then
        echo "core/$subsystem: folder not named in core/layers.txt"
        faults=$((faults + 1))
    fi
done
for subsystem in "${!levelOf[@]}"; do
    [ -d "$core/$subsystem" ] || { echo "core/layers.txt: no folder core/$subsystem"; faults=$((faults + 1)); }
    for header in "$core/$subsystem"/*.h; do
        [ -e "$header" ] || continue
        name=$(basename "$header")
        if [ -n "${homeOf[$name]+set}" ]; then
            echo "core: $name is in both core/${homeOf[$name]} and core/$subsystem"
            faults=$((faults + 1))
        fi
        homeOf[$name]=$subsystem
    done
done

for subsystem in "${!levelOf[@]}"; do
    [ -d "$core/$subsystem" ] || continue
    own=${levelOf[$subsystem]}
    for file in "$core/$subsystem"/*.h "$core/$subsystem"/*.cpp; do
        [ -e "$file" ] || continue
        while IFS=: read -r number name; do
            target=${homeOf[$name]:-}
            # Headers from outside the core (none today) are not the core's order to judge.
            [ -n "$target" ] && [ "$target" != "$subsystem" ] || continue
            other=${levelOf[$target]}
            if [ "$other" -ge "$own" ]; then
                where=above
                [ "$other" -eq "$own" ] && where="beside"
                echo "core/$subsystem/$(basename "$file"):$number: includes $name of $target, $where $subsystem"
                faults=$((faults + 1))
            fi
        done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/;T;=;p' "$file" |
            paste -d: - - | sed -E 's#:.*/#:#')
    done
done

if [ "$faults" -gt 0 ]; then
    echo "check-core-layers: $faults fault(s) against the order of core/layers.txt"
    exit 1
fi
echo "check-core-layers: every include of the core follows core/layers.txt"
