# Tessaly: `make run` builds and starts the app, `make test` builds and runs every test.
# `make install PREFIX=DIR` installs it. All first install any missing Debian packages (scripts/install-deps.sh).

RUN_DIR  := build/release
TEST_DIR := build/test
FUZZ_DIR := build/fuzz
BENCH_DIR := build/release
CMAKE_GEN := -G Ninja
# ccache, when installed, makes rebuilds of a fresh checkout or another build folder quick.
ifneq ($(shell command -v ccache 2>/dev/null),)
CMAKE_GEN += -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
endif
JOBS ?= $(shell nproc)

PREFIX ?= /usr/local
# A PREFIX written as ~/... reaches make unexpanded under shells that expand ~ only at a word's
# start (dash): it is expanded here, never made into a folder named "~".
override PREFIX := $(patsubst ~%,$(HOME)%,$(PREFIX))

.PHONY: all deps build run install test bench fuzz clean

all: build

deps:
	@scripts/install-deps.sh

# The app alone: no tests, benchmarks or developer tools. The build folder is configured once;
# afterwards ninja configures again by itself when a CMake file changes.
build: deps
	@test -f $(RUN_DIR)/build.ninja || cmake -S . -B $(RUN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTESSALY_BUILD_TESTS=OFF -DTESSALY_BUILD_BENCH=OFF
	cmake --build $(RUN_DIR) -j $(JOBS) --target tessaly

run: build
	./$(RUN_DIR)/tessaly $(ARGS)

# `make install PREFIX=DIR`: the program (stripped), its resources, the desktop entry, icon and
# metadata.
install: build
	cmake --install $(RUN_DIR) --prefix "$(PREFIX)" --strip

test: deps
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTESSALY_SANITIZE=ON -DTESSALY_BUILD_BENCH=OFF
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_BUILD_TESTS=OFF -DTESSALY_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(RUN_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

# libFuzzer targets, built with clang. FUZZ_SECONDS bounds each run. The plan targets start from
# their own seeds and the plan fixtures of the tests; the drawing one gives each input 30 s and
# 2 GB, so that a stall or an unbounded allocation is a finding too.
FUZZ_SECONDS ?= 60
# Libraries that keep allocations until the process ends are not findings.
FUZZ_ENV := LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp
fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang: apt-get install clang libclang-rt-14-dev" >&2; exit 1; }
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTESSALY_BUILD_FUZZ=ON -DTESSALY_BUILD_TESTS=OFF -DTESSALY_BUILD_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_plist_reader fuzz_plan_roundtrip fuzz_plan_draw
	mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/corpus-plan $(FUZZ_DIR)/corpus-draw
	cp -n fuzz/corpus/plist_reader/* $(FUZZ_DIR)/corpus/
	cp -n fuzz/corpus/plan_roundtrip/* tests/fixtures/plans/* $(FUZZ_DIR)/corpus-plan/
	cp -n fuzz/corpus/plan_draw/* tests/fixtures/plans/* $(FUZZ_DIR)/corpus-draw/
	$(FUZZ_ENV) ./$(FUZZ_DIR)/fuzz/fuzz_plist_reader -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	  -artifact_prefix=$(FUZZ_DIR)/ $(FUZZ_DIR)/corpus
	$(FUZZ_ENV) ./$(FUZZ_DIR)/fuzz/fuzz_plan_roundtrip -max_total_time=$(FUZZ_SECONDS) -max_len=262144 -rss_limit_mb=4096 \
	  -artifact_prefix=$(FUZZ_DIR)/plan- $(FUZZ_DIR)/corpus-plan
	$(FUZZ_ENV) ./$(FUZZ_DIR)/fuzz/fuzz_plan_draw -max_total_time=$(FUZZ_SECONDS) -max_len=262144 -timeout=30 -rss_limit_mb=2048 \
	  -artifact_prefix=$(FUZZ_DIR)/draw- $(FUZZ_DIR)/corpus-draw

clean:
	rm -rf build
