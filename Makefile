# The two commands: `make run` plays the game, `make test` runs the whole suite.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build bench fuzz clean

run: build
	./$(BUILD_DIR)/wickwater

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

deps:
	@./scripts/install-deps.sh

configure: deps
	@mkdir -p $(BUILD_DIR)
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > $(BUILD_DIR)/configure.log 2>&1 \
	  || (cat $(BUILD_DIR)/configure.log; exit 1)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/*-bench; do $$b; done

# libFuzzer builds of every fuzz/ target with clang, in build-fuzz/; run one with e.g.
#   build-fuzz/fuzz/datatable-fuzz fuzz/corpus/datatable -max_total_time=60
FUZZ_DIR ?= build-fuzz
fuzz:
	@./scripts/install-deps.sh fuzz
	@mkdir -p $(FUZZ_DIR)
	@CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWW_BUILD_FUZZ=ON \
	  -DWW_BUILD_TESTS=OFF -DWW_BUILD_BENCH=OFF > $(FUZZ_DIR)/configure.log 2>&1 || (cat $(FUZZ_DIR)/configure.log; exit 1)
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $$(cd fuzz && ls *_fuzz.cpp | sed 's/_fuzz.cpp/-fuzz/')

clean:
	rm -rf $(BUILD_DIR)
