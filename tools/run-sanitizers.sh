#!/usr/bin/env bash
# Runs the unit tests in the instrumented builds; any sanitizer report fails the test that caused it.
#   tools/run-sanitizers.sh          both runs below
#   tools/run-sanitizers.sh asan     the whole unit suite under AddressSanitizer + UndefinedBehaviorSanitizer
#                                    (build-asan, shared with tools/run-fuzz.sh)
#   tools/run-sanitizers.sh tsan     the concurrency stress tests (label tsan) under ThreadSanitizer
#                                    (build-tsan)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=("$@")
if (($# == 0)); then runs=(asan tsan); fi
jobs="${JOBS:-$(nproc)}"
if ((jobs > 6)); then jobs=6; fi

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
if command -v llvm-symbolizer-14 > /dev/null; then
    export ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer-14)"
    TSAN_OPTIONS+=" external_symbolizer_path=$ASAN_SYMBOLIZER_PATH"
fi

# Each ctest run fails when its label selects no test, rather than passing empty.
for run in "${runs[@]}"; do
    JOBS="$jobs" tools/sanitizer-build.sh "$run" TindraTests
    case "$run" in
    asan) xvfb-run -a ctest --test-dir build-asan -L unit --no-tests=error --output-on-failure -j "$jobs" ;;
    tsan) ctest --test-dir build-tsan -L tsan --no-tests=error --output-on-failure -j "$jobs" ;;
    *)
        echo "usage: $0 [asan|tsan]..." >&2
        exit 2
        ;;
    esac
done
