# Thin wrapper over CMake. `make run` starts the Linux program in saver mode;
# `make test` builds both programs and runs every test.
JOBS ?= $(shell nproc)
HOST := build/host
ASAN := build/asan
WIN  := build/win

.PHONY: all deps host asan win run test unit-test gl-test e2e-test fuzz bench clean

all: host win

deps:
	@bash scripts/deps.sh

host: deps
	@cmake -S . -B $(HOST) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(HOST) -j$(JOBS)

asan: deps
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DZENTHOR_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j$(JOBS)

win: host
	@bash scripts/build-libjpeg-mingw.sh
	@cmake -S . -B $(WIN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DZENTHOR_HOST_BUILD=$(CURDIR)/$(HOST) >/dev/null
	@cmake --build $(WIN) -j$(JOBS)

run: host
	@./$(HOST)/programs/zenthor3d /s

# Unit tests run under ASan/UBSan; the gl and e2e layers use the optimised host build.
test: host asan win
	@bash scripts/run-tests.sh

fuzz: deps
	@bash scripts/run-fuzz.sh $${FUZZ_SECONDS:-60}

bench: host
	@bash scripts/run-bench.sh

clean:
	rm -rf build
