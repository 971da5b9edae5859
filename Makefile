# make run  - install missing packages, build the release build, start the game
# make test - install missing packages, build with ASan+UBSan, run every test
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/asan

.PHONY: run test deps build bench clean

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DZINDLE_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target zindle

run: build
	$(RELEASE_DIR)/LinuxShell/zindle $(ARGS)

test: deps
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DZINDLE_SANITIZE=ON -DZINDLE_TESTS=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && SDL_VIDEODRIVER=$${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=$${SDL_AUDIODRIVER:-dummy} \
	  ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DZINDLE_BENCH=ON -DZINDLE_TESTS=OFF >/dev/null
	@cmake --build build/bench -j $(JOBS)

clean:
	rm -rf build
