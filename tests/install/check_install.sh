#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what the desktop needs: the program, its
# entry (title, category, icon) and the icon the entry names.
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
grep -q '^Categories=.*Settings;' "$entry" || fail "entry has no category"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -n "$icon" ] || fail "entry names no icon"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon $icon.svg"
echo "installed: program, entry, icon"
