#!/usr/bin/env bash
# Installs the Debian packages that building and testing Tindrascope needs. Only missing packages are
# installed, so running it again is quick.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git patch
    juce-modules-source libx11-dev
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev llvm-14
    xvfb xauth fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Another apt process (on a shared machine) may hold the package lock: tools/apt-get.sh waits for it.
if [ ${#missing[@]} -gt 0 ]; then
    "$(dirname "$0")/apt-get.sh" update -qq
    "$(dirname "$0")/apt-get.sh" install -y -qq --no-install-recommends "${missing[@]}"
fi
