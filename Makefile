# The two commands a newcomer needs: `make run` plays, `make test` checks.
PRESET ?= default
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)
ARGS ?=
# What `make run` builds: the game and the libraries it links, nothing of the tests or tools.
GAME_TARGET := slicefall

.PHONY: all deps configure build game test soak run bench format clean web serve-web test-web bench-web

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake --preset $(PRESET)

# Everything: the game, the tools, the tests and the benchmarks.
build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

game: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target $(GAME_TARGET)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

# The long tests `make test` leaves out: six game-hours of the bot on a file save, and over a
# hundred kills of the game; then the soak's figures.
soak: build
	@ctest --test-dir $(BUILD_DIR) -L long --output-on-failure --no-tests=error -j $(JOBS)
	@cat $(BUILD_DIR)/tests/save-kill/soak/figures.txt

run: game
	@$(BUILD_DIR)/src/app/slicefall $(ARGS)

bench: build
	@for b in $(BUILD_DIR)/bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

# The fuzz harnesses, built with clang++ under the sanitizers; CI gives each a minute.
FUZZ_SECONDS ?= 900
.PHONY: fuzz
fuzz:
	@bash scripts/install-deps.sh --ci
	@test -f build/fuzz/build.ninja || cmake --preset fuzz
	@cmake --build --preset fuzz -j $(JOBS)
	@bash fuzz/run.sh $(FUZZ_SECONDS)

# The browser build into build/web, from Debian's packages alone (the first time builds the
# C libraries from their Debian sources into build/web-deps, a few minutes).
WEB_PORT ?= 8080
web:
	@bash scripts/install-deps.sh --web
	@test -f build/web-cmake/build.ninja || cmake --preset web
	@cmake --build --preset web -j $(JOBS)

# Served as a host would: each file as the brotli or gzip twin the build made, if the browser
# takes it.
serve-web: web
	@node tests/web/server.mjs build/web $(WEB_PORT)

# The page in Chromium as a phone plays it: touch, reload, offline start, a spoilt save, two
# tabs, a full storage, the clock past 2038, and the sound (headed, under Xvfb).
test-web: web
	@bash tests/web/run.sh

# The page's budgets: size, first frame, frame rate with six cutters.
bench-web: web
	@bash tests/web/run.sh bench

format:
	@find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
