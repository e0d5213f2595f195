#!/usr/bin/env bash
# Installs the build dependencies, builds the Tindrascope VST3 in release mode and copies the whole bundle
# (module and pictures) to the folder where hosts look for plug-ins (~/.vst3 on Linux), on every run:
# a bundle removed or damaged since the last run comes back even when nothing had to be built. JOBS sets
# the build's parallelism (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"

tools/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINDRA_BUILD_TESTS=OFF
# The resources step puts the pictures into the built bundle.
cmake --build build-release --target Tindrascope_VST3_Resources -j "$jobs"

built=build-release/plugin/Tindrascope_artefacts/Release/VST3/Tindrascope.vst3
destination="$HOME/.vst3"
installed="$destination/Tindrascope.vst3"

complete() {
    [[ -f "$1/Contents/$(uname -m)-linux/Tindrascope.so" ]] &&
        [[ -n "$(find "$1/Contents/Resources" -name '*.png' -print -quit 2>/dev/null)" ]]
}

if ! complete "$built"; then
    echo "FAIL: $built lacks its module or its pictures" >&2
    exit 1
fi

# The new bundle is copied beside the old one, then takes its place, so that a failed copy leaves no
# half bundle where hosts look.
mkdir -p "$destination"
rm -rf "$installed.new"
cp -R "$built" "$installed.new"
rm -rf "$installed"
mv "$installed.new" "$installed"

if ! complete "$installed" || ! diff -r "$built" "$installed" >/dev/null; then
    echo "FAIL: $installed is not the bundle that was built" >&2
    exit 1
fi
echo "Installed: $installed"
