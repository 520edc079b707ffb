# Front door: every target installs what it needs first (scripts/install-deps.sh is quiet when all is there).
BUILD      ?= build/release
ASAN_BUILD ?= build/asan
FUZZ_BUILD ?= build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS  ?= 1
JOBS       ?= $(shell nproc)
WEB_BUILD  ?= build/web-build
WEB_SITE   ?= build/web
WEB_PORT   ?= 8000

.PHONY: run test bench asan fuzz soak deps build clean web web-serve web-test web-bench

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/carnival

# ctest's WebPage reads the site that web builds.
test: build web
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/carnival_bench
	$(BUILD)/carnival_peer_bench

# The real program for 25 minutes and more in Xvfb beside a CPU hog on every core (scripts/soak.sh):
# the windowed show for SOAK_WINDOWED minutes, then the previewer driven by xdotool for SOAK_PREVIEW.
SOAK_WINDOWED ?= 15
SOAK_PREVIEW  ?= 10
soak: build
	WINDOWED_MINUTES=$(SOAK_WINDOWED) PREVIEW_MINUTES=$(SOAK_PREVIEW) bash scripts/soak.sh $(BUILD)/carnival $(BUILD)/Data both

# The page: emscripten builds the program, with zlib, libpng, libjpeg-turbo and libopenmpt built from
# Debian's sources once per machine (~/.cache/pixel-carnival); the native build generates the data.
web: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target carnival_data
	JOBS=$(JOBS) bash scripts/build-web.sh $(BUILD)/Data $(WEB_BUILD) $(WEB_SITE)

web-serve: web
	@echo "serving $(WEB_SITE) at http://127.0.0.1:$(WEB_PORT)/"
	cd $(WEB_SITE) && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

# The page's tests alone.
web-test: build web
	cd $(BUILD) && ctest --output-on-failure -L web

# The page's ?bench beside carnival-render --from 0 --to 90, alternating, in one run.
web-bench: build web
	node tests/web/bench.mjs --site $(WEB_SITE) --render $(BUILD)/carnival-render

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCARNIVAL_SANITIZE=ON

# The window tests run after the rest, one at a time: under the sanitizers the program starts slowly,
# and they drive a real X server with real waits.
asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 && \
		ctest --output-on-failure -j $(JOBS) -LE gui && ctest --output-on-failure -L gui

$(FUZZ_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARNIVAL_FUZZ=ON

fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) bash scripts/run-fuzzers.sh $(FUZZ_BUILD)

clean:
	rm -rf build
