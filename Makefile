# `make run` plays the game, `make test` runs every test: the scripts ./play and ./test, which
# need nothing but the shell. BUILD, JOBS and CMAKE_FLAGS reach them from here.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
export BUILD_DIR := $(BUILD)
export JOBS CMAKE_FLAGS

.PHONY: run test build deps bench clean

run:
	@./play

test:
	@./test

build:
	@scripts/build tomblight

deps:
	@scripts/install-deps

# Every benchmark program, wherever its module builds it.
bench:
	@scripts/build benchmarks
	@while read -r b; do echo "== $$b"; "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done < $(BUILD)/benchmarks.txt

clean:
	rm -rf $(BUILD)
