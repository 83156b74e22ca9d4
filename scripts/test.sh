#!/usr/bin/env bash
# Installs what is missing, checks the sources' layout (scripts/check-format.sh) and the house
# rules clang-format cannot see (scripts/check-style.py), builds everything
# with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/, warnings as errors, and runs
# every test headless: OpenGL tests on our own Xvfb, sound tests on OpenAL Soft's null device;
# then builds the fuzz targets with clang in build-fuzz/ and runs each for its fixed budget.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-format.sh
scripts/check-style.py
cmake -S . -B build-asan -DKR_SANITIZE=ON -DKR_WERROR=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan -j "$(nproc)"

# A display of our own, whatever the caller has.
display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "test: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >build-asan/xvfb.log 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done

# A locale with a decimal comma, compiled into the build folder (no root needed).
mkdir -p build-asan/locale
[ -d build-asan/locale/de_DE.UTF-8 ] || localedef -i de_DE -f UTF-8 build-asan/locale/de_DE.UTF-8 || true
export LOCPATH="$PWD/build-asan/locale"

export DISPLAY="$display"
export ALSOFT_DRIVERS=null
export KR_NO_EDITOR=1
# Mesa and the X libraries keep some allocations until exit; those are not our leaks.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

# The fuzz stage: a fixed number of inputs per target and a fixed seed, the same on any machine.
scripts/fuzz.sh
