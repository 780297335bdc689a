#!/usr/bin/env bash
# The .deb as scripts/package makes it (CPack, stripped), from this build's
# programs, checked by Debian's package checker at its strictest: no error,
# warning, info or pedantic note may remain. Skipped (77) without lintian.
#     test_lintian.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
command -v lintian >/dev/null || { echo "lintian is not installed (scripts/setup installs it)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Packaged in a folder of its own, so the build folder gains nothing.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1) \
  || { cat "$work/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
deb=$(ls "$work"/pkg/lx904p_*.deb)
# Tags go to standard output; what lintian says of itself (run as root, for one)
# goes to standard error and is shown, not judged.
status=0
lintian -I --pedantic --no-cfg --fail-on error,warning,info,pedantic "$deb" >"$work/lintian.log" 2>"$work/lintian.err" || status=$?
if [ -s "$work/lintian.log" ] || [ "$status" -ne 0 ]; then
  cat "$work/lintian.log" "$work/lintian.err" >&2
  echo "FAIL: lintian -I --pedantic reports the above on $(basename "$deb")" >&2
  exit 1
fi
echo "lintian -I --pedantic: nothing to report on $(basename "$deb")"
