# Thin wrapper over CMake. `make run` starts the Linux program in saver mode;
# `make test` builds both programs and runs every test.
# The build folders can be moved (make test HOST=build/me-host ASAN=build/me-asan WIN=build/me-win).
JOBS ?= $(shell n=$$(nproc); [ $$n -gt 8 ] && n=8; echo $$n)
HOST ?= build/host
# More cache settings for the host build (make package HOST_CONFIG=-DZENTHOR_TESTS=OFF).
HOST_CONFIG ?=
# make install PREFIX=/usr DESTDIR=/tmp/stage installs the Linux program.
PREFIX ?= /usr/local
DESTDIR ?=
ASAN ?= build/asan
WIN  ?= build/win
# Reproducible builds: every time a build writes into its output (package member times,
# the help file's stamp) is the last commit's, unless the environment sets one.
ifeq ($(origin SOURCE_DATE_EPOCH),undefined)
SOURCE_DATE_EPOCH := $(shell git log -1 --format=%ct 2>/dev/null)
endif
# Outside a git checkout (an unpacked source archive) there is no commit time: leave the
# variable unset rather than empty, which some tools refuse as a malformed time.
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif

.PHONY: all deps host asan win run test fuzz bench soak install package reproducible clean

all: host win

deps:
	@bash scripts/deps.sh

host: deps
	@cmake -S . -B $(HOST) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTHOR_WIN_BUILD=$(abspath $(WIN)) $(HOST_CONFIG) >/dev/null
	@cmake --build $(HOST) -j$(JOBS)

asan: deps
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DZENTHOR_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j$(JOBS)

# The cross build takes the generated pack, preview and icon from the host build.
win: host
	@bash scripts/build-libjpeg-mingw.sh
	@cmake -S . -B $(WIN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DZENTHOR_HOST_BUILD=$(abspath $(HOST)) >/dev/null
	@cmake --build $(WIN) -j$(JOBS)

run: host
	@./$(HOST)/programs/zenthor3d /s

# Unit tests run under ASan/UBSan; the gl and e2e layers use the optimised host build.
test: host asan win
	@ZENTHOR_HOST_DIR=$(abspath $(HOST)) ZENTHOR_ASAN_DIR=$(abspath $(ASAN)) ZENTHOR_WIN_DIR=$(abspath $(WIN)) \
	  bash scripts/run-tests.sh

fuzz: deps
	@bash scripts/run-fuzz.sh $${FUZZ_SECONDS:-60}

# The benchmarks are ctest entries labelled bench (tests/bench/); the report tool
# prints their tables from the result folder.
bench: host
	@cd $(HOST) && ctest -L bench --output-on-failure; status=$$?; \
	  python3 $(CURDIR)/tools/bench_report.py report $(abspath $(HOST))/bench; exit $$status

# A long saver run with sounds on (make soak SOAK_MINUTES=5; default 30 minutes):
# resident memory, open descriptors and threads every 30 s.
soak: host
	@ZENTHOR_HOST_DIR=$(abspath $(HOST)) bash scripts/soak.sh $${SOAK_MINUTES:-30}

install: host
	@cmake -S . -B $(HOST) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(HOST) -j$(JOBS) --target zenthor3d zenthor_help_pages zenthor_option_lists zenthor_zipped_docs
	@DESTDIR=$(DESTDIR) cmake --install $(HOST)

# The Debian package, $(HOST)/zenthor3d_<version>_amd64.deb (installing under /usr), and
# the Windows installer, $(WIN)/Zenthor3D-<version>-setup.exe.
# CPack's .deb writer puts the modes of its own temporary files, which follow the umask,
# into the package's ar headers: it runs with umask 022, as dpkg-deb's fixed modes are.
package: host win
	@umask 022 && cmake --build $(HOST) --target package
	@ls $(HOST)/zenthor3d_*_amd64.deb $(WIN)/Zenthor3D-*-setup.exe

# Two clean clones of the last commit, built in two folders at different times, must give
# the same .deb, setup.exe and .scr (scripts/reproducible.sh; CI runs it).
reproducible: deps
	@JOBS=$(JOBS) bash scripts/reproducible.sh

clean:
	rm -rf build
