#!/usr/bin/env bash
# Saves a data file over an existing, much longer file (the tail beyond the
# record is kept) and prints the time and the peak memory of the run beside the
# size of that file: the tail is copied by the kernel or in small pieces, never
# read whole into memory. Not part of the tests; run by hand:
#     bench/bigtarget.sh [SIZE [BUILD_DIR]]      (SIZE for truncate, default 3G)
# The file is made sparse in a folder on disk beside the build (not /tmp, which
# may be memory), then removed.
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-3G}
build=${2:-build}
cli="$build/bin/lx904p-cli"
[ -x "$cli" ] || { echo "bigtarget.sh: $cli is missing; build it first" >&2; exit 2; }
work=$(mktemp -d "$PWD/$build/bigtarget.XXXXXX")
trap 'rm -rf "$work"' EXIT
truncate -s "$size" "$work/T.dat"
printf 'tail' | dd of="$work/T.dat" bs=1 seek=$(( $(stat -c %s "$work/T.dat") - 4 )) conv=notrunc status=none
/usr/bin/time -f '%e %M' -o "$work/time" "$cli" new -o "$work/T.dat"
read -r secs kb <"$work/time"
after=$(stat -c %s "$work/T.dat")
end=$(tail -c 4 "$work/T.dat")
echo "existing $size file: new -o took ${secs} s, peak memory ${kb} KB; size after ${after} bytes, last bytes '${end}'"
