#!/usr/bin/env bash
# Runs a Windows program of the x86_64 build under Wine on a virtual desktop of its own (its own
# prefix and virtual X display), 1080 pixels high as the screen the one-click login's fixed
# places are made for (the launcher's buttons right of x 1100, the taskbar band from y 1045),
# and wide enough for three game windows side by side right of the launcher's place
# (ORVO_STANDIN_LAYOUT): Wine cannot capture the covered parts of another process's window
# (PrintWindow gives black, as that window cannot paint into this process's device context,
# and the window's device context gives what the screen shows there, covering windows
# included), nor keep a topmost launcher above another process's active window on screen. The
# desktop Wine draws has no taskbar.
#
# Before the program, a game client stand-in in the current folder writes the pictures of its
# scenes there (zhengtu.dat --write-pictures), so that Orvo and every stand-in started later
# find one complete picture folder. After it, when ORVO_SCREENSHOT names a file, the display is
# saved there as a PNG (ImageMagick's import), before the Wine server and the display end.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
scripts="$(realpath "$here/../../../scripts")"
build_dir="${ORVO_WINE_BUILD_DIR:-$scripts/../build/mingw-x64}"
export WINEPREFIX="${WINEPREFIX:-$(realpath -m "$build_dir")/wineprefix-desktop}"
export ORVO_WINE_DESKTOP=5400x1080 ORVO_STANDIN_LAYOUT=side-by-side
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver="$(command -v wineserver)"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
exec xvfb-run -a -s "-screen 0 5400x1080x24" bash -c '
  scripts="$1"; wineserver="$2"; shift 2
  if [ -f zhengtu.dat ]; then
    "$scripts/wine-run" zhengtu.dat --write-pictures || { echo "zhengtu.dat --write-pictures failed"; exit 3; }
  fi
  "$scripts/wine-run" "$@"; status=$?
  if [ -n "${ORVO_SCREENSHOT:-}" ]; then import -window root "$ORVO_SCREENSHOT" || status=4; fi
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  exit $status' bash "$scripts" "$wineserver" "$@"
