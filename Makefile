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
THREAD_TARGETS = morvane morvane_tests morvane_window_tests morvane_close_window \
  morvane_foreign_window
THREAD_TESTS = ^(DoodlingLoop|Key|PauseHold|Paced|Pacer|FrameHandover|LivePace|HeadlessKeyboard|Window|NoDisplay|DisplayCheck|Screenshot|SdlKeys|PictureLayout|ScaledPainter|GifRecorder|Recording)
FUZZ_SECONDS ?= 30
# The sanitizers' builds are optimised at -O1 with line tables only (enough for their
# reports), which takes half the compile time of -O2 -g; the fuzz targets keep -O2, for
# the inputs they try in their time.
SANITIZER_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
FUZZ_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
# `make install` puts the program under PREFIX (inside DESTDIR when that is set);
# `make package` builds the Debian package in PACKAGE_BUILD.
PREFIX ?= /usr/local
PACKAGE_BUILD ?= build-package
# The page: the same program compiled with Emscripten into $(WEB_BUILD)/site/ (and the
# single file $(WEB_BUILD)/morvane.html), with the icons the native build draws; served on
# 127.0.0.1, port WEB_PORT or the next free one (0 takes any free one). Debian's em++ finds
# its JavaScript optimiser's parser (node-acorn) only through NODE_PATH.
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: all deps test-deps configure build run check tidy test test-sanitize test-thread \
  test-fuzz bench clean
.PHONY: install package test-install
.PHONY: web-deps web serve-web test-web bench-web

all: build

deps:
	@sh tools/install-deps.sh

test-deps:
	@sh tools/install-deps.sh --test

# The generated Makefile, not the cache, marks a finished configure: a configure that
# failed leaves a cache behind.
$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: $(BUILD)/Makefile

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/morvane $(ARGS)

# The build and its normal test suite alone: the quick check while working. Configured
# again after the test packages are in, so that a build made by `make run` before them
# gains the tests that need them.
check: test-deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# clang-tidy (.clang-tidy) on the project's own sources as $(BUILD) compiles them, JOBS
# files at a time; any finding fails.
tidy: test-deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	sh tools/tidy.sh $(BUILD) $(JOBS)

# Everything: the normal suite, clang-tidy, the installation, the page, and the sanitizer,
# thread and fuzz builds.
test: check
	@$(MAKE) --no-print-directory tidy
	@$(MAKE) --no-print-directory test-install
	@$(MAKE) --no-print-directory test-web
	@$(MAKE) --no-print-directory test-sanitize test-thread test-fuzz

test-sanitize: test-deps
	cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) $(SANITIZER_FLAGS) \
	  -DMORVANE_SANITIZE=ON -DMORVANE_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

test-thread: test-deps
	cmake -S . -B $(THREAD_BUILD) $(CMAKE_FLAGS) $(SANITIZER_FLAGS) \
	  -DMORVANE_TSAN=ON -DMORVANE_BENCH=OFF
	cmake --build $(THREAD_BUILD) -j $(JOBS) --target $(THREAD_TARGETS)
	ctest --test-dir $(THREAD_BUILD) --output-on-failure -j $(JOBS) -R '$(THREAD_TESTS)'

test-fuzz: test-deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(FUZZ_FLAGS) \
	  -DMORVANE_WERROR=ON -DMORVANE_FUZZ=ON -DMORVANE_FUZZ_SECONDS=$(FUZZ_SECONDS) \
	  -DMORVANE_TESTS=OFF -DMORVANE_WINDOW=OFF -DMORVANE_TERMINAL=OFF -DMORVANE_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j $(JOBS)

install: deps configure
	@case "$(PREFIX)" in /*) ;; *) echo "make install: PREFIX must be an absolute path, not '$(PREFIX)'" >&2; exit 2 ;; esac
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

# A release build for /usr with Debian's hardening flags and its games folder, without the
# tests (and their framework, which cannot be found there); CPack splits the debug symbols
# off into the -dbgsym package. The packages' times are those of the last commit (of the
# newest changelog entry outside a git checkout; SOURCE_DATE_EPOCH when it is set), so that
# a commit gives the same packages, byte for byte, whenever they are built.
PACKAGE_TIME = $${SOURCE_DATE_EPOCH:-$$(git -C $(CURDIR) log -1 --format=%ct 2>/dev/null || \
  dpkg-parsechangelog -l $(CURDIR)/data/changelog -S Timestamp)}
package:
	@sh tools/install-deps.sh --package
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DMORVANE_WERROR=ON \
	  -DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
	  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && SOURCE_DATE_EPOCH=$(PACKAGE_TIME) cpack -G DEB

# Installs into temporary folders and checks what was installed, then builds the packages
# and checks them (with lintian, which is slow, once), then tries them in a clean system
# with piuparts (its system kept as a tarball in $(PACKAGE_BUILD)/piuparts/).
test-install: test-deps build
	MAKE="$(MAKE)" JOBS=$(JOBS) bash tests/install/check_install.sh $(BUILD)
	MAKE="$(MAKE)" JOBS=$(JOBS) bash tests/install/check_package.sh $(PACKAGE_BUILD)
	MAKE="$(MAKE)" JOBS=$(JOBS) bash tests/install/check_piuparts.sh $(PACKAGE_BUILD)

# The README's pictures in docs/, made again by the program (a test checks that they are
# still what it makes).
.PHONY: readme-pictures
readme-pictures: build
	cmake --build $(BUILD) --target readme-pictures

bench: build
	./$(BUILD)/bench/morvane_bench $(BENCH_ARGS)

.PHONY: bench-window
bench-window: build
	sh bench/window_against_headless.sh ./$(BUILD)/morvane

web-deps:
	@sh tools/install-deps.sh --web

# The page's icons are drawn by the native build (make_icons, with libpng).
web: web-deps build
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
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(THREAD_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD) $(WEB_BUILD)
