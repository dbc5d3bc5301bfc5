#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what the desktop needs: the program, its
# entry (title and comment in German, English and French, category, icon) and the icon the entry
# names.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$prefix/bin/granixcfg" ] || fail "no program in bin"
entry=$prefix/share/applications/granixcfg.desktop
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "desktop entry not valid"
grep -qx 'Exec=granixcfg' "$entry" || fail "entry does not start the program"
grep -qx 'Name=Olvani Vantrel - ZK Konfigurationsprogramm' "$entry" || fail "entry has not the program's title"
# English and French desktops show the program's title and a comment in their language.
grep -qx 'Name\[en\]=Olvani Vantrel ZK - Device Configuration Program' "$entry" || fail "entry has no English title"
grep -qx 'Name\[fr\]=Olvani Vantrel ZK - Programme de configuration' "$entry" || fail "entry has no French title"
for key in 'Comment' 'Comment\[en\]' 'Comment\[fr\]'; do
  grep -q "^$key=." "$entry" || fail "entry has no $key"
done
[ "$(sed -n 's/^Comment=//p' "$entry")" != "$(sed -n 's/^Comment\[en\]=//p' "$entry")" ] || fail "entry's comment is not German"
grep -q '^Categories=.*Settings;' "$entry" || fail "entry has no category"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -n "$icon" ] || fail "entry names no icon"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon $icon.svg"
echo "installed: program, entry, icon"
