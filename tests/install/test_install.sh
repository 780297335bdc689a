#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, checks what the installation
# ships, and runs the installed programs as a user would (HOME and the XDG
# folders in a temporary place): nothing may be written under the prefix, and
# the settings must land in the user's config folder.
#     test_install.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/dest" cmake --install "$build" --prefix /usr >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install"; }
root="$work/dest/usr"

for f in bin/lx904p bin/lx904p-cli bin/lx904p-sim \
         share/lx904p/Version.ini share/lx904p/CTCSS_DCS.ini share/lx904p/language/mysetup.ini \
         share/lx904p/language/english.ini share/lx904p/language/chinese.ini \
         share/applications/lx904p.desktop share/icons/hicolor/scalable/apps/lx904p.svg \
         share/icons/hicolor/256x256/apps/lx904p.png share/man/man1/lx904p-cli.1.gz \
         share/man/man1/lx904p.1.gz share/man/man1/lx904p-sim.1.gz \
         share/lx904p/manual/en/index.html share/lx904p/manual/zh/index.html \
         share/lx904p/manual/en/images/main-window.png share/lx904p/manual/zh/images/main-window.png; do
  [ -f "$root/$f" ] || fail "not installed: $f"
done
metainfo=$(ls "$root"/share/metainfo/*.metainfo.xml)
[ -n "$metainfo" ] || fail "no AppStream metainfo installed"
# Nothing the program writes is shipped.
for f in Setting.ini Habit.ini WriteRom.log TestData.ini; do
  [ -z "$(find "$root" -name "$f")" ] || fail "$f is shipped"
done

desktop-file-validate "$root/share/applications/lx904p.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1 || { cat "$work/as.log" >&2; fail "appstreamcli validate"; }
grep -q 'PNG image data, 256 x 256' <(file "$root/share/icons/hicolor/256x256/apps/lx904p.png") || fail "icon is not a 256 px PNG"
gzip -dc "$root/share/man/man1/lx904p-cli.1.gz" | grep -q '^\.TH LX904P-CLI 1' || fail "man page"
exec_line=$(sed -n 's/^Exec=//p' "$root/share/applications/lx904p.desktop")
[ "$exec_line" = "lx904p %f" ] || fail "menu entry starts '$exec_line'"
grep -qx 'MimeType=application/x-lx904p-dat;' "$root/share/applications/lx904p.desktop" || fail "menu entry names no file type"
grep -q 'type="application/x-lx904p-dat"' "$root/share/mime/packages/lx904p.xml" || fail "file type not installed"

snapshot() { (cd "$root" && find . -printf '%p %y %m %s\n' | sort && find . -type f -exec sha256sum {} + | sort); }
snapshot >"$work/before"

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$HOME/run" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
unset LX904P_APP_DIR
mkdir -p -m 700 "$HOME" "$XDG_RUNTIME_DIR" "$work/out"
cd "$work/out"
config="$XDG_CONFIG_HOME/lx904p"

"$root/bin/lx904p-cli" new -o "$work/out/a.dat" || fail "installed lx904p-cli new"
[ "$(stat -c %s "$work/out/a.dat")" = 10731 ] || fail "new wrote no data file"
"$root/bin/lx904p-cli" print "$work/out/a.dat" -o "$work/out/a.pdf" || fail "installed lx904p-cli print"
head -c 5 "$work/out/a.pdf" | grep -q '%PDF-' || fail "print wrote no PDF"
# The command-line tool reads the user's settings: their copy is made from the
# shipped one, and left as it is.
cmp -s "$config/mysetup.ini" "$root/share/lx904p/language/mysetup.ini" || fail "no user's copy of mysetup.ini in $config"

"$root/bin/lx904p" --exit-after-start 2>"$work/gui.err" || { cat "$work/gui.err" >&2; fail "installed lx904p --exit-after-start"; }
grep -qx 'IsFirstRun=0' "$config/mysetup.ini" || fail "the program did not write its settings to $config/mysetup.ini"
[ -f "$config/Setting.ini" ] || fail "Setting.ini is not in $config"
[ -f "$config/lx904p.settings" ] || fail "the window placement is not in $config"
# A file named on the command line (as the menu entry passes one) is opened:
# it heads the recent files.
"$root/bin/lx904p-cli" new --band 48 -o "$work/out/given.dat" || fail "lx904p-cli new --band 48"
"$root/bin/lx904p" --exit-after-start "$work/out/given.dat" 2>"$work/gui.err" || { cat "$work/gui.err" >&2; fail "installed lx904p FILE"; }
tr -d '\0' <"$config/lx904p.settings" | grep -q "given.dat" || fail "lx904p FILE did not open the file"

snapshot >"$work/after"
diff -u "$work/before" "$work/after" >&2 || fail "files under the prefix changed"
echo "installed layout: ok"
