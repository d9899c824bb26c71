#!/usr/bin/env bash
# The exporter on a real full disk and a real read-only place: a 64 KB
# tmpfs and a read-only one, mounted in a user and mount namespace of their
# own. A full disk fails with the file and the cause, leaves nothing, and the
# same name works as soon as the export fits; a read-only place is said to be
# one, not taken for a name to change.
#   tests/export/full_and_read_only.sh BUILD_DIR
set -euo pipefail
exporter=$(realpath "$1")/tessarine-export
if ! unshare -rm true 2>/dev/null; then
  echo "skipped: no user namespaces here to mount a tmpfs in"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/full" "$work/ro"
export exporter work
unshare -rm bash -euo pipefail -c '
  fail() { echo "FAIL: $*" >&2; exit 1; }
  mount -t tmpfs -o size=64k tmpfs "$work/full"
  mount -t tmpfs -o size=64k,ro tmpfs "$work/ro"

  status=0
  "$exporter" --text 春夏秋冬 "$work/full/quiz.htm" 2>"$work/err" || status=$?
  message=$(cat "$work/err")
  [[ $status -eq 1 ]] || fail "a full disk: exit $status"
  [[ $message == "ファイル $work/full/quiz/quiz"*".jpg を書き込めません (ディスクの空き容量が足りません)" ]] ||
    fail "a full disk: \"$message\""
  [[ -z $(ls -A "$work/full") ]] || fail "a full disk left $(ls -A "$work/full")"
  "$exporter" --page modern --grid 3 --single-file "$work/full/quiz.htm" || fail "the same name, fitting: refused"
  [[ $(ls -A "$work/full") == quiz.htm ]] || fail "the same name, fitting: $(ls -A "$work/full")"
  echo "ok: a full disk: exit 1, \"$message\", nothing left; the same name fitting is written"

  status=0
  "$exporter" --text 春 "$work/ro/quiz.htm" 2>"$work/err" || status=$?
  message=$(cat "$work/err")
  [[ $status -eq 1 && $message == "フォルダー $work/ro/quiz を作成できません (読み取り専用の場所です)" ]] ||
    fail "a read-only place: exit $status, \"$message\""
  echo "ok: a read-only place: exit 1, \"$message\""
'
