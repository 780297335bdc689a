#!/usr/bin/env bash
# The engine's 10 ms block-write pause as it really lasts: on GLib's event
# loop, on Qt's own (lx904p-cli) and on the desktop program's (a
# QGuiApplication under Xvfb). Run by hand:
#     bench/pause.sh [BUILD_DIR]        (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target lx_bench_pause >/dev/null || { echo "pause.sh: the build failed" >&2; exit 1; }
env -u QT_NO_GLIB "$build/bench/lx_bench_pause"
QT_NO_GLIB=1 "$build/bench/lx_bench_pause"
command -v xvfb-run >/dev/null || { echo "pause.sh: xvfb-run is missing (scripts/setup installs it)" >&2; exit 2; }
run=$(mktemp -d) && trap 'rm -rf "$run"' EXIT && chmod 700 "$run"
env -u QT_NO_GLIB -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$run" xvfb-run -a "$build/bench/lx_bench_pause" --gui
