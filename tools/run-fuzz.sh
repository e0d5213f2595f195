#!/usr/bin/env bash
# Builds the instrumented build in build-asan (clang, AddressSanitizer and UndefinedBehaviorSanitizer over
# all of the shared code, libFuzzer coverage) and runs the state fuzzer for a bounded time from the
# committed seeds in tests/fuzz/corpus. Usage: tools/run-fuzz.sh [seconds, default 60]
# It fails on any crash, sanitizer report, slow input (20 s) or memory blow-up (2 GB); the input that
# caused it is kept in build-asan/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

tools/sanitizer-build.sh asan StateFuzzer

work=build-asan/fuzz-work
artifacts=build-asan/fuzz-artifacts
rm -rf "$work"
mkdir -p "$work" "$artifacts"

if command -v llvm-symbolizer-14 > /dev/null; then
    export ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer-14)"
fi
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# New inputs go to the scratch folder; the committed seeds are only read.
build-asan/tests/fuzz/StateFuzzer -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=16384 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" tests/fuzz/corpus
