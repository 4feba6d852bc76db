#!/usr/bin/env bash
# Runs an Ardour Lua script in Debian's Ardour 7, headless, with the given VST3
# bundle as the one plug-in Ardour knows. Ardour keeps its configuration,
# caches and the script's session under a throw-away HOME, removed afterwards,
# so neither the user's Ardour set-up nor an installed copy of the plug-in can
# take part. All Ardour and plug-in output passes through, for the caller to
# search for the plug-in's own failure reports.
# Given a number of runs, runs the script that often, each time in a fresh
# Ardour process on the same HOME and session folder, so that a later run can
# load the project an earlier one saved; CORVALENTA_RUN tells the script which
# run it is, from 1. A failed run ends it.
# Usage: run-in-ardour.sh <ardour7-lua> <ardour-vst3-scanner> <bundle> <script> [runs]
set -euo pipefail

[ $# -eq 4 ] || [ $# -eq 5 ] || { echo "usage: $0 <ardour7-lua> <ardour-vst3-scanner> <bundle> <script> [runs]" >&2; exit 2; }
ardour_lua="$1"
scanner="$2"
bundle="$3"
script="$4"
runs="${5:-1}"

home="$(mktemp -d "${TMPDIR:-/tmp}/corvalenta-ardour.XXXXXX")"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data"

# Ardour loads only what its VST3 scan cache lists, keyed by the path it finds
# a bundle under, so the bundle is indexed where Ardour looks: ~/.vst3. It
# takes a scan made within the second the plug-in was written for stale, so a
# copy dated back stands in for a bundle that may have just been built.
mkdir -p "$HOME/.vst3"
cp -r "$bundle" "$HOME/.vst3/Corvalenta.vst3"
find "$HOME/.vst3" -exec touch -d '1 minute ago' {} +
LD_LIBRARY_PATH="$(dirname "$scanner")" timeout -k 5 60 "$scanner" -f "$HOME/.vst3/Corvalenta.vst3"

# What the scripts share lives beside them.
export CORVALENTA_ARDOUR_COMMON="$(cd "$(dirname "$0")" && pwd)/common.lua"
for run in $(seq "$runs"); do
    CORVALENTA_RUN="$run" CORVALENTA_SESSION_DIR="$home/session" timeout -k 10 180 "$ardour_lua" "$script"
done
