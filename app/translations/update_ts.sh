#!/usr/bin/env bash
# Refreshes the translation files from the window's sources and forms. Texts the core library
# hands to the window (scan results, update steps) are read from its sources too: their Tr()
# helpers are rewritten into markers lupdate understands, in a scratch copy.
# Usage: app/translations/update_ts.sh   (then translate the new entries, e.g. with linguist)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Tr("text") in the discovery scan speaks for the DiscoverThread context; Tr(kName, "text") and
# Message(kName, "text") (which translates at run time) in the update sequence for the context
# kName stands for.
sed -E 's/\bTr\("/QT_TRANSLATE_NOOP("DiscoverThread", "/g' "$root/core/discovery/discovery_scan.cpp" \
    >"$scratch/discovery_scan.cpp"
# The settings file check's Tr("text") speaks for the SettingsFileCheck context.
sed -E 's/\bTr\("/QT_TRANSLATE_NOOP("SettingsFileCheck", "/g' "$root/core/provisioning/settings_file_check.cpp" \
    >"$scratch/settings_file_check.cpp"
contexts=$(sed -nE 's/^constexpr const char\* (k[A-Za-z]+) = "([A-Za-z]+)";/\1 \2/p' \
    "$root/core/update/update_sequence.cpp")
cp "$root/core/update/update_sequence.cpp" "$scratch/update_sequence.cpp"
while read -r name context; do
    [ -n "$name" ] || continue
    sed -i -E -e "s/\bTr\($name, /QT_TRANSLATE_NOOP(\"$context\", /g" \
        -e "s/\bMessage\($name, /QT_TRANSLATE_NOOP(\"$context\", /g" "$scratch/update_sequence.cpp"
done <<<"$contexts"

cd "$root"
"$lupdate" -silent -no-obsolete -locations none app/*.cpp app/*.h app/forms/*.ui "$scratch"/*.cpp \
    -ts "$here"/qlixconfig_de.ts "$here"/qlixconfig_fr.ts
