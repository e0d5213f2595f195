#!/usr/bin/env bash
# Configures and builds one of the instrumented builds (clang), only the targets asked for:
#   tools/sanitizer-build.sh asan TARGET...   build-asan: AddressSanitizer + UndefinedBehaviorSanitizer and
#                                             libFuzzer coverage, shared by the state fuzzer and the unit suite
#   tools/sanitizer-build.sh tsan TARGET...   build-tsan: ThreadSanitizer
# JUCE compiles once per build directory, whatever targets come from it. JOBS sets the parallelism
# (default: cores, at most 6); TINDRA_WARNINGS_AS_ERRORS=ON fails the build on a warning in the project's
# own sources.
set -euo pipefail
cd "$(dirname "$0")/.."

kind="$1"
shift
jobs="${JOBS:-$(nproc)}"
if ((jobs > 6)); then jobs=6; fi

case "$kind" in
asan) options=(-DTINDRA_SANITIZE=address,undefined -DTINDRA_FUZZ=ON) ;;
tsan) options=(-DTINDRA_SANITIZE=thread) ;;
*)
    echo "usage: $0 asan|tsan TARGET..." >&2
    exit 2
    ;;
esac

tools/install-deps.sh
cmake -S . -B "build-$kind" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${options[@]}" \
    -DTINDRA_WARNINGS_AS_ERRORS="${TINDRA_WARNINGS_AS_ERRORS:-OFF}"
nice cmake --build "build-$kind" -j "$jobs" --target "$@"
