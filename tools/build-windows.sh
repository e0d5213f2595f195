#!/usr/bin/env bash
# Cross-builds the 64-bit Windows VST3 on Debian with MinGW-w64 and checks it: the module's imports and
# exports, the pictures in its bundle, and the host tests that apply under headless Wine (label wine).
#
#   tools/build-windows.sh            # result: build-win/plugin/Tindrascope_artefacts/Release/VST3/Tindrascope.vst3
#
# TINDRA_ARTWORK_EXECUTABLE may name a TindraArtwork built natively (CI passes the test build's), else the
# Windows build makes its own native one. JOBS sets the parallelism (default: cores, at most 6);
# TINDRA_WARNINGS_AS_ERRORS=ON fails the build on a warning in the project's own sources.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${JOBS:-$(nproc)}"
if ((jobs > 6)); then jobs=6; fi
build="build-win"

# JUCE and the native tools; the deps script adds MinGW-w64, its zlib and Wine, then builds libpng,
# libjpeg-turbo and GoogleTest for MinGW (once).
tools/install-deps.sh
JOBS="$jobs" tools/build-mingw-deps.sh "$build/deps"

configure=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release
    -DTINDRA_BUILD_TESTS=ON "-DTINDRA_WARNINGS_AS_ERRORS=${TINDRA_WARNINGS_AS_ERRORS:-OFF}")
if [[ -n ${TINDRA_ARTWORK_EXECUTABLE:-} ]]; then
    configure+=("-DTINDRA_ARTWORK_EXECUTABLE=$(realpath "$TINDRA_ARTWORK_EXECUTABLE")")
fi
cmake -S . -B "$build" -G Ninja "${configure[@]}"

# Only what ships and what tests it: the host tests depend on the module and its bundled pictures.
nice cmake --build "$build" -j "$jobs" --target TindraHostTests

bundle="$build/plugin/Tindrascope_artefacts/Release/VST3/Tindrascope.vst3"
tools/check-windows-module.sh "$bundle/Contents/x86_64-win/Tindrascope.vst3"
# The editor loads its pictures from the bundle's resources folder, as on Linux.
pictures="$(find "$bundle/Contents/Resources" -name '*.png' | wc -l)"
if ((pictures == 0)) || ! diff -r --exclude=.artwork-stamp "$build/resources/Resources" "$bundle/Contents/Resources"; then
    echo "FAIL: $bundle/Contents/Resources does not hold the drawn pictures" >&2
    exit 1
fi
echo "OK: $bundle/Contents/Resources holds the $pictures pictures"

# The factory presets written under Wine must be the bytes the Linux build writes (CI has built that first).
if [[ -d build/resources/presets/bank ]]; then
    if ! diff -r build/resources/presets/bank "$build/resources/presets/bank"; then
        echo "FAIL: the Windows build wrote other factory preset bytes than the Linux build" >&2
        exit 1
    fi
    echo "OK: the factory presets match the Linux build's byte for byte"
fi

# Each test gets a virtual X display: without a window system Wine cannot create the plug-in's hidden
# message window, so the plug-in's posted messages and timers (MIDI learn among them) would never run.
# A run that selects no test fails rather than passing empty.
WINE_XVFB=1 ctest --test-dir "$build" -L wine --no-tests=error --output-on-failure -j "$jobs"
