#!/usr/bin/env bash
# Runs a cross-built Windows program under 64-bit Wine, headless, and returns its exit code.
#
#   tools/run-under-wine.sh PROGRAM.exe [ARGS...]
#
# Without WINEPREFIX set, a fresh prefix is made in a temporary folder and removed afterwards. With
# WINEPREFIX set, that prefix is made if needed and kept, so a series of runs (a ctest session)
# pays for `wineboot --init` once. Unix paths given as arguments work: Wine maps / to drive Z:.
#
# Headless means no window can be shown: JUCE 7.0.5 then crashes when a component that was on the
# desktop goes away (it uses DXGI without checking that the factory exists). A program that opens
# windows, such as a host showing a plug-in's editor, runs with WINE_XVFB=1, which gives it a
# virtual X display (Debian's xvfb package). So does a program that needs a plug-in's timers or posted
# messages: without a window system the plug-in's hidden message window cannot be created.
set -uo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: $0 PROGRAM.exe [ARGS...]" >&2
    exit 2
fi

# Debian's wine64 package does not put wine64 on the PATH.
wine="${WINE:-/usr/lib/wine/wine64}"
wineserver="${WINESERVER:-/usr/lib/wine/wineserver64}"
if [[ ! -x $wine || ! -x $wineserver ]]; then
    echo "$wine not found: install Debian's wine64 (tools/build-mingw-deps.sh does)" >&2
    exit 127
fi

# Headless: no display, no debug channels, no offer to install Mono or Gecko at boot, and no
# debugger on a crash (winedbg can wait for ever on its crash dialog; the program must just fail).
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINEARCH=win64
if [[ ${WINE_XVFB:-0} == 1 ]] && ! command -v xvfb-run >/dev/null; then
    echo "WINE_XVFB=1 needs xvfb-run: install Debian's xvfb" >&2
    exit 127
fi

temporary=""
if [[ -z ${WINEPREFIX:-} ]]; then
    temporary="$(mktemp -d "${TMPDIR:-/tmp}/wineprefix.XXXXXX")"
    export WINEPREFIX="$temporary"
fi

# shellcheck disable=SC2317 # called through the EXIT trap
cleanup() {
    if [[ -n $temporary ]]; then
        "$wineserver" -k >/dev/null 2>&1
        "$wineserver" -w >/dev/null 2>&1
        rm -rf "$temporary"
    fi
}
trap cleanup EXIT

# Parallel runs sharing one prefix must not boot it twice.
mkdir -p "$WINEPREFIX"
exec 9>"$WINEPREFIX/.boot-lock"
flock 9
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    if ! "$wine" wineboot --init >/dev/null 2>&1 || ! "$wineserver" -w; then
        echo "wineboot --init failed in $WINEPREFIX" >&2
        exit 125
    fi
fi
exec 9>&-

if [[ ${WINE_XVFB:-0} == 1 ]]; then
    xvfb-run -a "$wine" "$@"
else
    "$wine" "$@"
fi
status=$?
exit "$status"
