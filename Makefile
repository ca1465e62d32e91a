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

# Every benchmark program, wherever its module builds it; those needing a display under Xvfb.
bench:
	@scripts/bench

clean:
	rm -rf $(BUILD)
