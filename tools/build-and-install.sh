#!/usr/bin/env bash
# Installs the build dependencies, builds the Tindrascope VST3 in release mode and copies it to the
# folder where hosts look for plug-ins (~/.vst3 on Linux).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTINDRA_BUILD_TESTS=OFF -DTINDRA_INSTALL_PLUGIN=ON
# The resources step copies the pictures into the bundle, then installs it.
cmake --build build-release --target Tindrascope_VST3_Resources -j "$(nproc)"
echo "Installed: $HOME/.vst3/Tindrascope.vst3"
