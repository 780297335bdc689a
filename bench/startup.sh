#!/usr/bin/env bash
# Start-up of the desktop program to its first paint of the channel table
# (lx904p --exit-after-start) beside a bare Qt main window with an MDI area, a
# tree, a toolbar and the channel grid built by the bench (bare_window.cpp),
# both under one Xvfb server: median wall time and median peak resident memory
# of RUNS runs each, run alternately, and their ratios.
# With --instructions, also the instructions each start-up executes, counted
# once each under callgrind: a figure that other load on the machine leaves
# alone, to show what a change moved.
# Not part of the tests; run by hand:
#     bench/startup.sh [BUILD_DIR] [RUNS] [--instructions]     (defaults: build 15)
set -euo pipefail
cd "$(dirname "$0")/.."
instructions=0
args=()
for a in "$@"; do
  if [ "$a" = --instructions ]; then instructions=1; else args+=("$a"); fi
done
build=${args[0]:-build}
runs=${args[1]:-15}
if [ -z "${LX_STARTUP_INNER:-}" ]; then
  cmake --build "$build" --target lx904p lx_bench_bare_window -- -j2 >/dev/null
  command -v xvfb-run >/dev/null || { echo "startup.sh: xvfb-run is missing (scripts/setup installs it)" >&2; exit 2; }
  if [ "$instructions" = 1 ] && ! command -v valgrind >/dev/null; then
    echo "startup.sh: --instructions needs valgrind (apt install valgrind)" >&2; exit 2
  fi
  LX_STARTUP_INNER=1 LX_STARTUP_INSTRUCTIONS=$instructions exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A private application folder laid out as the build tree, and private user
# folders, so the runs write nothing of the user's.
mkdir -p "$work/app/bin" "$work/home"
cp -r "$build/bin/language" "$work/app/bin/"
[ -f "$build/bin/CTCSS_DCS.ini" ] && cp "$build/bin/CTCSS_DCS.ini" "$work/app/bin/"
cp "$build/Version.ini" "$work/app/"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/home/run" && mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

# One run: prints "SECONDS KIB".
one() {
  local t0 t1
  t0=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/mem" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
  t1=$(date +%s%N)
  echo "$(( (t1 - t0) / 1000 )) $(cat "$work/mem")"
}

# One run of each first, untimed, so both start with warm file caches.
one "$build/bin/lx904p" --app-dir "$work/app/bin" --exit-after-start >/dev/null
one "$build/bench/lx_bench_bare_window" >/dev/null
: >"$work/prog" && : >"$work/bare"
for _ in $(seq "$runs"); do
  one "$build/bin/lx904p" --app-dir "$work/app/bin" --exit-after-start >>"$work/prog"
  one "$build/bench/lx_bench_bare_window" >>"$work/bare"
done

# Instructions of one start-up under callgrind (its own process only).
instr() {
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.%p" "$@" >/dev/null 2>"$work/cg.err" || { cat "$work/cg.err" >&2; exit 1; }
  # A child it forks is counted apart; the program itself is the largest.
  sed -n 's/^==[0-9]*== Collected : //p' "$work/cg.err" | sort -n | tail -1
  rm -f "$work"/cg.*
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
pt=$(cut -d' ' -f1 "$work/prog" | median); pm=$(cut -d' ' -f2 "$work/prog" | median)
bt=$(cut -d' ' -f1 "$work/bare" | median); bm=$(cut -d' ' -f2 "$work/bare" | median)
awk -v pt="$pt" -v pm="$pm" -v bt="$bt" -v bm="$bm" -v n="$runs" 'BEGIN {
  printf "start-up to first paint, median of %d runs under Xvfb\n", n;
  printf "                      time        peak memory\n";
  printf "lx904p            %7.3f s    %7.1f MiB\n", pt / 1e6, pm / 1024;
  printf "bare Qt window    %7.3f s    %7.1f MiB\n", bt / 1e6, bm / 1024;
  printf "ratio             %7.2f        %7.2f\n", pt / bt, pm / bm;
}'
if [ "${LX_STARTUP_INSTRUCTIONS:-0}" = 1 ]; then
  pi=$(instr "$build/bin/lx904p" --app-dir "$work/app/bin" --exit-after-start)
  bi=$(instr "$build/bench/lx_bench_bare_window")
  awk -v pi="$pi" -v bi="$bi" 'BEGIN {
    printf "instructions (callgrind): lx904p %.1f M, bare Qt window %.1f M, ratio %.2f\n", pi / 1e6, bi / 1e6, pi / bi;
  }'
fi
