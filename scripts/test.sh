#!/usr/bin/env bash
# Builds and runs every test (after scripts/setup.sh has installed the
# packages): the ci preset; the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer (asan preset, fuzz corpora
# included); the threaded suites under ThreadSanitizer (tsan preset); the
# Windows build with its tests under wine (win preset).
set -euo pipefail
cd "$(dirname "$0")/.."
# A build of the deliverables alone (no tests, benchmarks or fuzz targets)
# must configure: it names no test target.
cmake -S . -B out/no-tests -G Ninja -DNV_BUILD_TESTS=OFF > /dev/null
# One command a line: under `set -e` a failure inside an `a && b` list does
# not end the script, so a failed build would go unnoticed.
for preset in ci asan tsan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
cmake --preset win
cmake --build --preset win
trap './scripts/wine-stop.sh out/win' EXIT
ctest --preset win
