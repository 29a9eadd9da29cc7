# The README's commands. `make run` plays, `make test` builds and runs every test.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
DEBUG_DIR := build/debug
RELEASE_DIR := build/release
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: run test deps bench release debug clean

deps:
	@scripts/install-deps

release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

# Tests build with clang so that the sanitizers and the fuzz targets share one build.
debug: deps
	@cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGX_SANITIZE=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(DEBUG_DIR) -j $(JOBS)

run: release
	$(RELEASE_DIR)/gx-tour $(ARGS)

test: debug
	cd $(DEBUG_DIR) && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	@cmake --build build/bench -j $(JOBS) --target bench
	build/bench/bench/run-benchmarks

clean:
	rm -rf build
