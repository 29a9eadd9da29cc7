# The README's commands. `make run` plays, `make test` builds and runs every test.
# JOBS caps the parallel compile and test jobs (default: every core).
SHELL := /bin/bash
JOBS ?= $(shell nproc)
DEBUG_DIR := build/debug
RELEASE_DIR := build/release
export CCACHE_BASEDIR := $(CURDIR)
# Debug builds carry the build folder in their debug information; without this
# every checkout would hash it and reuse nothing compiled in another.
export CCACHE_NOHASHDIR := 1

.PHONY: run test deps bench kill-trials release debug clean

# Checked once, and again only when the list of packages changes; `make deps`
# checks every time.
DEPS_CHECKED := build/.deps-checked

deps:
	@scripts/install-deps
	@mkdir -p build && touch $(DEPS_CHECKED)

$(DEPS_CHECKED): scripts/install-deps
	@scripts/install-deps
	@mkdir -p build && touch $@

# Configured only when the build folder has none: once it has, the build
# itself configures again when a CMakeLists.txt changes.
release: $(DEPS_CHECKED) $(RELEASE_DIR)/build.ninja
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

$(RELEASE_DIR)/build.ninja:
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null

# Tests build with clang so that the sanitizers and the fuzz targets share one build.
debug: $(DEPS_CHECKED)
	@cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGX_SANITIZE=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(DEBUG_DIR) -j $(JOBS)

run: release
	$(RELEASE_DIR)/brimvale $(ARGS)

# The full-length network match takes minutes and is run by hand
# (`ctest -L full-length` in the build folder).
test: debug
	cd $(DEBUG_DIR) && ctest --output-on-failure -j $(JOBS) -LE full-length

bench: $(DEPS_CHECKED)
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	@cmake --build build/bench -j $(JOBS) --target bench
	build/bench/bench/run-benchmarks

# The save killed at random moments of real writes, a few hundred times
# (bench/kill-trials/run): too long for CI, run like the benchmarks.
kill-trials: $(DEPS_CHECKED)
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	@cmake --build build/bench -j $(JOBS) --target save-kill-writer
	bench/kill-trials/run build/bench/bench/save-kill-writer $(or $(TRIALS),300)

clean:
	rm -rf build
