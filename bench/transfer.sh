#!/usr/bin/env bash
# Times a full read and a full write against lx904p-sim pacing its line as a
# 9600-baud cable would, for lx904p-cli and for a minimal client of our own
# (bench/minclient.cpp: the protocol's frames and nothing else), in the same
# run, and prints both beside the lower bound of the bytes on the wire (10 bits
# a byte; plus the 10 ms pause before each block write). Not part of the
# tests; run by hand on an idle machine:
#     bench/transfer.sh [BUILD_DIR] [ROUNDS]     (defaults: build 3)
# Each figure is the median of ROUNDS rounds, the four transfers of a round
# one after the other, so a passing disturbance of the machine moves one
# round and not the figure.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-3}
bin="$build/bin"
for p in lx904p-cli lx904p-sim lx904p-minclient; do
  if [ ! -x "$bin/$p" ]; then
    echo "transfer.sh: $bin/$p is missing; build it first (LX_BUILD_TESTS=ON scripts/build)" >&2
    exit 2
  fi
done

work=$(mktemp -d)
sim=""
cleanup() {
  if [ -n "$sim" ]; then kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A private application folder, so the write log lands there and not in the build.
mkdir -p "$work/app/bin"
cp -r data/language "$work/app/bin/"
cp data/Version.ini "$work/app/"

"$bin/lx904p-sim" --baud-delay >"$work/sim.out" 2>"$work/sim.err" &
sim=$!
for _ in $(seq 100); do
  [ -s "$work/sim.out" ] && break
  sleep 0.05
done
port=$(sed -n 's/^PORT //p' "$work/sim.out" | head -1)
[ -n "$port" ] || { echo "transfer.sh: the simulator did not start" >&2; cat "$work/sim.err" >&2; exit 1; }

# The system's uptime: a clock that the wall clock's corrections do not step
# (10 ms resolution, 0.1 % of the shortest run).
now() { local up _; read -r up _ </proc/uptime; echo "$up"; }
cli() { "$bin/lx904p-cli" --app-dir "$work/app/bin" "$@" 2>"$work/cli.err" >/dev/null || { cat "$work/cli.err" >&2; exit 1; }; }
min() { "$bin/lx904p-minclient" "$@"; }

: >"$work/times"
for _ in $(seq "$rounds"); do
  t0=$(now); min read "$port" "$work/min.bin"; t1=$(now)
  cli read --port "$port" --yes -o "$work/r.dat"; t2=$(now)
  min write "$port" "$work/min.bin"; t3=$(now)
  cli write --port "$port" --yes "$work/r.dat"; t4=$(now)
  awk -v t0="$t0" -v t1="$t1" -v t2="$t2" -v t3="$t3" -v t4="$t4" \
    'BEGIN { printf "%.2f %.2f %.2f %.2f\n", t1 - t0, t2 - t1, t3 - t2, t4 - t3 }' >>"$work/times"
done
median() { cut -d' ' -f"$1" "$work/times" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Bytes both ways (the protocol is half duplex: each frame waits for its reply).
#   read : PROGRAM 7 + KD<ACK> 3, STX 1 + ident 16, 321 x (request 4 + reply 22), END 3 + ACK 1
#   write: PROGRAM 7 + 3, STX 1 + 16, password block 4 + 22, 320 x (block 22 + ACK 1), END 3 + 1
read_bytes=$((7 + 3 + 1 + 16 + 321 * (4 + 22) + 3 + 1))
write_bytes=$((7 + 3 + 1 + 16 + 4 + 22 + 320 * (22 + 1) + 3 + 1))
awk -v mr="$(median 1)" -v r="$(median 2)" -v mw="$(median 3)" -v w="$(median 4)" -v n="$rounds" \
    -v rb="$read_bytes" -v wb="$write_bytes" 'BEGIN {
  rl = rb * 10 / 9600; wl = wb * 10 / 9600 + 320 * 0.010;
  printf "            lx904p-cli        minimal client    wire lower bound\n";
  printf "full read : %6.2f s (%.3f)   %6.2f s (%.3f)   %6.2f s (%d bytes)\n", r, r / rl, mr, mr / rl, rl, rb;
  printf "full write: %6.2f s (%.3f)   %6.2f s (%.3f)   %6.2f s (%d bytes + 320 x 10 ms)\n", w, w / wl, mw, mw / wl, wl, wb;
  printf "(medians of %d rounds; ratios to the wire lower bound in brackets)\n", n;
}'
