# Kestovar. The two commands a user needs:
#   make run    set everything up on Debian 12 and open the program on the data folder play/
#   make test   set everything up and run every test (unit, headless screen, end to end, the first
#               two again under sanitizers, and a short fuzz run of every file reader)
# Every target is phony: CMake decides what to rebuild.

BUILD ?= build
FUZZ_BUILD ?= build-fuzz
SAN_BUILD ?= build-san
BENCH_BUILD ?= build-bench
DEB_BUILD ?= build-deb
DEB_OUT ?= $(CURDIR)
DEPS ?= $(CURDIR)/deps
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 10
FUZZ_TARGETS ?=
CMAKE_ARGS ?=
PREFIX ?= $(HOME)/.local

.PHONY: all build run install uninstall deb bench test test-sanitize fuzz fuzz-smoke deps deps-test deps-fuzz configure clean distclean

all: build

deps:
	@scripts/install-deps.sh build
	@scripts/get-raylib.sh $(DEPS)/raylib-src

deps-test: deps
	@scripts/install-deps.sh test

deps-fuzz:
	@scripts/install-deps.sh fuzz

configure: deps
	cmake -S . -B $(BUILD) -DKESTOVAR_DEPS_DIR=$(DEPS) -DRAYLIB_SOURCE_DIR=$(DEPS)/raylib-src $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) --target kestovar -j $(JOBS)

run: build
	@scripts/prepare-play.sh play
	cd play && ../$(BUILD)/kestovar

# Every speed figure with its goal, side by side in one run (release build; takes several minutes).
bench: deps
	@scripts/install-deps.sh bench
	cmake -S . -B $(BENCH_BUILD) -DKESTOVAR_DEPS_DIR=$(DEPS) -DRAYLIB_SOURCE_DIR=$(DEPS)/raylib-src -DCMAKE_BUILD_TYPE=Release -DKESTOVAR_TESTS=OFF -DKESTOVAR_BENCH=ON $(CMAKE_ARGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	python3 -B scripts/bench.py $(BENCH_BUILD)

# The program, a launcher that uses $$XDG_DATA_HOME/kestovar as its data folder, a desktop entry, an
# icon, the man page and the reminders' systemd user units (not enabled), under PREFIX (default ~/.local).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)
	-@command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database $(PREFIX)/share/applications

# The Debian package kestovar_<version>_<arch>.deb in DEB_OUT (default: the project folder), built from a
# release build of its own, then checked with desktop-file-validate and lintian.
deb: deps
	@scripts/install-deps.sh deb
	cmake -S . -B $(DEB_BUILD) -DKESTOVAR_DEPS_DIR=$(DEPS) -DRAYLIB_SOURCE_DIR=$(DEPS)/raylib-src -DCMAKE_BUILD_TYPE=Release -DKESTOVAR_TESTS=OFF \
	      -DKESTOVAR_SYSTEM_RAYLIB=OFF $(CMAKE_ARGS)
	cmake --build $(DEB_BUILD) --target kestovar -j $(JOBS)
	scripts/make-deb.sh --check $(DEB_BUILD) $(DEB_OUT)

# Removes what install put there; never the data folder.
uninstall:
	rm -f $(PREFIX)/bin/kestovar $(PREFIX)/share/applications/org.kestovar.Kestovar.desktop \
	      $(PREFIX)/share/metainfo/org.kestovar.Kestovar.metainfo.xml \
	      $(PREFIX)/share/icons/hicolor/256x256/apps/kestovar.png $(PREFIX)/share/man/man1/kestovar.1 \
	      $(PREFIX)/share/systemd/user/kestovar-remind.service $(PREFIX)/share/systemd/user/kestovar-remind.timer \
	      $(PREFIX)/lib/systemd/user/kestovar-remind.service $(PREFIX)/lib/systemd/user/kestovar-remind.timer
	rm -rf $(PREFIX)/libexec/kestovar $(PREFIX)/share/kestovar

test: deps-test
	cmake -S . -B $(BUILD) -DKESTOVAR_DEPS_DIR=$(DEPS) -DRAYLIB_SOURCE_DIR=$(DEPS)/raylib-src -DKESTOVAR_TESTS=ON -DKESTOVAR_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) </dev/null
	$(MAKE) test-sanitize
	$(MAKE) fuzz-smoke

# The unit and headless screen tests again, built with address and undefined-behaviour sanitizers.
test-sanitize: deps-test
	cmake -S . -B $(SAN_BUILD) -DKESTOVAR_DEPS_DIR=$(DEPS) -DRAYLIB_SOURCE_DIR=$(DEPS)/raylib-src -DKESTOVAR_TESTS=ON -DKESTOVAR_SANITIZE=ON -DKESTOVAR_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(SAN_BUILD) -j $(JOBS) --target kv_unit kv_screen
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L 'unit|screen' </dev/null

# Every fuzz target (or those named in FUZZ_TARGETS, e.g. "chains quest_journal") for FUZZ_SECONDS each.
fuzz: deps-fuzz
	cmake -S . -B $(FUZZ_BUILD) -DKESTOVAR_FUZZ=ON -DKESTOVAR_WERROR=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The short run `make test` does: the seed corpus replayed and a few seconds of new inputs per target.
fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(SAN_BUILD) $(BENCH_BUILD) $(DEB_BUILD)

# Also forgets the raylib source and builds under deps/ (never play/, which holds your data).
distclean: clean
	rm -rf $(DEPS)
