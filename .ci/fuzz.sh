#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers), runs each for a bounded time (the reader's two over the seed
# corpus; decimal_fuzz, the number conversion against strtod, from an empty
# one), and runs the allocation-failure sweep, the hostile-shape tests and
# the decimal comparison in the same sanitized build. Findings are written
# to build/fuzz/artifacts/; the run fails when a target finds one.
#   FUZZ_SECONDS  time per reader target (default 75)
#   DECIMAL_FUZZ_SECONDS  time of decimal_fuzz (default 20)
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
build=$root/build/fuzz
seconds=${FUZZ_SECONDS:-75}
decimal_seconds=${DECIMAL_FUZZ_SECONDS:-20}
jobs=$(nproc 2>/dev/null || echo 4)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DXYW_BUILD_FUZZ=ON -DXYW_BUILD_CLI=OFF >/dev/null
cmake --build "$build" --target reader_fuzz split_fuzz decimal_fuzz sweep_test hostile_test \
  regression_test decimal_test \
  -j "$jobs"

mkdir -p "$build/artifacts" "$build/corpus/reader" "$build/corpus/split" "$build/corpus/decimal"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
for target in reader split; do
  echo "==== ${target}_fuzz for ${seconds}s"
  # The seeds stay read-only; new inputs go to the build tree.
  log=$build/${target}_fuzz.log
  if ! (cd "$build" && "$build/fuzz/${target}_fuzz" -dict="$root/fuzz/xyw.dict" \
    -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/${target}-" \
    "$build/corpus/$target" "$root/fuzz/corpus" >"$log" 2>&1); then
    status=1
    grep -E -A12 'host rule|filler of|ERROR|SUMMARY' "$log" || tail -n 40 "$log"
  fi
  grep -E 'DONE|stat::number_of_executed_units|Test unit written' "$log" || true
done

echo "==== decimal_fuzz for ${decimal_seconds}s"
log=$build/decimal_fuzz.log
if ! (cd "$build" && "$build/fuzz/decimal_fuzz" -max_total_time="$decimal_seconds" -max_len=1200 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/decimal-" "$build/corpus/decimal" \
  >"$log" 2>&1); then
  status=1
  grep -E -A4 '^decimal |ERROR|SUMMARY' "$log" || tail -n 40 "$log"
fi
grep -E 'DONE|stat::number_of_executed_units|Test unit written' "$log" || true

echo "==== sweep, hostile shapes, regressions and the decimal comparison under the sanitizers"
"$build/tests/sweep_test" --gtest_brief=1
"$build/tests/hostile_test" --gtest_brief=1
"$build/tests/regression_test" --gtest_brief=1
"$build/tests/decimal_test" --gtest_brief=1

if ls "$build/artifacts"/* >/dev/null 2>&1; then
  echo "findings in $build/artifacts:"
  ls -l "$build/artifacts"
  status=1
fi
exit $status
