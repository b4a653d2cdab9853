#!/bin/sh
# Takes the README's screenshot: the real program under a private Xvfb, on a copy of a data folder.
#   scripts/screenshot.sh [DATA_FOLDER] [OUT.png] [KEYS...]
# KEYS are xdotool key names pressed, in order, before the shot (e.g. Down Down to show Skills), or
# click:X,Y for a click at a point of the 900 x 600 canvas (the window is 1440 x 960, 1.6 times it).
set -eu
src=${1:-play}
out=${2:-docs/screenshot.png}
shift 2 2>/dev/null || shift $#
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
# The program writes its files as it ends: waited for before its folder goes.
trap 'kill $app 2>/dev/null; wait $app 2>/dev/null; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$src" "$work/data"
"$root/scripts/prepare-play.sh" "$work/data"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=":$(cat "$work/display")"
export DISPLAY
# A window of its own size and place, whatever this machine's last window was.
(cd "$work/data" && XDG_STATE_HOME="$work/state" exec "$root/build/kestovar" >/dev/null 2>&1 </dev/null) &
app=$!
for _ in $(seq 50); do
    wid=$(xdotool search --name '^Kestovar ' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
done
xdotool windowfocus --sync "$wid"
sleep 0.5 # past start-up: a key pressed and let go before the first frame is not seen
for k in "$@"; do
    case $k in
    click:*)
        xy=${k#click:}
        x=$(( ${xy%,*} * 8 / 5 )); y=$(( ${xy#*,} * 8 / 5 ))
        xdotool mousemove --window "$wid" "$x" "$y"; sleep 0.1
        xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep 0.3
        xdotool mousemove --window "$wid" 5 950; sleep 0.2 ;;
    *) xdotool keydown "$k"; sleep 0.12; xdotool keyup "$k"; sleep 0.15 ;;
    esac
done
sleep 0.5
case $out in /*) ;; *) out="$root/$out" ;; esac
import -window "$wid" "$out"
echo "screenshot: $out"
