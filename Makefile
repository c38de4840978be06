# SPDX-License-Identifier: GPL-2.0-or-later
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DMORVANE_WERROR=ON
# The second and third builds of `make test`: every test with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets (clang, libFuzzer), each fuzzing for
# FUZZ_SECONDS.
SANITIZE_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# The page: the same program compiled with Emscripten into $(WEB_BUILD)/site/, and
# served on 127.0.0.1, port WEB_PORT (0 takes a free one). Debian's em++ finds its JavaScript
# optimiser's parser (node-acorn) only through NODE_PATH.
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: all deps test-deps configure build run test test-sanitize test-fuzz bench clean \
  web-deps web serve-web test-web bench-web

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
	@$(MAKE) --no-print-directory test-web test-sanitize test-fuzz

test-sanitize: test-deps
	cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DMORVANE_SANITIZE=ON -DMORVANE_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

test-fuzz: test-deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DMORVANE_WERROR=ON -DMORVANE_FUZZ=ON -DMORVANE_FUZZ_SECONDS=$(FUZZ_SECONDS) \
	  -DMORVANE_TESTS=OFF -DMORVANE_WINDOW=OFF -DMORVANE_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/morvane_bench

web-deps:
	@sh tools/install-deps.sh --web

web: web-deps
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DMORVANE_WERROR=ON \
	  -DCMAKE_CROSSCOMPILING_EMULATOR="$$(command -v node)" \
	  -DMORVANE_NATIVE_BINARY=$(abspath $(BUILD))/morvane
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web: web
	node tools/serve_web.mjs $(WEB_BUILD)/site $(WEB_PORT)

# The page in the system's Chromium, its pictures compared with the native headless host's.
test-web: test-deps build web
	ctest --test-dir $(WEB_BUILD) --output-on-failure

# Passes per second of the doodling loop in Chromium and natively, side by side; the
# page's size, its time to the first title frame and its frame intervals.
bench-web: test-deps build web
	ctest --test-dir $(WEB_BUILD) -R browser_driver --output-on-failure >/dev/null
	node bench/web_speed.mjs $(abspath $(BUILD))/morvane $(WEB_BUILD)
	node bench/web_page.mjs $(WEB_BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
