#!/usr/bin/env bash
# Starts the editor on the sample product folder: set-up, a build of the
# shipped (win32) program, data/ copied to run/ with ZubEdit.exe beside it,
# then Wine with run/ as the current folder, in a Wine desktop of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/setup.sh

cmake --preset win32 >/dev/null
cmake --build --preset win32 --target ZubEdit

mkdir -p run
cp -a data/. run/
cp build/win32/editor/ZubEdit.exe run/ZubEdit.exe

export WINEPREFIX=${WINEPREFIX:-$here/.wine} WINEDEBUG=${WINEDEBUG:--all}
if [ -z "${DISPLAY:-}" ]; then
  echo "run-editor: no display (DISPLAY is not set), so the editor cannot be shown." >&2
  echo "run-editor: it is built and ready in run/ZubEdit.exe; 'make screenshot' draws it on a virtual screen." >&2
  exit 1
fi
# A bare X server gets a window manager, as every user's desktop has one.
(source scripts/wine-env.sh && start_window_manager "$DISPLAY")
cd run
exec wine explorer /desktop=ZubEdit,1024x768 ZubEdit.exe
