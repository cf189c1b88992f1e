# make run: install, build, assemble the game folder and start the game there.
# make test: the same set-up, then every test but the long soak (make soak).
# make sanitize: the unit and headless tests again in a build with AddressSanitizer, LeakSanitizer and UBSan.
# make fuzz: every reader's libFuzzer target on its corpus, then FUZZ_SECONDS of new inputs each (clang build).
# make install PREFIX=...: the program, its data, menu entry, icons and manual page under PREFIX (/usr/local).
# make package: the Debian package build/vovudid_<version>_<arch>.deb; make package-check proves it from outside.
BUILD ?= build
JOBS ?= 2
FUZZ_SECONDS ?= 30
PREFIX ?= /usr/local
SAN_OPTIONS = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps configure build run test soak sanitize fuzz bench install package package-check clean

all: build

deps:
	@sh scripts/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo; fi

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	cd $(BUILD)/game && ./vovudid

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -LE soak

soak: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -L soak

sanitize: deps
	@if [ ! -f build-asan/CMakeCache.txt ]; then cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOV_SANITIZE=ON; fi
	@cmake --build build-asan -j$(JOBS) --target vov_tests vovudid gamefolder firstcampaign campaign
	cd build-asan && $(SAN_OPTIONS) ctest --output-on-failure -j$(JOBS) -L 'unit|headless'

fuzz: deps
	@if [ ! -f build-fuzz/CMakeCache.txt ]; then cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOV_FUZZ=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++; fi
	@cmake --build build-fuzz -j$(JOBS)
	$(SAN_OPTIONS) sh scripts/fuzz.sh build-fuzz/fuzz $(FUZZ_SECONDS)

bench: build
	xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD)/bench/vov_bench
	xvfb-run -a -s "-screen 0 1280x1024x24" sh bench/match_pace.sh $(BUILD)/game 30

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack -G DEB

package-check: package
	sh packaging/check_package.sh $$(ls -t $(BUILD)/vovudid_*.deb | head -n 1)

clean:
	rm -rf $(BUILD) build-asan build-fuzz
