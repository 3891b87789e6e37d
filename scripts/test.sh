#!/usr/bin/env bash
# Builds and runs every test: a normal build, AddressSanitizer + UndefinedBehaviorSanitizer,
# ThreadSanitizer, then the fuzz targets. Exits non-zero when anything fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

jobs=$(nproc)
# Paths below the checkout are hashed relative to it, so a fresh clone elsewhere reuses the compiler
# cache of earlier builds (ccache hashes the sources and headers themselves).
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
# A cache of its own: a header edited while a development build compiles can leave an object built
# from the new header under the old header's key in a shared cache, and a clean checkout then links
# that object (seen once: a stale window object that crashed every window test at start-up).
export CCACHE_DIR="${QLIX_TEST_CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/qlix-test-ccache}"
# shellcheck source=sanitizer-env.sh
. "$root/scripts/sanitizer-env.sh"

failed=()
summary=()

build_and_test() {
  local name=$1; shift
  local dir="$root/build/$name"
  echo "=== $name: configure and build"
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "=== $name: test"
  # Most tests wait on modules and timers far more than they compute (a two-minute window test uses
  # a few seconds of processor time), so three run per core.
  if (cd "$dir" && ctest --output-on-failure -j "$((jobs * 3))" --timeout 900); then
    summary+=("$name: passed")
  else
    summary+=("$name: FAILED")
    failed+=("$name")
  fi
}

build_and_test release -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "=== package: build the .deb and check it"
if "$root/scripts/package-check.sh" "$root/build/release"; then
  summary+=("package: passed")
else
  summary+=("package: FAILED")
  failed+=(package)
fi
build_and_test asan -DCMAKE_BUILD_TYPE=Debug -DQLIX_SANITIZE=address -DQLIX_BUILD_BENCH=OFF
build_and_test tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLIX_SANITIZE=thread -DQLIX_BUILD_BENCH=OFF

echo "=== fuzz: build with clang and run each target for 60 s, $jobs at a time"
fuzzdir="$root/build/fuzz"
cmake -S "$root" -B "$fuzzdir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQLIX_BUILD_FUZZ=ON -DQLIX_BUILD_APP=OFF -DQLIX_BUILD_BENCH=OFF -DQLIX_BUILD_TESTS=OFF >/dev/null
# Only the fuzz targets (and what they need) are built here.
mapfile -t fuzz_targets < <(cmake --build "$fuzzdir" --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\):.*/\1/p' | sort -u)
cmake --build "$fuzzdir" -j "$jobs" --target "${fuzz_targets[@]}"
run_fuzz_target() {
  if "$1" -max_total_time=60 -print_final_stats=0 >"$1.log" 2>&1; then
    echo "--- $(basename "$1"): passed"
    return 0
  fi
  echo "--- $(basename "$1"): FAILED"
  tail -n 40 "$1.log"
  return 1
}
export -f run_fuzz_target
fuzz_ok=1
find "$fuzzdir/fuzz" -mindepth 2 -maxdepth 2 -type f -name 'fuzz_*' -executable -print0 | sort -z |
  xargs -0 -r -n 1 -P "$jobs" bash -c 'run_fuzz_target "$0"' || fuzz_ok=0
if [ $fuzz_ok -eq 1 ]; then summary+=("fuzz: passed"); else summary+=("fuzz: FAILED"); failed+=(fuzz); fi

printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "Failed: ${failed[*]}"
  exit 1
fi
