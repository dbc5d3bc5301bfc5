#!/usr/bin/env bash
# One layer's include view: a header of every layer it may use compiles, a header of any other
# layer (or of Qt) does not. Usage: check_layers.sh <c++> <include dirs, ;-separated> <may> <may not>
# with <may> and <may not> blank-separated out of: platform image texts files link app qt Qt.
# check_layers.sh parents <src>: no include in src/ names a parent folder, which would reach past
# the views from the including file's own folder.
set -euo pipefail
if [ "$1" = parents ]; then
  if grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*/)?\.\./' "$2"; then
    echo "FAIL: an include above names a parent folder"; exit 1
  fi
  exit 0
fi
cxx=$1
IFS=';' read -r -a dirs <<< "$2"
may=$3
may_not=$4
flags=(-std=c++20 -E -o /dev/null -x c++)
for d in "${dirs[@]}"; do flags+=("-I$d"); done
header() {
  case $1 in
    platform) echo '"platform/forms/forms.h"' ;;
    image) echo '"core/image/shared.h"' ;;
    texts) echo '"core/vkd_messages/messages.h"' ;;
    files) echo '"core/dp_util/report.h"' ;;
    link) echo '"core/serial_if/transfers.h"' ;;
    app) echo '"app/main_form/main_form.h"' ;;
    qt) echo '"qt/qt_backend.h"' ;;
    Qt) echo '<QtGlobal>' ;;
  esac
}
# Each header is tried in a process of its own, all at once.
try() {
  echo "#include $(header "$1")" | "$cxx" "${flags[@]}" - 2>/dev/null
}
pids=() want=() names=()
for l in $may; do try "$l" & pids+=($!) want+=(ok) names+=("$l"); done
for l in $may_not; do try "$l" & pids+=($!) want+=(no) names+=("$l"); done
fail=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then got=ok; else got=no; fi
  if [ "$got" != "${want[$i]}" ]; then
    if [ "${want[$i]}" = ok ]; then
      echo "FAIL: $(header "${names[$i]}") does not compile here"
    else
      echo "FAIL: $(header "${names[$i]}") compiles here"
    fi
    fail=1
  fi
done
exit $fail
