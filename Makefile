# make run   builds and starts the program
# make test  builds and runs every test (benchmarks are built, not run)
# make package  builds the Debian package: $(BUILD)/calendario-quorvan_<version>_<arch>.deb
# make windows  builds the program for Windows: $(BUILD)-windows/P_CALENDARIO-windows.zip
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench package windows clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/P_CALENDARIO

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@for step in tools/sanitize.sh tools/fuzz.sh tools/tidy.sh; do \
	    if [ -x $$step ]; then $$step || exit 1; fi; \
	done

bench: build
	$(BUILD)/bench/table_file_bench

# The program, its menu entry, software centre description and icon, under /usr.
package: build
	cd $(BUILD) && cpack -G DEB

# Cross-built with MinGW-w64 against a cached Qt for Windows (tools/windows-qt.sh).
windows: deps
	@tools/windows-build.sh $(BUILD)-windows

clean:
	rm -rf $(BUILD) $(BUILD)-windows
