# The two commands that matter: `make play` and `make test`. Each installs what it needs.
.PHONY: deps build build-strict dev play test bench fuzz format format-check clean web web-test

JOBS ?= $(shell nproc)
PLAY_ARGS ?=

build:
	@scripts/deps.sh build
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

# The release build with every warning an error (CI builds it; a player's `make build` does not
# stop at a warning a newer compiler adds).
build-strict:
	@scripts/deps.sh build
	cmake --preset release -DML_WERROR=ON >/dev/null
	cmake --build --preset release -j $(JOBS)

dev:
	@scripts/deps.sh test
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)
	@ln -sf build/dev/compile_commands.json compile_commands.json

play: build
	@scripts/play.sh $(PLAY_ARGS)

test: dev
	ctest --preset dev -j $(JOBS)

bench:
	@scripts/deps.sh bench
	cmake --preset release -DML_BUILD_BENCH=ON >/dev/null
	cmake --build --preset release -j $(JOBS)
	@scripts/bench.sh

fuzz:
	@scripts/deps.sh fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target nrbf_reader_fuzzer level_file_fuzzer replay_fuzzer
	@scripts/fuzz.sh $(or $(FUZZ_SECONDS),300)

# The game as a web page in build/web (emscripten; the libraries build once, a few minutes).
web:
	@JOBS=$(JOBS) scripts/web.sh

# Plays the web page in headless Chromium, one file of cases after another, each case shown
# as it ends (CI runs it after `make test`). A file that fails is run once more, so a
# browser's hiccup on a loaded machine does not fail the run; a fault that is really there
# fails both times.
web-test: web
	ctest --test-dir build/web-cmake -L web --verbose --repeat until-pass:2

format:
	@scripts/deps.sh format
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails, naming each place, where a tracked source file is not as `make format` leaves it.
format-check:
	@scripts/deps.sh format
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

clean:
	rm -rf build
