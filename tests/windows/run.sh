#!/usr/bin/env bash
# The Windows programs under wine, in a wine prefix of their own made under a
# Japanese locale, with IPA Gothic standing in for ＭＳ ゴシック and
# ＭＳ Ｐゴシック (FontSubstitutes, in this prefix only):
#   - tessarine-export.exe writes byte for byte what the Linux exporter
#     writes, for the blank canvas, pictures of every format with and
#     without fitting, the classic and the modern page; with text the stamp
#     darkens the same tiles as much; refusals give exit 1 and the same
#     message, and names code page 932 cannot hold are refused, nothing
#     written;
#   - the file system never replaces a file, refuses device names and
#     makes the round trip with names of any script, and the decoding child
#     keeps its CPU limit (tessarine_windows_checks);
#   - tessarine.exe opens with its title and designed client size on Xvfb,
#     takes typed text, exports through Windows' save dialog, and ends with
#     status 0 from 終　　了; a photo fitted and dragged over its canvas
#     exports the Linux exporter's --crop of the moved square;
#   - the installer installs silently for the user, with a Start-menu entry
#     and an uninstaller that removes it all.
#   tests/windows/run.sh BUILD_WINDOWS BUILD_LINUX
set -euo pipefail
win=$(realpath "$1")
lin=$(realpath "$2")
source "$(dirname "$0")/../lib/xserver.sh"
work=$(mktemp -d /tmp/tessarine-wine-XXXXXX)
pids=()
cleanup() {
  wineserver -k 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
ok() { echo "ok: $*"; }
# The first line a program wrote on stderr ($1) in its own words. What wine
# says there of itself (a line of its own, or "wine client error:N: " before
# the program's words when a child it watched ended) is set apart in the
# log, never compared.
exec 5>&1  # the log, for words said inside $(...)
words() {
  local line
  while IFS= read -r line || [[ -n $line ]]; do
    line=${line%$'\r'}
    if [[ $line == wine:* || $line =~ ^[0-9a-f]{4}:(err|fixme|warn|trace): ]]; then
      echo "  (wine said: $line)" >&5
      continue
    fi
    if [[ $line =~ ^(wine\ client\ error:[0-9a-f]+:\ )(.*)$ ]]; then
      echo "  (wine said: ${BASH_REMATCH[1]})" >&5
      line=${BASH_REMATCH[2]}
    fi
    printf '%s\n' "$line"
    return
  done <"$1"
}
# Saves through the open save dialog as Windows path $1, into folder $2
# (Linux), which then holds $3 files: the path pasted into the file name
# field (Alt+N), then Return; again while the dialog stays open without
# having saved, as the keys may have come before the field could take them
# (a dialog just shown, on a busy machine).
save_as() {
  local try dialog
  for try in 1 2 3 4 5; do
    dialog=$(xdotool search --onlyvisible --name '^名前を付けて保存$' | sed -n 1p)
    [[ -n $dialog ]] || return 0
    focus "$dialog" "save dialog"
    printf '%s' "$1" | xclip -selection clipboard
    xdotool key --delay 200 alt+n End shift+Home ctrl+v Return
    try_for 60 sh -c "! xdotool search --onlyvisible --name '^名前を付けて保存\$' || [ \$(ls '$2' 2>/dev/null | wc -l) -eq $3 ]" && return 0
    echo "  (the save dialog is still open: the path given again)"
  done
}
# Gives window $1 ($2 says which) the keyboard focus once it can take it: a
# window just mapped may not be viewable yet.
focus() {
  wait_for xdotool windowfocus "$1" || fail "the $2 cannot take the keyboard focus"
}

# The X server every wine program of this run shows its windows on.
start_xvfb "$work" 1024x768x24 || fail "Xvfb did not start"

# A Japanese locale of our own (the system's stay as they are) and the prefix.
mkdir -p "$work/locale"
localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" 2>/dev/null || true
export LOCPATH=$work/locale
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 2>/dev/null  # (bash itself cannot see the new locale)
# Wine's menu builder off, and a home of the run's own: nothing of wine's
# menus and icons goes into the user's home.
export HOME=$work/home
mkdir -p "$HOME"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win64
mkdir -p "$WINEPREFIX"
wineserver -p  # one server for every run below: a cold start of wine costs seconds
# Made again should wineboot fail once (seen once on a loaded machine,
# without a word), and the reason shown should it fail every time.
booted=0
for attempt in 1 2 3; do
  wineboot -i >"$work/wineboot.log" 2>&1 && { booted=1; break; }
  echo "wineboot failed (attempt $attempt): $(tail -n 3 "$work/wineboot.log")" >&2
  wineserver -k 2>/dev/null
  rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX"
  wineserver -p
done
((booted)) || fail "wineboot could not make the prefix: $(tail -n 5 "$work/wineboot.log")"
python3 - "$work/fonts.reg" <<'EOF'
import sys
text = '''Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]
"ＭＳ Ｐゴシック"="IPAPGothic"
"ＭＳ ゴシック"="IPAGothic"
'''
with open(sys.argv[1], 'wb') as f:
    f.write('\ufeff'.encode('utf-16-le') + text.replace('\n', '\r\n').encode('utf-16-le'))
EOF
wine regedit /S "$(winepath -w "$work/fonts.reg")" 2>/dev/null
winpath() { winepath -w "$1" 2>/dev/null; }

# ---- The exporter ----------------------------------------------------------
pictures=$work/pictures
mkdir -p "$pictures"
convert -size 640x480 -seed 7 plasma:tomato-steelblue -quality 92 "$pictures/photo.jpg"
convert "$pictures/photo.jpg" "$pictures/photo.png"
convert "$pictures/photo.jpg" -define webp:lossless=true "$pictures/photo.webp"
convert "$pictures/photo.jpg" "BMP3:$pictures/photo.bmp"
echo "no picture at all" >"$pictures/damaged.jpg"

# Runs both exporters with the same options; the output is quiz.htm in
# win/CASE and lin/CASE. Leaves their statuses and first message lines.
both() {
  local name=$1
  shift
  local args=() wargs=()
  for a in "$@"; do
    if [[ $a == @* ]]; then
      args+=("$pictures/${a#@}")
      wargs+=("$(winpath "$pictures/${a#@}")")
    else
      args+=("$a")
      wargs+=("$a")
    fi
  done
  mkdir -p "$work/win/$name" "$work/lin/$name"
  set +e
  wine "$win/tessarine-export.exe" "${wargs[@]}" "$(winpath "$work/win/$name")\\quiz.htm" 2>"$work/win/$name.err"
  win_status=$?
  "$lin/tessarine-export" "${args[@]}" "$work/lin/$name/quiz.htm" 2>"$work/lin/$name.err"
  lin_status=$?
  set -e
  win_message=$(words "$work/win/$name.err")
  lin_message=$(head -n 1 "$work/lin/$name.err")
}

for case in "blank|" "jpeg|--picture @photo.jpg" "jpeg-fit|--picture @photo.jpg --fit" "png|--picture @photo.png" \
  "png-fit|--picture @photo.png --fit" "webp|--picture @photo.webp" "webp-fit|--picture @photo.webp --fit" \
  "bmp|--picture @photo.bmp" "bmp-fit|--picture @photo.bmp --fit" \
  "modern5|--page modern --grid 5 --picture @photo.jpg --fit --seed 5" \
  "modern5-numbers|--page modern --grid 5 --numbers --seed 18446744073709551615" \
  "single|--page modern --grid 4 --picture @photo.png --fit --single-file --seed 1 --message また<b>&ね😀"; do
  name=${case%%|*}
  read -r -a options <<<"${case#*|}"
  both "$name" "${options[@]}"
  if [[ $win_status -ne 0 || $lin_status -ne 0 ]]; then
    fail "$name: exit $win_status (Windows) and $lin_status (Linux): $win_message / $lin_message"
  elif ! diff -r "$work/win/$name" "$work/lin/$name" >/dev/null; then
    fail "$name: the files differ: $(diff -rq "$work/win/$name" "$work/lin/$name" | sed -n 1,3p)"
  else
    ok "$name: $(find "$work/win/$name" -type f | wc -l) files, byte for byte the Linux exporter's"
  fi
done

# With text the stamp is drawn by GDI on Windows: the same tiles are as dark.
darkness() { convert "$1" -colorspace gray -threshold 50% -format '%[fx:1-mean]' info:; }
for case in "text|--text 春夏秋冬" "text-picture|--picture @photo.bmp --text AB春" \
  "text-modern5|--page modern --grid 5 --text 春夏秋冬 --seed 2"; do
  name=${case%%|*}
  read -r -a options <<<"${case#*|}"
  both "$name" "${options[@]}"
  if [[ $win_status -ne 0 || $lin_status -ne 0 ]]; then
    fail "$name: exit $win_status and $lin_status: $win_message / $lin_message"
    continue
  fi
  worst=0
  for tile in "$work/lin/$name/quiz/"quiz*.jpg; do
    base=$(basename "$tile")
    d=$(awk -v a="$(darkness "$tile")" -v b="$(darkness "$work/win/$name/quiz/$base")" \
      'BEGIN { d = a - b; if (d < 0) d = -d; print d }')
    worst=$(awk -v a="$worst" -v b="$d" 'BEGIN { print (b > a) ? b : a }')
  done
  if awk -v w="$worst" 'BEGIN { exit !(w <= 0.03) }'; then
    ok "$name: dark pixels per tile within $worst of Linux"
  else
    fail "$name: a tile's dark pixels differ by $worst from Linux"
  fi
  # The same page, but for the modern page's key, which is made from its
  # tiles' bytes.
  page() { sed 's/ data-puzzle="[0-9a-f]*"//' "$1"; }
  cmp -s <(page "$work/win/$name/quiz/quiz.htm") <(page "$work/lin/$name/quiz/quiz.htm") ||
    fail "$name: the pages differ"
done

# Refusals: the same status and message on both.
both damaged --picture @damaged.jpg
[[ $win_status -eq 1 && $lin_status -eq 1 && $win_message == "$lin_message" && -n $win_message ]] &&
  ok "damaged picture: exit 1, \"$win_message\"" ||
  fail "damaged picture: $win_status \"$win_message\", Linux $lin_status \"$lin_message\""
both existing
both existing
[[ $win_status -eq 1 && $lin_status -eq 1 && $win_message == "ファイル名を変更して保存してください" &&
  $win_message == "$lin_message" ]] && ok "existing folder: exit 1, \"$win_message\"" ||
  fail "existing folder: $win_status \"$win_message\", Linux $lin_status \"$lin_message\""
# Crafted pictures: the same outcome on both, each within the bound (the
# slow JPEG's second and a half of CPU is within the decoding child's limit
# however busy the machine). The CPU limit itself, which the child keeps
# where wine's jobs keep none, is checked by the checks program below with
# the limit lowered far under the slow PNG's seconds of work: at its real
# limit, whether that PNG ends by it depends on the machine's pace.
fixtures=$(dirname "$0")/../fixtures/hostile
for file in "$fixtures"/*; do cp "$file" "$pictures/"; done
"$lin/tessarine_make_hostile" slow-png "$pictures/slow.png"
"$lin/tessarine_make_hostile" slow-jpeg "$pictures/slow.jpg"
for file in png-2147483647x1.png png-100000000x1-rgba16.png png-1x130000000-interlaced.png \
  webp-10900x10900-lossy-alpha.webp slow.jpg; do
  both "hostile-$file" --picture "@$file"
  if [[ $win_status -eq $lin_status && $win_message == "$lin_message" ]]; then
    ok "$file: exit $win_status on both, \"${win_message:-loaded}\""
  else
    fail "$file: Windows $win_status \"$win_message\", Linux $lin_status \"$lin_message\""
  fi
done

mkdir -p "$work/win/reserved"
for name in CON.htm NUL.htm COM1.htm LPT9.htm; do
  set +e
  wine "$win/tessarine-export.exe" "$(winpath "$work/win/reserved")\\$name" 2>"$work/win/reserved.err"
  status=$?
  set -e
  message=$(words "$work/win/reserved.err")
  if [[ $status -eq 1 && $message == "ファイル名を変更して保存してください" && -z $(ls -A "$work/win/reserved") ]]; then
    ok "$name: refused with the folder message, nothing written"
  else
    fail "$name: exit $status, \"$message\", written: $(ls -A "$work/win/reserved")"
  fi
done

# The file system's promises on Windows itself (never replacing a file,
# refusing device names wherever a path is taken, names of any script) and
# the decoding child's CPU limit.
mkdir -p "$work/checks"
set +e
wine "$win/tessarine_windows_checks.exe" "$(winpath "$work/checks")" "$(winpath "$pictures/slow.png")" \
  >"$work/checks.out" 2>"$work/checks.err"
checks_status=$?
set -e
tr -d '\r' <"$work/checks.out" | grep '^ok: ' || true
while IFS= read -r line; do fail "${line#FAIL: }"; done < <(tr -d '\r' <"$work/checks.out" | grep -v '^ok: ')
[[ $checks_status -eq 0 && -z $(ls -A "$work/checks") ]] ||
  fail "the Windows checks: exit $checks_status ($(words "$work/checks.err")), left behind: $(ls -A "$work/checks" | tr '\n' ' ')"

# Japanese names (表 ends in the byte of a backslash in code page 932) and
# names outside code page 932, given on the command line: pictures load and
# exports are written with the Linux exporter's files and bytes.
for name in 表 春〜夏 café 𠮷野家 😀 한글; do
  cp "$pictures/photo.png" "$pictures/$name.png"
  rm -rf "$work/win/unicode" "$work/lin/unicode"
  mkdir -p "$work/win/unicode" "$work/lin/unicode"
  set +e
  wine "$win/tessarine-export.exe" --picture "$(winpath "$pictures/$name.png")" \
    "$(winpath "$work/win/unicode")\\$name.htm" 2>"$work/win/unicode.err"
  win_status=$?
  "$lin/tessarine-export" --picture "$pictures/$name.png" "$work/lin/unicode/$name.htm" 2>/dev/null
  lin_status=$?
  set -e
  if [[ $win_status -eq 0 && $lin_status -eq 0 ]] && diff -r "$work/win/unicode" "$work/lin/unicode" >/dev/null; then
    ok "$name.png and $name.htm: the Linux exporter's files and bytes ($(ls "$work/win/unicode/$name" | wc -l) files)"
  else
    fail "$name: exit $win_status, \"$(words "$work/win/unicode.err")\"; $(diff -rq "$work/win/unicode" "$work/lin/unicode" 2>&1 | sed -n 1,2p)"
  fi
done
set +e
wine "$win/tessarine-export.exe" --picture 'NUL.jpg' "$(winpath "$work/win")\\nul-picture.htm" 2>"$work/win/nul.err"
status=$?
set -e
message=$(words "$work/win/nul.err")
[[ $status -eq 1 && $message == "ファイル NUL.jpg は開けません." ]] && ok "a device as a picture: \"$message\"" ||
  fail "a device as a picture: exit $status, \"$message\""

# ---- The window -----------------------------------------------------------
(
  set +e
  wine "$win/tessarine.exe" >/dev/null 2>&1
  echo $? >"$work/window-status"
) &
pids+=($!)
wid=""
wait_for xdotool search --name '^Tessarine Ver\.1\.00$' && wid=$(xdotool search --name '^Tessarine Ver\.1\.00$' | sed -n 1p)
if [[ -z $wid ]]; then
  fail "the window did not open with the title \"Tessarine Ver.1.00\""
else
  ok "the window is titled \"Tessarine Ver.1.00\""
  geometry() {
    xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
  }
  # Windows' classic frame at 96 dpi: borders of 4, a caption of 19.
  [[ $(geometry) == "199 127 500 371" ]] && ok "designed place and client size: $(geometry)" ||
    fail "client area at $(geometry), not 199 127 500 371"
  canvas_mean() {
    import -window root -crop 360x360+200+128 "$work/canvas.png" 2>/dev/null
    convert "$work/canvas.png" -colorspace gray -format '%[fx:mean]' info:
  }
  wait_for sh -c "[ \"\$(import -window root -crop 360x360+200+128 png:- 2>/dev/null | convert png:- -colorspace gray -format '%[fx:mean]' info:)\" = 1 ]" ||
    fail "the canvas is not blank at start"
  canvas_stamped() { awk -v m="$(canvas_mean)" 'BEGIN { exit !(m < 0.9) }'; }
  # The text pasted into the field that has the focus, again (replacing
  # what it holds) while the canvas stays blank: wine may take the new
  # clipboard, or the window the focus, only after the keys came.
  for try in 1 2 3 4 5; do
    focus "$wid" window
    printf '春夏秋冬' | xclip -selection clipboard
    xdotool key --delay 200 End shift+Home ctrl+v
    try_for 60 canvas_stamped && break
    echo "  (the canvas is still blank: the text pasted again)"
  done
  mean=$(canvas_mean)
  awk -v m="$mean" 'BEGIN { exit !(m < 0.9) }' && ok "typed text is stamped (canvas mean $mean)" ||
    fail "typed text did not reach the canvas (mean $mean)"
  # Tab to 分　割　保　存, Return: Windows' save dialog takes a Z: path.
  xdotool key Tab Return
  if wait_for xdotool search --onlyvisible --name '^名前を付けて保存$'; then
    ok "Return on 分　割　保　存 opens the Japanese save dialog"
    mkdir -p "$work/window"
    save_as "$(winpath "$work/window")\\mado.htm" "$work/window/mado" 18
    if wait_for sh -c "[ \$(ls '$work/window/mado' 2>/dev/null | wc -l) -eq 18 ]"; then
      ok "the export wrote its 18 files"
      wait_for sh -c "! xdotool search --name '^名前を付けて保存$'"
      sleep 1
      focus "$wid" window
      # The settings window from the keyboard: Shift+F10 on 分　割　保　存, the
      # menu's access key S; Down chooses the modern page as it moves; in
      # the open マス目 list, Esc and Return close the list only. Pressed
      # again should the menu not have been open yet when S came.
      for try in 1 2 3 4 5; do
        xdotool key shift+F10
        sleep 0.5
        xdotool key s
        try_for 20 xdotool search --onlyvisible --name '^パズルの設定$' && break
        xdotool key Escape
      done
      if wait_for xdotool search --onlyvisible --name '^パズルの設定$'; then
        settings=$(xdotool search --onlyvisible --name '^パズルの設定$' | sed -n 1p)
        focus "$settings" "settings window"
        xdotool key --delay 300 Down Tab alt+Down Down Escape
        sleep 0.5
        xdotool search --onlyvisible --name '^パズルの設定$' >/dev/null ||
          fail "Esc in the open drop-down closed the settings window"
        xdotool key --delay 300 alt+Down Down Return
        sleep 0.5
        xdotool search --onlyvisible --name '^パズルの設定$' >/dev/null ||
          fail "Return in the open drop-down closed the settings window"
        # On to the message field: Return there breaks the line, Tab goes on
        # to OK.
        xdotool key --delay 300 Tab Tab Tab
        xdotool type --delay 100 ab
        xdotool key --delay 300 Return
        sleep 0.5
        xdotool search --onlyvisible --name '^パズルの設定$' >/dev/null ||
          fail "Return in the message field closed the settings window"
        xdotool key --delay 300 Tab
        xdotool key Return
        wait_for sh -c "! xdotool search --onlyvisible --name '^パズルの設定$'" ||
          fail "Return on OK did not close the settings window"
        page=$(wine reg query 'HKCU\Software\Tessarine' /v puzzle/page 2>/dev/null | tr -d '\r' | awk '/puzzle/ {print $3}')
        grid=$(wine reg query 'HKCU\Software\Tessarine' /v puzzle/grid 2>/dev/null | tr -d '\r' | awk '/puzzle/ {print $3}')
        # (Esc in the list keeps its highlighted choice under wine, where
        # Windows goes back to the one before: 6 here, 5 there.)
        [[ $page == modern && ($grid == 5 || $grid == 6) ]] &&
          ok "settings from the keyboard: Down chose the modern page; Esc and Return closed the open list only (grid $grid)" ||
          fail "settings from the keyboard gave page \"$page\", grid \"$grid\" (expected modern, 5 or 6)"
        focus "$wid" window
      else
        fail "Shift+F10 and S opened no settings window"
      fi
      # From 分　割　保　存, two Tabs to 終　　了, Return.
      xdotool key --delay 300 Tab Tab Return
      wait_for test -s "$work/window-status" || fail "終　　了 did not end the program"
      [[ -s $work/window-status ]] && { [[ $(cat "$work/window-status") == 0 ]] && ok "終　　了 ends the program with status 0" ||
        fail "the program ended with status $(cat "$work/window-status")"; }
    else
      fail "the export through the save dialog wrote $(ls "$work/window/mado" 2>/dev/null | wc -l) files"
    fi
  else
    fail "Return on 分　割　保　存: no save dialog"
  fi
fi

# ---- Framing in the window -------------------------------------------------
# The photo given at start (640 x 480), fitted from the keyboard (Shift+F10,
# F), dragged 36 pixels to the left over the canvas: the square moves right
# by 36 x 480 / 360 = 48 of the photo's pixels, and the export through the
# save dialog writes the Linux exporter's --crop 128,0,480 byte for byte.
wine reg delete 'HKCU\Software\Tessarine' /f >/dev/null 2>&1 || true  # the classic page again
(
  set +e
  wine "$win/tessarine.exe" "$(winpath "$pictures/photo.png")" >/dev/null 2>&1
) &
pids+=($!)
framed=""
wait_for xdotool search --name '^Tessarine Ver\.1\.00$' && framed=$(xdotool search --name '^Tessarine Ver\.1\.00$' | sed -n 1p)
if [[ -z $framed ]]; then
  fail "framing: the window did not open with the photo"
else
  focus "$framed" window
  # The canvas as the screen shows it, to wait for what each step changes.
  canvas_shot() { import -window root -crop 360x360+200+128 rgb:- 2>/dev/null | md5sum; }
  canvas_is() { [[ $(canvas_shot) == "$1" ]]; }
  blank=$(convert -size 360x360 xc:white rgb:- | md5sum)
  # The hint beside the canvas, shown while part of the photo is left out
  # (its place is blank otherwise).
  hint_gone() {
    [[ $(import -window root -crop 120x60+568+322 png:- 2>/dev/null |
      convert png:- -format '%[fx:standard_deviation]' info:) == 0 ]]
  }
  wait_for eval '! canvas_is "$blank"' || fail "framing: the photo never showed on the canvas"
  wait_for eval '! hint_gone' || fail "framing: no hint beside a photo larger than the frame"
  shown=$(canvas_shot)
  # Fitted from the canvas menu (which opens over the canvas): done once
  # the hint has gone and the canvas changed; pressed again should the
  # menu not have been open yet when F came.
  xdotool key Tab
  for try in 1 2 3 4 5; do
    xdotool key shift+F10
    sleep 0.5
    xdotool key f
    try_for 20 eval 'hint_gone && ! canvas_is "$shown"' && break
    xdotool key Escape
  done
  hint_gone && ! canvas_is "$shown" || fail "framing: the canvas menu's fit changed nothing"
  fitted=$(canvas_shot)
  # The canvas's middle on the screen: the client area at 199, 127 and the
  # canvas 1 pixel into the panel.
  # Dragged again should the canvas not have moved: a press that comes
  # while the menu just closed may go to it.
  for try in 1 2 3 4 5; do
    xdotool mousemove 380 308 mousedown 1
    for x in 372 362 352 344; do xdotool mousemove "$x" 308; sleep 0.1; done
    xdotool mouseup 1
    try_for 60 eval '! canvas_is "$fitted"' && break
    echo "  (the canvas did not move: dragged again)"
  done
  canvas_is "$fitted" && fail "framing: the drag moved nothing"
  # 分　割　保　存, clicked again should no dialog have come.
  for try in 1 2 3 4 5; do
    xdotool mousemove $((199 + 368 + 60)) $((127 + 94 + 12)) click 1
    try_for 60 xdotool search --onlyvisible --name '^名前を付けて保存$' && break
    echo "  (no save dialog: clicked again)"
  done
  if wait_for xdotool search --onlyvisible --name '^名前を付けて保存$'; then
    mkdir -p "$work/framed"
    save_as "$(winpath "$work/framed")\\waku.htm" "$work/framed/waku" 18
    if wait_for sh -c "[ \$(ls '$work/framed/waku' 2>/dev/null | wc -l) -eq 18 ]"; then
      mkdir -p "$work/framed-lin"
      "$lin/tessarine-export" --picture "$pictures/photo.png" --crop 128,0,480 "$work/framed-lin/waku.htm"
      diff -r "$work/framed/waku" "$work/framed-lin/waku" >/dev/null &&
        ok "a fitted photo dragged in the window: the Linux exporter's --crop 128,0,480, byte for byte" ||
        fail "a fitted photo dragged in the window: not the Linux exporter's --crop 128,0,480 ($(diff -rq "$work/framed/waku" "$work/framed-lin/waku" | sed -n 1,2p))"
    else
      fail "framing: the export wrote $(ls "$work/framed/waku" 2>/dev/null | wc -l) files"
    fi
  else
    fail "framing: a click on 分　割　保　存 opened no save dialog"
  fi
  wineserver -k 2>/dev/null
  wineserver -p
fi

# ---- The window at other resolutions and frames ---------------------------
# The screen's resolution and the frames' metrics, as the registry keeps them.
display() {
  python3 - "$work/dpi.reg" "$1" "$2" <<'EOF'
import sys
text = f'''Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:{int(sys.argv[2]):08x}

[-HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics]

[HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics]
{sys.argv[3]}
'''
with open(sys.argv[1], 'wb') as f:
    f.write('\ufeff'.encode('utf-16-le') + text.replace('\n', '\r\n').encode('utf-16-le'))
EOF
  wine regedit /S "$(winepath -w "$work/dpi.reg")" 2>/dev/null
}
# At 120 and 144 dpi, with wine's own frames and with frames as thick as
# Windows 10's (padded border 4, caption 22): the client area holds every
# control (their extent scaled with the window font), so no scroll bar.
for dpi in 120 144; do
  for frame in wine thick; do
    if [[ $frame == thick ]]; then
      metrics='"BorderWidth"="-15"
"PaddedBorderWidth"="-60"
"CaptionHeight"="-330"'
    else
      metrics=''
    fi
    display "$dpi" "$metrics"
    wineserver -k 2>/dev/null
    wineserver -p
    ( wine "$win/tessarine.exe" >/dev/null 2>&1 ) &
    pids+=($!)
    shown=""
    wait_for xdotool search --name '^Tessarine Ver\.1\.00$' && shown=$(xdotool search --name '^Tessarine Ver\.1\.00$' | sed -n 1p)
    if [[ -z $shown ]]; then
      fail "$dpi dpi, $frame frames: no window"
      continue
    fi
    sleep 1
    read -r _ _ width height <<<"$(xwininfo -id "$shown" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}')"
    # The controls reach 489 x 362 at 96 dpi, scaled by the text height.
    need_w=$(( (489 * dpi + 48) / 96 )) need_h=$(( (362 * dpi + 48) / 96 ))
    if (( width >= need_w - 3 && height >= need_h - 3 )); then
      ok "$dpi dpi, $frame frames: client area $width x $height holds the controls ($need_w x $need_h)"
    else
      fail "$dpi dpi, $frame frames: client area $width x $height, the controls need $need_w x $need_h"
    fi
    wineserver -k 2>/dev/null
    wineserver -p
  done
done
display 96 ""

# ---- The installer ---------------------------------------------------------
setup=$(ls "$win"/tessarine-*-setup.exe | sed -n 1p)
wine "$setup" /S 2>/dev/null
appdata_local=$(winepath -u "$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')")
appdata=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')")
installed=$appdata_local/Programs/Tessarine
shortcut="$appdata/Microsoft/Windows/Start Menu/Programs/Tessarine.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessarine'
expected="LICENSE.txt README.txt tessarine-export.exe tessarine.exe uninstall.exe"
[[ $(ls "$installed" 2>/dev/null | tr '\n' ' ') == "$expected " ]] && ok "installed for the user: $expected" ||
  fail "installed: $(ls "$installed" 2>/dev/null | tr '\n' ' ')"
[[ -f $shortcut ]] && ok "the Start-menu entry is there" || fail "no Start-menu entry at $shortcut"
grep -q 'uninstall.exe" /S' <<<"$(wine reg query "$key" /v QuietUninstallString 2>/dev/null)" &&
  ok "the uninstaller is registered with Windows" || fail "no uninstaller registered under $key"
size=$(wine reg query "$key" /v EstimatedSize 2>/dev/null | tr -d '\r' | awk '/EstimatedSize/ {print $3}')
[[ -n $size ]] && (( size > 1000 )) && ok "its estimated size: $((size)) KB" || fail "no EstimatedSize under $key (\"$size\")"
open_with=0
for ext in .jpg .jpeg .png .webp .bmp; do
  wine reg query "HKCU\\Software\\Classes\\$ext\\OpenWithProgids" /v Tessarine.Picture >/dev/null 2>&1 &&
    wine reg query 'HKCU\Software\Classes\Applications\tessarine.exe\SupportedTypes' /v "$ext" >/dev/null 2>&1 &&
    open_with=$((open_with + 1))
done
command=$(wine reg query 'HKCU\Software\Classes\Tessarine.Picture\shell\open\command' /ve 2>/dev/null | tr -d '\r')
[[ $open_with -eq 5 && $command == *'tessarine.exe" "%1"'* ]] &&
  ok "\"Open with\" Tessarine for .jpg .jpeg .png .webp .bmp, for the user" ||
  fail "\"Open with\" registered for $open_with of 5 extensions; command: $command"
grep -q Tessarine <<<"$(wine reg query 'HKCU\Software\Classes\.jpg' /ve 2>/dev/null)" &&
  fail "the installer took over what opens .jpg files"
grep -q '^usage: tessarine-export' <<<"$(wine "$installed/tessarine-export.exe" --help 2>/dev/null)" &&
  ok "the installed exporter runs" || fail "the installed exporter does not run"
wine "$installed/uninstall.exe" /S 2>/dev/null
# The uninstaller goes on from a copy of itself in the temporary folder.
wait_for sh -c "! [ -e '$installed' ]" && ok "the uninstaller removed every file" ||
  fail "left after uninstalling: $(ls "$installed" 2>/dev/null | tr '\n' ' ')"
[[ ! -e $shortcut ]] || fail "the Start-menu entry stayed"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstaller's registration stayed" || true
wine reg query 'HKCU\Software\Classes\Tessarine.Picture' >/dev/null 2>&1 && fail "the \"Open with\" entries stayed"
wine reg query 'HKCU\Software\Classes\.png\OpenWithProgids' /v Tessarine.Picture >/dev/null 2>&1 &&
  fail "the .png \"Open with\" entry stayed"

# ---- The programs' resources ------------------------------------------------
for exe in tessarine.exe tessarine-export.exe "$(basename "$setup")"; do
  version=$(strings -el "$win/$exe" | grep -A1 -x ProductVersion | tail -n 1)
  [[ $version == "$(sed -n '1s/.*(\(.*\)).*/\1/p' "$(dirname "$0")/../../debian/changelog" | cut -d- -f1)" ]] &&
    ok "$exe carries its version information ($version)" || fail "$exe: no version information ($version)"
done
for exe in tessarine.exe tessarine-export.exe; do
  grep -qa '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' "$win/$exe" &&
    ok "$exe's manifest declares long paths" || fail "$exe: no manifest declaring long paths"
done
[[ -z $(find "$HOME" -path '*applications/wine*' -o -path '*icons/hicolor/*' 2>/dev/null | sed -n 1p) ]] &&
  ok "nothing of wine's menus or icons in the home folder" ||
  fail "wine's menu builder wrote: $(find "$HOME" -path '*applications/wine*' | sed -n 1,3p)"

if ((failures)); then
  echo "$failures Windows check(s) failed" >&2
  exit 1
fi
echo "all Windows checks passed"
