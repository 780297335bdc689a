#!/usr/bin/env bash
# Times lx904p-cli print on a 129-channel data file with the widest channel
# names, in both languages and both channel forms, and prints wall time and
# peak memory of each run. With --docs it also renders the first channel page
# of each form as PNG into docs/ (needs pdftoppm from poppler-utils).
# Not part of the tests; run by hand:
#     bench/print.sh [--docs] [BUILD_DIR]        (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
docs=""
if [ "${1:-}" = "--docs" ]; then docs=1; shift; fi
build=${1:-build}
bin="$build/bin"
for p in lx904p-cli lx-bench-fulldat; do
  if [ ! -x "$bin/$p" ]; then
    echo "print.sh: $bin/$p is missing; build it first (cmake --build $build --target $p)" >&2
    exit 2
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/lx-bench-fulldat" "$bin" "$work/full.dat"

for lang in en zh; do
  for form in channels channel-table; do
    out="$work/$lang-$form.pdf"
    /usr/bin/time -f "$lang $form: %e s wall, %U s user, %S s system, %M KB" \
      "$bin/lx904p-cli" --app-dir "$bin" print "$work/full.dat" -o "$out" --lang "$lang" --sections "$form,functions,fm,message" >/dev/null
    if [ -n "$docs" ]; then
      pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$out" "docs/report-$form-$lang"
    fi
  done
done
