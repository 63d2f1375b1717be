# The two commands: `make run` plays the game, `make test` runs the whole suite.
# `make sanitize` runs the suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
# `make web` builds the game for the browser in build-web/, `make test-web` plays it in headless Chromium.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build bench sanitize fuzz fuzz-build clean web web-deps test-web serve-web

run: build
	./$(BUILD_DIR)/wickwater

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

deps:
	@./scripts/install-deps.sh

configure: deps
	@mkdir -p $(BUILD_DIR)
	@./scripts/fetch-box2d-source.sh $(BUILD_DIR)/deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > $(BUILD_DIR)/configure.log 2>&1 \
	  || (cat $(BUILD_DIR)/configure.log; exit 1)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/*-bench; do $$b; done

# The whole suite (unit tests, bot scripts, the short fuzz runs) built with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer in build-sanitize/; the first report fails the test that made it.
# SANITIZE_WERROR=OFF lets warnings pass (e.g. a compiler that warns inside its own headers);
# SANITIZE_CXX picks the compiler. Leaks are checked; only the Java VM's own allocations of the host
# tests are suppressed (scripts/lsan-suppressions.txt). SANITIZE_CTEST adds ctest options, e.g. -R game.
SANITIZE_DIR ?= build-sanitize
SANITIZE_CXX ?= clang++
SANITIZE_WERROR ?= ON
SANITIZE_CTEST ?=
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt:print_suppressions=0
sanitize:
	@./scripts/install-deps.sh clang
	@mkdir -p $(SANITIZE_DIR)
	@CXX=$(SANITIZE_CXX) cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Sanitize -DWW_SANITIZE=ON \
	  -DWW_WERROR=$(SANITIZE_WERROR) -DWW_BUILD_BENCH=OFF > $(SANITIZE_DIR)/configure.log 2>&1 \
	  || (cat $(SANITIZE_DIR)/configure.log; exit 1)
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) $(SANITIZE_CTEST)

# libFuzzer builds of every fuzz/ target with clang, in build-fuzz/. `make fuzz` builds them and runs each
# for FUZZ_SECONDS (default 60) from its corpus in fuzz/corpus/<name>; new inputs that reach new code
# are kept in build-fuzz/corpus/<name> (and read again next time), crashes land in build-fuzz/findings/.
# The prefab target also starts from every real scene and prefab of the game (assets/Scene,
# assets/Prefabs). One target by hand:
#   build-fuzz/fuzz/datatable-fuzz fuzz/corpus/datatable -max_total_time=60
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: fuzz-build
	@mkdir -p $(FUZZ_DIR)/findings
	@set -e; for t in $$(cd fuzz && ls *_fuzz.cpp | sed 's/_fuzz.cpp//'); do \
	  echo "== $$t: $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t; \
	  (cd $(FUZZ_DIR)/findings && ../fuzz/$$t-fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    ../corpus/$$t $(CURDIR)/fuzz/corpus/$$t \
	    $$( [ $$t = prefab ] && echo $(CURDIR)/assets/Scene $(CURDIR)/assets/Prefabs ) ); \
	done

fuzz-build:
	@./scripts/install-deps.sh clang
	@mkdir -p $(FUZZ_DIR)
	@CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWW_BUILD_FUZZ=ON \
	  -DWW_BUILD_TESTS=OFF -DWW_BUILD_BENCH=OFF > $(FUZZ_DIR)/configure.log 2>&1 || (cat $(FUZZ_DIR)/configure.log; exit 1)
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $$(cd fuzz && ls *_fuzz.cpp | sed 's/_fuzz.cpp/-fuzz/')

# The browser build (docs/web.md): the libraries compiled with Debian's emscripten from Debian's source
# packages (cached outside the clone, in ~/.cache/wickwater/web-deps/, build-web/deps links there), the
# desktop build's asset package, then the page in build-web/.
WEB_DIR ?= build-web
WEB_JOBS ?= $(if $(filter $(JOBS),$(shell nproc)),4,$(JOBS))
WEB_ENV = NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs
web-deps: deps
	@JOBS=$(WEB_JOBS) ./scripts/build-web-deps.sh $(CURDIR)/$(WEB_DIR)/deps

web: web-deps configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target ww_version_list
	@mkdir -p $(WEB_DIR)
	@python3 web/stage_package.py $(BUILD_DIR)/package $(WEB_DIR)/staged $(WEB_DIR)/package $(WEB_DIR)/wickwater src
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DWW_WEB_DEPS=$(CURDIR)/$(WEB_DIR)/deps/prefix -DWW_WEB_PACKAGE=$(CURDIR)/$(WEB_DIR)/package \
	  > $(WEB_DIR)/configure.log 2>&1 || (cat $(WEB_DIR)/configure.log; exit 1)
	@$(WEB_ENV) cmake --build $(WEB_DIR) -j $(WEB_JOBS) --target wickwater wickwater-helper
	@python3 web/finish_page.py $(WEB_DIR) web assets/art/UI/Loading/logo.svg
	@echo "the page: $(WEB_DIR)/wickwater.html (serve the folder, e.g. python3 -m http.server -d $(WEB_DIR))"

# Serves build-web/ on 127.0.0.1 as a real server should (types, brotli and gzip copies, caching):
# http://127.0.0.1:8080/wickwater.html (WEB_PORT picks another port).
WEB_PORT ?= 8080
serve-web:
	python3 web/serve_web.py $(WEB_DIR) --port $(WEB_PORT)

# Serves build-web/ on 127.0.0.1, plays it in headless Chromium, screenshots in build-web/test-shots/.
test-web:
	@./scripts/install-deps.sh web
	python3 web/test_web.py $(WEB_DIR)

clean:
	rm -rf $(BUILD_DIR)
