# Tornelle's entry points: `make run` plays, `make test` tests, `make bench` measures,
# `make fuzz` fuzzes, `make install` installs (PREFIX, DESTDIR) and `make package` builds a
# Debian package. Each installs missing Debian packages first (as root).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
PREFIX ?= /usr/local
HEADLESS := SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_VIDEO_EGL_DRIVER=none SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=$(CURDIR)/$(BUILD)/cache

.PHONY: all deps configure build run test bench fuzz install package screenshots clean
all: build

deps:
	./tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# Only the game is built; it runs with the repository root as its working directory, where
# file/ is.
run: configure
	cmake --build $(BUILD) --target tornelle -j$(JOBS)
	./$(BUILD)/tornelle

# The program, its packed content, desktop entry, icons, metadata and manual page, under
# $(DESTDIR)$(PREFIX).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package in $(BUILD)/package/, its dependencies found by dpkg-shlibdeps.
package: build
	./tools/install-deps.sh --package
	cd $(BUILD) && cpack --config CPackConfig.cmake

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "# $$(basename $$b)"; $(HEADLESS) $$b || exit 1; done

# The libFuzzer programs, built with clang under ASan and UBSan, each run for FUZZ_SECONDS.
fuzz:
	./tools/install-deps.sh --ci
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTORNELLE_FUZZ=ON -DTORNELLE_TESTS=OFF -DTORNELLE_BENCH=OFF
	cmake --build $(FUZZ_BUILD) --target tornelle_fuzz -j$(JOBS)
	./tools/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-asan build-fuzz

# Remakes the README's screenshots from replays drawn on SDL's offscreen driver.
screenshots: build
	/usr/bin/python3 tools/make_screenshots.py
