#!/usr/bin/env bash
# Set up a Debian 12 machine for the suite and either start Quendral or run every test.
#   scripts/setup.sh run [project]   install packages, build every program (Quendral, Seldrun,
#                                    Gorvath, Wispel, Tobrel, Morvask) with its data folders, start
#                                    Quendral from build/bin with the project (the shipped demo when
#                                    none is given)
#   scripts/setup.sh test   install packages, build normally and under ASan+UBSan, run all tests,
#                           then print the benchmarks' figures (quendral_bench and the tests labelled
#                           "benchmark", normal build)
# Safe to run again: packages already present are not reinstalled, builds are incremental.
set -euo pipefail

mode="${1:-}"
if [[ "$mode" != "run" && "$mode" != "test" ]]; then
  echo "usage: $0 run|test" >&2
  exit 2
fi

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev libgl-dev fonts-dejavu-core adwaita-icon-theme
  libtinyxml2-dev libboost-system-dev libboost-thread-dev libpoco-dev
  libsimpleini-dev libzip-dev libgtest-dev libgmock-dev fonts-wqy-zenhei
  adb python3-pyftpdlib qt6-svg-dev qt6-translations-l10n desktop-file-utils mold clang-format
  fuse bindfs fusefat
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

jobs="$(nproc 2>/dev/null || echo 2)"

# The compiler cache keys on paths relative to the checkout and not on the working folder, so a
# second clone of the project on the same machine builds from the cache.
export CCACHE_BASEDIR="$top"
export CCACHE_NOHASHDIR=1
# Room for the normal, sanitizer and fuzz builds' objects together, so that none pushes out another.
export CCACHE_MAXSIZE=20G

configure() { # <dir> [cmake options...]
  local dir="$1"; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

configure_and_build() { # <dir> [cmake options...]
  local dir="$1"; shift
  configure "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
}

if [[ "$mode" == "run" ]]; then
  # Every program and the data folders they need (target "programs"), so that Quendral's
  # Seldrun and Gorvath buttons and Transfer Program find theirs; the tests are built by `test`.
  configure build
  cmake --build build -j "$jobs" --target programs
  if [[ -x build/bin/Quendral ]]; then
    if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
      echo "Quendral is built, but it needs a graphical session (X11 or Wayland): neither DISPLAY nor" >&2
      echo "WAYLAND_DISPLAY is set. README.md says how to start it without a desktop." >&2
      exit 1
    fi
    # Without a project of the user's own, the shipped demo opens.
    if (($# < 2)) && [[ -f build/bin/Projects/Demo.QVZ ]]; then
      exec build/bin/Quendral "$top/build/bin/Projects/Demo.QVZ"
    fi
    exec build/bin/Quendral "${@:2}"
  fi
  echo "Everything is built, but no program is ready yet: Quendral does not exist in this build."
  exit 0
fi

status=0
echo "=== Layer check ==="
scripts/check_layers.sh || status=1
# Every C++ file keeps the layout of .clang-format.
echo "=== Format check ==="
if ! find platform workbench pages monitor ircodes data tests fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror; then
  echo "Some files differ from .clang-format: run clang-format -i on them." >&2
  status=1
fi

# Each stage's time is printed when it ends and again in a summary at the end.
minutes() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
stage_start=$SECONDS
stage_times=()
stage_done() { # <name>
  local took=$((SECONDS - stage_start))
  stage_times+=("$1: $(minutes "$took")")
  echo "=== Time of $1: $(minutes "$took") ==="
  stage_start=$SECONDS
}
run_started=$SECONDS

configure_and_build build
stage_done "normal build"
configure_and_build build-asan -DSUITE_SANITIZE=ON
stage_done "sanitizer build"

# A test that hangs fails after two minutes instead of holding the run (the longest takes under a
# minute, under the sanitizers). A test runs once: a test that fails fails the run, also when it
# would pass on a second try.
echo "=== Tests: normal build ==="
ctest --test-dir build --output-on-failure -j "$jobs" -LE benchmark --timeout 120 || status=1
stage_done "normal tests"
echo "=== Tests: AddressSanitizer + UndefinedBehaviorSanitizer build ==="
ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE benchmark --timeout 120 || status=1
stage_done "sanitizer tests"

# Quendral at scale: figures only (normal build), printed for the log.
if [[ -x build/bin/quendral_bench ]]; then
  echo "=== Benchmark: normal build ==="
  build/bin/quendral_bench || status=1
fi
# Programs labelled "benchmark" print their figures (ratios against a reference measured in
# the same run); one at a time, so they do not share the machine with each other.
echo "=== Benchmarks labelled benchmark: normal build ==="
ctest --test-dir build -L benchmark --verbose -j 1 || status=1
stage_done "benchmarks"

# Fuzz smoke run: every reader's libFuzzer target, built with clang, runs a fixed number of
# inputs starting from its seeds and the inputs kept from earlier faults. New inputs go to a
# scratch corpus in build-fuzz/, never into the source tree.
fuzz_packages=(clang libclang-rt-14-dev)
fuzz_missing=()
for p in "${fuzz_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    fuzz_missing+=("$p")
  fi
done
if ((${#fuzz_missing[@]})); then
  echo "Installing: ${fuzz_missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${fuzz_missing[@]}"
fi
echo "=== Fuzz smoke run ==="
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_FUZZ=ON
cmake --build build-fuzz -j "$jobs" --target fuzz_targets
stage_done "fuzz build"
# Runs per target: a few seconds each; the XML document, the fastest, gets enough to reach
# faults deep in its attribute handling.
declare -A fuzz_runs=([XmlDocument]=20000 [IniFile]=1000 [ProjectOpen]=300 [SymbolDefinition]=600
                      [LibraryTree]=600 [IRImport]=300 [HandOverRecord]=20000 [WispelProject]=1000
                      [TobrelProject]=600 [TobrelIni]=1500 [WispelIni]=1000 [PanelReply]=20000
                      [AdbDevices]=20000 [IRDevice]=5000 [LearnerChunk]=20000 [SeldrunText]=2000
                      [SeldrunRecord]=20000 [SeldrunIni]=300)
for target in XmlDocument IniFile ProjectOpen SymbolDefinition LibraryTree IRImport HandOverRecord WispelProject \
              TobrelProject TobrelIni WispelIni PanelReply AdbDevices IRDevice LearnerChunk SeldrunText \
              SeldrunRecord SeldrunIni; do
  rm -rf "build-fuzz/corpus/$target"
  mkdir -p "build-fuzz/corpus/$target"
  seeds=("fuzz/corpus/$target")
  if [[ -d "fuzz/regressions/$target" ]]; then seeds+=("fuzz/regressions/$target"); fi
  echo "--- Fuzz$target"
  if ! (cd build-fuzz && "bin/Fuzz$target" "-runs=${fuzz_runs[$target]}" -max_len=65536 -print_final_stats=1 \
          "corpus/$target" "${seeds[@]/#/$top/}" 2>&1 | tail -n 12); then
    status=1
  fi
done
stage_done "fuzz smoke run"
echo "=== Times ==="
printf '  %s\n' "${stage_times[@]}"
echo "  in all: $(minutes $((SECONDS - run_started)))"
exit $status
