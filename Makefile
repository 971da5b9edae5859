# make run  - install missing packages, build the release build, start the game
# make test - install missing packages, build with ASan+UBSan, run every test
# make whole - parse every source, tests too, with each folder's sources
#             as one file: two sources of a folder whose file-local names
#             clash fail it the day they are written (it makes no code, links
#             and runs nothing, to stay quick; CI's test build compiles the
#             same files: see TEST_BATCHES)
# make alone - parse every source by itself, and every header its own source
#             does not include first, with its target's flags (no code, no
#             sanitizers, no optimisation; the standard library and GoogleTest
#             precompiled): a file that compiles only beside its batch
#             neighbours fails it (CI runs it; about a quarter of an hour of
#             processor time)
# make fuzz - build the fuzz targets with clang and libFuzzer, run each over its
#             seeds, then each for a while (FUZZ_SECONDS, default 120;
#             FUZZ_PARALLEL, default 4; FUZZ_TARGETS, default all)
# make format - apply .clang-format to every C++ source (CI checks it)
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/asan
WHOLE_DIR := build/whole
# Ninja where it is installed: it schedules the whole build at once and keeps
# no per-target make of its own. A build folder keeps the generator it has.
NINJA := $(shell command -v ninja 2>/dev/null)
generator = $(if $(NINJA),$(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja))

.PHONY: run test whole alone deps build bench fuzz clean format

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DZINDLE_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target zindle

run: build
	$(RELEASE_DIR)/LinuxShell/zindle $(ARGS)

# Each folder's sources as one file. CI's test build compiles so (CI=true):
# the shared headers are parsed once a folder, a fifteenth less processor
# time on two cores, and a clash of file-local names fails it as it fails
# `make whole`, which CI then need not run.
WHOLE_BATCHES := -DZINDLE_BATCH_SIZE=100000 -DZINDLE_TEST_UNITY_SIZE=100000
TEST_BATCHES ?= $(if $(filter true,$(CI)),$(WHOLE_BATCHES))
test: deps
	@cmake -S . -B $(TEST_DIR) $(call generator,$(TEST_DIR)) -DCMAKE_BUILD_TYPE=Debug -DZINDLE_SANITIZE=ON -DZINDLE_TESTS=ON \
	  $(TEST_BATCHES) >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && SDL_VIDEODRIVER=$${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=$${SDL_AUDIODRIVER:-dummy} \
	  ctest --output-on-failure -j $(JOBS)

whole: deps
	@cmake -S . -B $(WHOLE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=None -DZINDLE_TESTS=ON \
	  $(WHOLE_BATCHES) -DZINDLE_PARSE_ONLY=ON >/dev/null
	@cd $(WHOLE_DIR) && ninja -j $(JOBS) $$(ninja -t targets all | sed -n 's/^\([^:]*\.o\): .*/\1/p')

ALONE_DIR := build/alone
alone: deps
	@cmake -S . -B $(ALONE_DIR) $(call generator,$(ALONE_DIR)) -DCMAKE_BUILD_TYPE=None -DZINDLE_TESTS=ON -DZINDLE_BENCH=ON \
	  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	@scripts/check-alone.py $(ALONE_DIR) -j $(JOBS)

bench: deps
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DZINDLE_BENCH=ON -DZINDLE_TESTS=OFF >/dev/null
	@cmake --build build/bench -j $(JOBS)

FUZZ_DIR := build/fuzz
PNG_CORPUS ?= ../shared/corpora/pngsuite

# Seeds come from the tests' fixture code (written by a program of the test
# build), plus any PNG corpus at hand; new failures land in fuzz/regressions/.
fuzz: deps
	@cmake -S . -B $(TEST_DIR) $(call generator,$(TEST_DIR)) -DCMAKE_BUILD_TYPE=Debug -DZINDLE_SANITIZE=ON -DZINDLE_TESTS=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS) --target zindle_fuzz_seeds
	@cmake -S fuzz -B $(FUZZ_DIR) $(call generator,$(FUZZ_DIR)) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)
	@$(TEST_DIR)/tests/zindle_fuzz_seeds $(FUZZ_DIR)/seeds
	@if [ -d $(PNG_CORPUS) ]; then cp $(PNG_CORPUS)/*.png $(FUZZ_DIR)/seeds/PNG/ 2>/dev/null || true; fi
	scripts/fuzz.sh $(FUZZ_TARGETS)

clean:
	rm -rf build

format: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format -i
