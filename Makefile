# Convenience targets; CMake with Ninja does the real work.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test asan bench fuzz format format-check package package-check clean

all: build

deps:
	bash scripts/deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Builds and starts Varnel with the simulated boards.
run: build
	$(BUILD)/varnel

# Builds and runs every test headless.
test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The core tests under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=ON -DVARNEL_GUI=OFF -DVARNEL_BENCH=OFF
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Builds the fuzz targets with clang and runs each for FUZZ_SECONDS.
FUZZ_SECONDS ?= 30
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -G Ninja -DVARNEL_FUZZ=ON -DVARNEL_GUI=OFF -DVARNEL_BENCH=OFF
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target varnel_fuzz_targets
	for t in $(BUILD)-fuzz/fuzz/fuzz_*; do \
	  mkdir -p $(BUILD)-fuzz/corpus/$$(basename $$t) && \
	  $$t -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -print_final_stats=1 $(BUILD)-fuzz/corpus/$$(basename $$t) fuzz/seeds/$$(basename $$t) || exit 1; \
	done

# Formats every tracked C++ file in the house style (.clang-format), or only
# checks that they are (CI).
CXX_FILES = $(shell git ls-files '*.cpp' '*.h')
format:
	clang-format -i $(CXX_FILES)
format-check: deps
	clang-format --dry-run -Werror $(CXX_FILES)

# The Debian package (build/varnel_*.deb), and the check that it installs into
# a throwaway root and runs from there.
package: build
	cmake --build $(BUILD) --target package
package-check: package
	bash scripts/check-package.sh $(BUILD)

bench: build
	for b in $(BUILD)/bench/bench_*; do $$b; done

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz
