#!/usr/bin/env bash
# Start-up of the desktop program to its first paint of the channel table
# (lx904p --exit-after-start) beside a bare Qt main window with an MDI area, a
# dock and a toolbar built by the bench, both under one Xvfb server: median wall
# time and median peak resident memory of RUNS runs each, run alternately.
# Not part of the tests; run by hand:
#     bench/startup.sh [BUILD_DIR] [RUNS]        (defaults: build 15)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-15}
if [ -z "${LX_STARTUP_INNER:-}" ]; then
  cmake --build "$build" --target lx904p lx_bench_bare_window -- -j2 >/dev/null
  command -v xvfb-run >/dev/null || { echo "startup.sh: xvfb-run is missing (scripts/setup installs it)" >&2; exit 2; }
  LX_STARTUP_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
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
