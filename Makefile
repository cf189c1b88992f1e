# make run: install, build, assemble the game folder and start the game there.
# make test: the same set-up, then every test.
BUILD ?= build
JOBS ?= 2

.PHONY: all deps configure build run test bench clean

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
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD)/bench/vov_bench
	xvfb-run -a -s "-screen 0 1280x1024x24" sh bench/match_pace.sh $(BUILD)/game 30

clean:
	rm -rf $(BUILD)
