#!/usr/bin/env bash
# Checks a cross-built Windows VST3 module: a 64-bit DLL that exports the VST3 entry points and
# imports nothing but DLLs that come with Windows (no MinGW runtime, zlib or libpng DLLs).
#
#   tools/check-windows-module.sh Foo.vst3/Contents/x86_64-win/Foo.vst3
set -euo pipefail

if [[ $# -ne 1 || ! -f $1 ]]; then
    echo "usage: $0 MODULE-FILE" >&2
    exit 2
fi
module="$1"
objdump="${OBJDUMP:-x86_64-w64-mingw32-objdump}"

# DLLs that every Windows 10 or 11 installation has in System32.
system_dlls=(advapi32 comctl32 comdlg32 crypt32 d2d1 d3d11 dwrite dxgi gdi32 imm32 kernel32 msvcrt ole32
    oleaut32 opengl32 rpcrt4 setupapi shell32 shlwapi user32 uxtheme version wininet winmm ws2_32 wsock32)

failed=0
headers="$("$objdump" -p "$module")"

if ! grep -q '^Magic[[:space:]]*020b' <<<"$headers"; then
    echo "FAIL: $module is not a PE32+ (64-bit) image" >&2
    failed=1
fi
# IMAGE_FILE_DLL is bit 0x2000 of the COFF characteristics.
characteristics="$(awk '/^Characteristics/ {print $2; exit}' <<<"$headers")"
if (((${characteristics:-0} & 0x2000) == 0)); then
    echo "FAIL: $module is not a DLL" >&2
    failed=1
fi

exports="$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" | awk '/\]/ {print $NF}')"
for entry in GetPluginFactory InitDll ExitDll; do
    if ! grep -qx "$entry" <<<"$exports"; then
        echo "FAIL: $module does not export $entry" >&2
        failed=1
    fi
done

while read -r dll; do
    if [[ " ${system_dlls[*]} " != *" $(basename "${dll,,}" .dll) "* ]]; then
        echo "FAIL: $module imports $dll, which Windows does not provide" >&2
        failed=1
    fi
done < <(awk '/DLL Name:/ {print $3}' <<<"$headers")

if ((failed)); then
    exit 1
fi
echo "OK: $module is a PE32+ DLL exporting GetPluginFactory, InitDll, ExitDll and importing only" \
    "$(awk '/DLL Name:/ {print $3}' <<<"$headers" | paste -sd " ")"
