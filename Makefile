# Tornelle's entry points: `make run` plays, `make test` tests, `make bench` measures,
# `make fuzz` fuzzes. Each installs missing Debian packages first (as root).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
HEADLESS := SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_VIDEO_EGL_DRIVER=none SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=$(CURDIR)/$(BUILD)/cache

.PHONY: all deps build run test bench fuzz clean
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

clean:
	rm -rf $(BUILD) build-asan build-fuzz
