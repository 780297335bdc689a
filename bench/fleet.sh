#!/usr/bin/env bash
# Writes one configuration into 1, 4 and 8 simulated radios at once with one
# lx904p-cli run (one --port each), every simulator pacing its line as a
# 9600-baud cable would, and prints each time beside the time for one radio.
# Not part of the tests; run by hand on an idle machine:
#     bench/fleet.sh [BUILD_DIR]        (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bin="$build/bin"
for p in lx904p-cli lx904p-sim; do
  if [ ! -x "$bin/$p" ]; then
    echo "fleet.sh: $bin/$p is missing; build it first (LX_BUILD_TESTS=ON scripts/build)" >&2
    exit 2
  fi
done

work=$(mktemp -d)
sims=()
cleanup() {
  for s in "${sims[@]}"; do kill "$s" 2>/dev/null || true; done
  for s in "${sims[@]}"; do wait "$s" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/app/bin"
cp -r data/language "$work/app/bin/"
cp data/Version.ini "$work/app/"

ports=()
for i in $(seq 8); do
  "$bin/lx904p-sim" --baud-delay >"$work/sim$i.out" 2>"$work/sim$i.err" &
  sims+=($!)
done
for i in $(seq 8); do
  for _ in $(seq 100); do
    [ -s "$work/sim$i.out" ] && break
    sleep 0.05
  done
  p=$(sed -n 's/^PORT //p' "$work/sim$i.out" | head -1)
  [ -n "$p" ] || { echo "fleet.sh: simulator $i did not start" >&2; cat "$work/sim$i.err" >&2; exit 1; }
  ports+=("$p")
done

"$bin/lx904p-cli" --app-dir "$work/app/bin" new --band 16 -o "$work/in.dat" >/dev/null

# The system's uptime: a clock that the wall clock's corrections do not step
# (10 ms resolution, 0.1 % of the shortest run).
now() { local up _; read -r up _ </proc/uptime; echo "$up"; }
declare -A took
for n in 1 4 8; do
  args=()
  for p in "${ports[@]:0:$n}"; do args+=(--port "$p"); done
  t0=$(now)
  if ! "$bin/lx904p-cli" --app-dir "$work/app/bin" write "${args[@]}" --yes "$work/in.dat" \
      >"$work/out$n" 2>"$work/err$n"; then
    echo "fleet.sh: the write to $n radios failed:" >&2
    cat "$work/out$n" "$work/err$n" >&2
    exit 1
  fi
  t1=$(now)
  took[$n]=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
  [ "$(grep -c ': written$' "$work/out$n" || true)" = "$n" ] || [ "$n" = 1 ] || {
    echo "fleet.sh: not every radio reports written:" >&2; cat "$work/out$n" >&2; exit 1; }
done
for n in 1 4 8; do
  awk -v n="$n" -v t="${took[$n]}" -v one="${took[1]}" \
    'BEGIN { printf "write to %d radio%s at once: %6.2f s   %.3f x one radio\n", n, (n > 1 ? "s" : " "), t, t / one }'
done
