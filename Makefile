# Tornelle's entry points: `make run` plays, `make test` tests, `make bench` measures,
# `make fuzz` fuzzes, `make mutate` runs mutation testing, `make scoreboard` builds the score
# board (`make scoreboard-bench` measures it, `make scoreboard-package` packages it), `make install`
# installs (PREFIX, DESTDIR), `make uninstall` removes what it installed and `make package` builds a Debian
# package; `make windows` cross-builds the Windows version, `make windows-test` tests it under
# Wine and `make windows-package` makes its zip and installer; `make web` builds the browser version,
# `make serve-web` serves it, `make web-test` tests it and `make web-bench` measures it. Each
# installs missing Debian packages first (as root).
BUILD ?= build
RELEASE_BUILD ?= build-release
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
MUTATE_ARGS ?=
MUTATE_BUILD ?= build-mutate
PREFIX ?= /usr/local
WEB_BUILD ?= build-web
WEB_TOOLS ?= build-web-tools
WEB_PORT ?= 8000
WINDOWS_BUILD ?= build-windows
# Debian's Emscripten runs acorn from Debian's node-acorn, which a non-Debian node does not look
# for; its frozen library cache must stay where it is.
WEB_ENV := env -u EM_CACHE NODE_PATH=/usr/share/nodejs
# The benchmarks choose SDL's headless drivers themselves (kit/headless.h); their font cache
# stays in the build folder.
HEADLESS := XDG_CACHE_HOME=$(CURDIR)/$(BUILD)/cache

.PHONY: all deps configure build run scoreboard scoreboard-bench scoreboard-package test lint format bench fuzz mutate release install uninstall package screenshots clean web serve-web web-test web-bench windows windows-test windows-package
all: build

deps:
	./tools/install-deps.sh

# The development build uses Ninja and lld where they are installed (tools/install-deps.sh installs
# both): a change relinks in a fraction of the time. A build folder keeps the generator it was made
# with; the release build (install, package) keeps CMake's defaults.
FAST_BUILD = $(shell if [ -f $(BUILD)/CMakeCache.txt ]; then \
  grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$$' $(BUILD)/CMakeCache.txt && echo ninja; \
  elif command -v ninja >/dev/null 2>&1; then echo ninja; fi)
FAST_LINK = $(shell command -v ld.lld >/dev/null 2>&1 && echo -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)

configure: deps
	cmake -S . -B $(BUILD) $(if $(FAST_BUILD),-G Ninja) $(FAST_LINK) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# Only the game is built; it runs with the repository root as its working directory, where
# file/ is.
run: configure
	cmake --build $(BUILD) --target tornelle -j$(JOBS)
	./$(BUILD)/tornelle

# The shared score board, tornelle-scoreboard (docs/scoreboard.md; "board" is the game's ring).
scoreboard: configure
	cmake --build $(BUILD) --target tornelle-scoreboard -j$(JOBS)

# Its figures ("name: value unit" lines): against SQLite, then against a private PostgreSQL
# cluster (tools/postgres_cluster.sh) with one and two servers when PostgreSQL's server is
# installed (tools/install-deps.sh --ci installs it).
scoreboard-bench: configure
	cmake --build $(BUILD) --target scoreboard_bench -j$(JOBS)
	@if ls -d /usr/lib/postgresql/*/bin >/dev/null 2>&1; then \
	  dir=$$(mktemp -d /tmp/tornelle-pg.XXXXXX); chmod 755 $$dir; \
	  url=$$(./tools/postgres_cluster.sh start $$dir) && \
	  ./$(BUILD)/scoreboard/scoreboard_bench --database $$url; status=$$?; \
	  ./tools/postgres_cluster.sh stop $$dir; rm -rf $$dir; exit $$status; \
	else ./$(BUILD)/scoreboard/scoreboard_bench; fi

# The score board's Debian package (tools/make_scoreboard_deb.sh), built in the release build
# beside the game's package, which it depends on for the content.
scoreboard-package: release
	./tools/install-deps.sh --no-tests --package
	cmake --build $(RELEASE_BUILD) --target tornelle-scoreboard -j$(JOBS)
	./tools/make_scoreboard_deb.sh $(RELEASE_BUILD) $(RELEASE_BUILD)/package

# The release build that install and package use, in its own folder without the tests and
# benchmarks (so without GoogleTest or Google Benchmark): only the program and the files installed
# beside it are built (and CPack, which installs too, is kept from building everything else).
release:
	./tools/install-deps.sh --no-tests
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DTORNELLE_TESTS=OFF -DTORNELLE_BENCH=OFF \
	  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON $(CMAKE_FLAGS)
	cmake --build $(RELEASE_BUILD) --target tornelle tornelle_install_files -j$(JOBS)

# The program, its packed content, desktop entry, icons, metadata and manual page, under
# $(DESTDIR)$(PREFIX).
install: release
	cmake --install $(RELEASE_BUILD) --prefix $(PREFIX)

# Removes what the last install from $(RELEASE_BUILD) put under $(DESTDIR)$(PREFIX) (CMake's
# install_manifest.txt there), and the game's own folders once empty.
uninstall:
	cmake -DMANIFEST=$(RELEASE_BUILD)/install_manifest.txt -DPREFIX=$(PREFIX) -P packaging/uninstall.cmake

# A Debian package in $(RELEASE_BUILD)/package/, its dependencies found by dpkg-shlibdeps.
package: release
	./tools/install-deps.sh --no-tests --package
	cd $(RELEASE_BUILD) && cpack --config CPackConfig.cmake

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The gates CI runs: layout, clang-tidy, shellcheck and pyflakes (tools/lint.sh), on the sources
# the build folder compiles. make format lays the C++ out as .clang-format says.
lint: configure
	./tools/install-deps.sh --lint
	cmake -S . -B $(BUILD) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	./tools/lint.sh $(BUILD)

format:
	./tools/install-deps.sh --lint
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "# $$(basename $$b)"; $(HEADLESS) $$b || exit 1; done

# The libFuzzer programs, built with clang under ASan and UBSan, each run for FUZZ_SECONDS.
fuzz:
	./tools/install-deps.sh --ci
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTORNELLE_FUZZ=ON -DTORNELLE_TESTS=OFF -DTORNELLE_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) --target tornelle_fuzz -j$(JOBS)
	./tools/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Mutation testing of the rule folders (tools/mutate/): each mutant is built and tested in turn and
# the survivors are printed. It rebuilds once per mutant, so neither make test nor CI runs it; its
# own folder, built with Ninja and lld, keeps mutants out of $(BUILD) and rebuilds in about 2 s.
# The standard library checks its bounds there, so a mutant that indexes past a table fails
# instead of reading whatever lies beyond it.
# MUTATE_ARGS passes files and options, e.g. MUTATE_ARGS='board/stop_rule.cpp --max 50'.
mutate:
	./tools/install-deps.sh --mutate
	cmake -S . -B $(MUTATE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
	  -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS $(CMAKE_FLAGS)
	/usr/bin/python3 tools/mutate/mutate.py --build-dir $(MUTATE_BUILD) $(MUTATE_ARGS)

clean:
	rm -rf $(BUILD) $(RELEASE_BUILD) build-asan build-fuzz $(MUTATE_BUILD) $(WEB_BUILD) $(WEB_TOOLS) $(WINDOWS_BUILD)

# The browser version in $(WEB_BUILD)/: the libraries built for WebAssembly once and cached
# (tools/web/build-deps.sh, 10 to 12 minutes on two cores the first time), the desktop build's
# tornelle-pack for the content and tornelle-replay for the page's title picture, then the game,
# its page and tornelle-replay.js through emcmake.
web: configure
	./tools/install-deps.sh --web
	cmake --build $(BUILD) --target tornelle-pack tornelle-replay -j$(JOBS)
	prefix=$$(./tools/web/build-deps.sh --print-prefix) && \
	  $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	    -DTORNELLE_WEB=ON -DTORNELLE_WEB_PREFIX=$$prefix -DTORNELLE_PACK=$(CURDIR)/$(BUILD)/tornelle-pack \
	    -DTORNELLE_REPLAY=$(CURDIR)/$(BUILD)/tornelle-replay $(CMAKE_FLAGS)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)

serve-web: web
	node tools/web/serve.js $(WEB_BUILD) $(WEB_PORT)

# The npm packages the page's tests drive chromium with, pinned by tools/web/package-lock.json.
$(WEB_TOOLS)/node_modules/.package-lock.json: tools/web/package.json tools/web/package-lock.json
	mkdir -p $(WEB_TOOLS)
	cp tools/web/package.json tools/web/package-lock.json $(WEB_TOOLS)/
	cd $(WEB_TOOLS) && npm ci --ignore-scripts --no-audit --no-fund

# The golden replays in WebAssembly under node, then the page in headless chromium: drawn and
# played, the player's files in two tabs, downloads and updates, the controls, and the page
# served by the desktop build's tornelle-scoreboard with its board.
web-test: web $(WEB_TOOLS)/node_modules/.package-lock.json
	cmake --build $(BUILD) --target tornelle-scoreboard -j$(JOBS)
	./tests/check_replays.sh "node --no-experimental-fetch $(CURDIR)/$(WEB_BUILD)/tornelle-replay.js" $(BUILD)
	NODE_PATH=$(CURDIR)/$(WEB_TOOLS)/node_modules node tests/web/browser_test.js $(WEB_BUILD) $(BUILD)
	NODE_PATH=$(CURDIR)/$(WEB_TOOLS)/node_modules node tests/web/storage_test.js $(WEB_BUILD)
	NODE_PATH=$(CURDIR)/$(WEB_TOOLS)/node_modules node tests/web/download_test.js $(WEB_BUILD)
	NODE_PATH=$(CURDIR)/$(WEB_TOOLS)/node_modules node tests/web/controls_test.js $(WEB_BUILD)
	NODE_PATH=$(CURDIR)/$(WEB_TOOLS)/node_modules node tests/web/board_test.js $(WEB_BUILD) $(BUILD)

# The page's load time, download size, frame costs and main-thread time (playing, paused, hidden)
# in headless chromium, beside the desktop's frame costs.
web-bench: web $(WEB_TOOLS)/node_modules/.package-lock.json
	cmake --build $(BUILD) --target frame_cost_bench -j$(JOBS)
	NODE_PATH=$(CURDIR)/$(WEB_TOOLS)/node_modules node bench/web/browser_bench.js $(WEB_BUILD) $(BUILD)

# The Windows version in $(WINDOWS_BUILD)/, cross-built with MinGW-w64: its libraries built once
# and cached (tools/windows/build-deps.sh, about 7 minutes on two cores the first time), the Linux
# build's tornelle-pack for file.dat and its tornelle-replay and tornelle for the tests' pictures.
windows: configure
	./tools/install-deps.sh --windows
	cmake --build $(BUILD) --target tornelle tornelle-pack tornelle-replay -j$(JOBS)
	prefix=$$(./tools/windows/build-deps.sh --print-prefix) && \
	  cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	    -DTORNELLE_WINDOWS_PREFIX=$$prefix -DCMAKE_BUILD_TYPE=Release -DTORNELLE_BENCH=OFF \
	    -DTORNELLE_PACK=$(CURDIR)/$(BUILD)/tornelle-pack $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD) -j$(JOBS)

# The zip and the installer a Windows player downloads, in $(WINDOWS_BUILD)/package/.
windows-package: windows
	./tools/windows/make-package.sh $(WINDOWS_BUILD) $(WINDOWS_BUILD)/package

# Everything under Wine (tests/windows/windows_test.sh), the packages included; the Linux build's
# score board is the server the Windows game talks to.
windows-test: windows-package
	cmake --build $(BUILD) --target tornelle-scoreboard -j$(JOBS)
	./tests/windows/windows_test.sh $(WINDOWS_BUILD) $(BUILD)

# Remakes the README's screenshots from replays drawn on SDL's offscreen driver.
screenshots: build
	/usr/bin/python3 tools/make_screenshots.py
