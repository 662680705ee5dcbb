# Tornelle's entry points: `make run` plays, `make test` tests, `make bench` measures,
# `make fuzz` fuzzes. Each installs missing Debian packages first (as root).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
HEADLESS := SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_VIDEO_EGL_DRIVER=none SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=$(CURDIR)/$(BUILD)/cache

.PHONY: all deps build run test bench fuzz screenshots clean
all: build

deps:
	./tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

# The game runs with the repository root as its working directory, where file/ is.
run: build
	./$(BUILD)/tornelle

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
