#!/usr/bin/env bash
# Checks that tools/build-and-install.sh installs the complete bundle on every run and says where: it runs
# twice with a temporary home, the installed bundle removed in between, so that the second run, which has
# nothing to build, must still install.
set -euo pipefail
cd "$(dirname "$0")/.."

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
installed="$home/.vst3/Tindrascope.vst3"
built=build-release/plugin/Tindrascope_artefacts/Release/VST3/Tindrascope.vst3

for run in 1 2; do
    rm -rf "$installed"
    output="$(HOME="$home" tools/build-and-install.sh | tee /dev/stderr)"
    if [[ "$(tail -n 1 <<<"$output")" != "Installed: $installed" ]]; then
        echo "FAIL: run $run did not say it installed $installed" >&2
        exit 1
    fi
    if [[ ! -f "$installed/Contents/$(uname -m)-linux/Tindrascope.so" ]] ||
        [[ -z "$(find "$installed/Contents/Resources" -name '*.png' -print -quit 2>/dev/null)" ]] ||
        ! diff -r "$built" "$installed"; then
        echo "FAIL: run $run left no complete bundle in $installed" >&2
        exit 1
    fi
    echo "OK: run $run installed the complete bundle"
done
