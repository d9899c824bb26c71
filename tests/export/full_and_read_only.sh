#!/usr/bin/env bash
# The exporter under a real file-size limit, on a real full disk and in a
# real read-only place. Under a file-size limit (prlimit --fsize) a write
# fails as on a full disk: the file and the cause said, nothing left; and a
# picture whose raster the limit leaves no room for is refused saying so.
# The full disk and the read-only place are a 64 KB tmpfs and a read-only
# one, mounted in a user and mount namespace of their own: a full disk
# fails with the file and the cause, leaves nothing, and the same name works
# as soon as the export fits; a read-only place is said to be one, not taken
# for a name to change.
#   tests/export/full_and_read_only.sh BUILD_DIR
set -euo pipefail
exporter=$(realpath "$1")/tessarine-export
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/limited"
for case in "one file|--page modern --grid 6 --single-file --text 春夏|20000|/q.htm" \
  "a folder|--text 春夏秋冬|3000|/q/q"; do
  IFS='|' read -r what options limit file <<<"$case"
  read -r -a options <<<"$options"
  status=0
  prlimit --fsize="$limit" "$exporter" "${options[@]}" "$work/limited/q.htm" 2>"$work/err" || status=$?
  message=$(cat "$work/err")
  [[ $status -eq 1 ]] || fail "a file-size limit, $what: exit $status, \"$message\""
  [[ $message == "ファイル $work/limited$file"*" を書き込めません (ファイルの大きさの上限を超えます)" ]] ||
    fail "a file-size limit, $what: \"$message\""
  [[ -z $(ls -A "$work/limited") ]] || fail "a file-size limit, $what, left $(ls -A "$work/limited")"
  echo "ok: a file-size limit, $what: exit 1, \"$message\", nothing left"
done
"$exporter" --text 春 "$work/tiles.htm"
status=0
prlimit --fsize=1000 "$exporter" --picture "$work/tiles/tiles1.jpg" "$work/limited/q.htm" 2>"$work/err" || status=$?
message=$(cat "$work/err")
[[ $status -eq 1 && $message == "画像を読み込めません (ファイルの大きさの上限が小さすぎます)" ]] ||
  fail "a picture under a file-size limit: exit $status, \"$message\""
echo "ok: a picture under a file-size limit: exit 1, \"$message\""

if ! unshare -rm true 2>/dev/null; then
  echo "skipped: no user namespaces here to mount a tmpfs in"
  exit 0
fi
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
