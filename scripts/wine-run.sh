#!/usr/bin/env bash
# Runs one Windows program under Wine with the project's prefix. ctest uses it
# as the emulator of the MinGW builds. The display is the one the test run
# started (Xvfb), so forms can be created for real.
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/.wine}
export WINEDEBUG=${WINEDEBUG:--all}
exec wine "$@"
