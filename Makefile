# Shortcuts over CMake. `make test` is what CI runs.
BUILD_DIR ?= build
FUZZ_DIR  ?= build-fuzz
BENCH_DIR ?= build-bench
TSAN_DIR  ?= build-tsan
JOBS      ?= $(shell nproc)
CXX_COMPILER ?= clang++-19
FUZZ_RUNS ?= 1000000

.PHONY: all bootstrap configure build test tsan bench fuzz fuzz-run run snapshots install clean format translations

all: build

bootstrap:
	bash scripts/bootstrap

configure: bootstrap
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=$(CXX_COMPILER)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

# Builds and starts the application; without a display it runs offscreen (a smoke run: Ctrl-C ends it).
run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	  echo "No display: running offscreen"; export QT_QPA_PLATFORM=offscreen; fi; \
	exec $(BUILD_DIR)/Sources/Zorvane

# Writes every screen, sample sheet, theme and tray icon as PNG files into build/snapshots/.
snapshots: build
	rm -rf $(BUILD_DIR)/snapshots
	ZV_SNAPSHOT_DIR=$(BUILD_DIR)/snapshots QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/Sources/Zorvane

# The concurrency kit's tests (and its stress rounds) under ThreadSanitizer, in a build of their own
# that holds ZorCore and those tests only. Any report fails the run.
TSAN_SYMBOLIZER := $(firstword $(shell command -v llvm-symbolizer-19 llvm-symbolizer 2>/dev/null))
tsan: bootstrap
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=$(CXX_COMPILER) -DZOR_TSAN=ON
	cmake --build $(TSAN_DIR) -j $(JOBS) --target ZorKitTests
	TSAN_OPTIONS="suppressions=$(CURDIR)/Tests/Support/tsan.supp second_deadlock_stack=1 exitcode=66 $(if $(TSAN_SYMBOLIZER),external_symbolizer_path=$(TSAN_SYMBOLIZER))" \
	  QT_QPA_PLATFORM=offscreen $(TSAN_DIR)/Tests/ZorKitTests

bench: bootstrap
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=$(CXX_COMPILER) -DZOR_TESTS=OFF -DZOR_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@# The engine's benchmark plays through a private sound session (Tests/Services/README.md).
	@session=/tmp/zorvane-sound-bench-$$$$; \
	bash Tests/Services/start-sound-session $$session || exit 1; \
	ZOR_SOUND_SESSION=$$session $(BENCH_DIR)/Tests/ZorBenchmarks; status=$$?; \
	bash Tests/Services/stop-sound-session $$session; [ $$status -eq 0 ] || exit $$status
	@# The running application: first paint, memory and idle wake-ups (Tests/Benchmarks/app-bench).
	bash Tests/Benchmarks/app-bench $(BENCH_DIR)/Tests/ZorvaneProbe

# Builds every fuzz target; `make fuzz-run` then runs each for FUZZ_RUNS inputs.
fuzz: bootstrap
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(CXX_COMPILER) -DZOR_TESTS=OFF -DZOR_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz-run: fuzz
	@set -e; for f in $(FUZZ_DIR)/Tests/fuzz_*; do \
	  [ -x "$$f" ] || continue; echo "== $$f"; "$$f" -runs=$(FUZZ_RUNS) -max_len=4096 >/dev/null 2>"$$f.log" || { tail -40 "$$f.log"; exit 1; }; \
	done

# Refreshes Resources/Translations/*.ts from Sources/: new texts arrive unfinished for translating.
translations: configure
	cmake --build $(BUILD_DIR) --target translations

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR) $(BENCH_DIR) $(TSAN_DIR)

format:
	find Sources Tests -name '*.cpp' -o -name '*.h' | xargs clang-format -i
