# SPDX-License-Identifier: GPL-2.0-or-later
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DMORVANE_WERROR=ON
# The second and third builds of `make test`: every test with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets (clang, libFuzzer), each fuzzing for
# FUZZ_SECONDS.
SANITIZE_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# The ThreadSanitizer build: only the programs that the window's and the keyboard's tests
# run, and only those tests, where the program's thread and the window's meet.
THREAD_BUILD ?= build-tsan
THREAD_TARGETS = morvane morvane_tests morvane_sdl_tests morvane_close_window
THREAD_TESTS = ^(Key|PauseHold|Paced|Pacer|FrameHandover|LivePace|HeadlessKeyboard|Window|NoDisplay|DisplayCheck|Screenshot|SdlKeys|PictureLayout|ScaledPainter)
FUZZ_SECONDS ?= 60

.PHONY: all deps test-deps configure build run test test-sanitize test-thread test-fuzz bench \
  clean

all: build

deps:
	@sh tools/install-deps.sh

test-deps:
	@sh tools/install-deps.sh --test

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: $(BUILD)/CMakeCache.txt

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/morvane $(ARGS)

test: test-deps build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-sanitize test-thread test-fuzz

test-sanitize: test-deps
	cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DMORVANE_SANITIZE=ON -DMORVANE_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

test-thread: test-deps
	cmake -S . -B $(THREAD_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DMORVANE_TSAN=ON -DMORVANE_BENCH=OFF
	cmake --build $(THREAD_BUILD) -j $(JOBS) --target $(THREAD_TARGETS)
	ctest --test-dir $(THREAD_BUILD) --output-on-failure -j $(JOBS) -R '$(THREAD_TESTS)'

test-fuzz: test-deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DMORVANE_WERROR=ON -DMORVANE_FUZZ=ON -DMORVANE_FUZZ_SECONDS=$(FUZZ_SECONDS) \
	  -DMORVANE_TESTS=OFF -DMORVANE_WINDOW=OFF -DMORVANE_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/morvane_bench

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(THREAD_BUILD) $(FUZZ_BUILD)
