#!/usr/bin/env bash
# How long `lx904p-cli detect` takes over four ports (a radio, one behind an
# echoing cable, one with a password, and a line where nothing answers), next
# to each port probed alone: the ports are probed at once, so the four take
# about as long as the slowest one, not the sum. The radios pace their bytes
# as a 9600-baud line would. Run by hand:
#     bench/detect.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
cmake --build "$build" --target lx904p-cli lx904p-sim lx_data >/dev/null || { echo "detect.sh: the build failed" >&2; exit 1; }
cli="$build/bin/lx904p-cli"
sim="$build/bin/lx904p-sim"
work=$(mktemp -d)
# start_sim runs in a command substitution: its children are noted in a file.
cleanup() { while read -r p; do kill "$p" 2>/dev/null || true; done <"$work/pids"; rm -rf "$work"; }
: >"$work/pids"
trap cleanup EXIT

start_sim() {  # name, options...
    local name=$1; shift
    "$sim" --baud-delay "$@" >"$work/$name" 2>/dev/null &
    echo $! >>"$work/pids"
    for _ in $(seq 100); do grep -q '^PORT ' "$work/$name" 2>/dev/null && break; sleep 0.05; done
    sed -n 's/^PORT //p' "$work/$name"
}
plain=$(start_sim plain)
echo=$(start_sim echo --echo)
password=$(start_sim password --password 1234)
quiet=$(start_sim quiet --silent)

# The median of RUNS timings of one detect, in milliseconds.
time_detect() {
    local t=()
    for _ in $(seq "$runs"); do
        local a b
        a=$(date +%s%N)
        "$cli" detect "$@" >/dev/null || true
        b=$(date +%s%N)
        t+=($(( (b - a) / 1000000 )))
    done
    printf '%s\n' "${t[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

sum=0
for pair in "radio:$plain" "echoing cable:$echo" "password:$password" "no answer:$quiet"; do
    ms=$(time_detect --port "${pair#*:}")
    sum=$((sum + ms))
    printf '%-16s %5d ms alone\n' "${pair%%:*}" "$ms"
done
radios=$(time_detect --port "$plain" --port "$echo" --port "$password")
printf '%-16s %5d ms at once (the three radios)\n' "three radios" "$radios"
all=$(time_detect --port "$plain" --port "$echo" --port "$password" --port "$quiet")
printf '%-16s %5d ms one after another (sum)\n' "four ports" "$sum"
printf '%-16s %5d ms at once (lx904p-cli detect with four --port)\n' "four ports" "$all"
"$cli" detect --port "$plain" --port "$echo" --port "$password" --port "$quiet" || true
