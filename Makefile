# Shortcuts over CMake. `make test` is what CI runs.
BUILD_DIR ?= build
FUZZ_DIR  ?= build-fuzz
BENCH_DIR ?= build-bench
JOBS      ?= $(shell nproc)
CXX_COMPILER ?= clang++-19
FUZZ_RUNS ?= 1000000

.PHONY: all bootstrap configure build test bench fuzz fuzz-run run clean format

all: build

bootstrap:
	bash scripts/bootstrap

configure: bootstrap
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=$(CXX_COMPILER)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: bootstrap
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=$(CXX_COMPILER) -DZOR_TESTS=OFF -DZOR_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@if [ -x $(BENCH_DIR)/Tests/ZorBenchmarks ]; then $(BENCH_DIR)/Tests/ZorBenchmarks; else echo "no benchmarks yet"; fi

# Builds every fuzz target; `make fuzz-run` then runs each for FUZZ_RUNS inputs.
fuzz: bootstrap
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(CXX_COMPILER) -DZOR_TESTS=OFF -DZOR_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz-run: fuzz
	@set -e; for f in $(FUZZ_DIR)/Tests/fuzz_*; do \
	  [ -x "$$f" ] || continue; echo "== $$f"; "$$f" -runs=$(FUZZ_RUNS) -max_len=4096 >/dev/null 2>"$$f.log" || { tail -40 "$$f.log"; exit 1; }; \
	done

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR) $(BENCH_DIR)

format:
	find Sources Tests -name '*.cpp' -o -name '*.h' | xargs clang-format -i
