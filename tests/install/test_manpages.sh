#!/usr/bin/env bash
# Each manual page holds its program's --help text line for line, and for
# lx904p-cli every command's own --help, so the pages cannot fall behind.
#     test_manpages.sh BUILD_DIR PROGRAM...
set -euo pipefail
build=$1
shift
fail() { echo "FAIL: $*" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

# The help text must appear as the page shows it, one line per line.
holds() {
  local page=$1 text=$2 what=$3 line
  while IFS= read -r line; do
    line=$(sed 's/^ *//; s/ *$//' <<<"$line")
    [ -n "$line" ] || continue
    grep -qxF -- "$line" <<<"$page" || fail "$what: the page lacks \"$line\""
  done <<<"$text"
}

for prog in "$@"; do
  gz="$build/dist/$prog.1.gz"
  [ -f "$gz" ] || fail "no manual page $gz"
  page=$(gzip -dc "$gz" | groff -man -Tascii -rLL=250n -P-bcou 2>/dev/null | sed 's/^ *//; s/ *$//')
  bin="$build/bin/$prog"
  # Qt's help names the program by the path it was started with.
  holds "$page" "$("$bin" --help 2>/dev/null | sed "s|$bin|$prog|g")" "$prog --help"
  if [ "$prog" = lx904p-cli ]; then
    commands=$("$bin" --help | sed -n '/^commands:/,/^$/s/^  \([a-z][a-z-]*\).*/\1/p')
    [ -n "$commands" ] || fail "lx904p-cli --help lists no commands"
    for c in $commands; do
      holds "$page" "$("$bin" "$c" --help 2>/dev/null)" "lx904p-cli $c --help"
    done
  fi
done
echo "manual pages: ok"
