#!/usr/bin/env bash
# Builds the plug-in, the tests and the test host, then runs every test with ctest. The tests open
# windows, so they run on a virtual X display. TINDRA_WARNINGS_AS_ERRORS=ON (as CI sets it) fails the build
# on a warning in the project's own sources.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINDRA_BUILD_TESTS=ON \
    -DTINDRA_WARNINGS_AS_ERRORS="${TINDRA_WARNINGS_AS_ERRORS:-OFF}"
cmake --build build -j "$(nproc)"
# A run that selects no test fails rather than passing empty.
xvfb-run -a ctest --test-dir build --no-tests=error --output-on-failure -j "$(nproc)"
