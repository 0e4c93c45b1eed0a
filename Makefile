# The two everyday commands: `make test` runs every test on all three
# targets (set-up included); `make run` starts the editor.
.PHONY: test test-native test-win64 test-win32 setup fuzz soak

test:
	bash scripts/test-all.sh

test-native:
	bash scripts/test-all.sh native

test-win64:
	bash scripts/test-all.sh win64

test-win32:
	bash scripts/test-all.sh win32

setup:
	bash scripts/setup.sh

# Every fuzz target (fuzz/, clang's libFuzzer) for a fixed short time each;
# FUZZ_SECONDS=60 make fuzz for a longer run.
FUZZ_SECONDS ?= 10
fuzz: setup
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

# The soak: SOAK_RUNS update runs in a row under wine64 against a server that
# injects faults at random (not part of CI).
SOAK_RUNS ?= 500
soak: setup
	bash scripts/soak.sh $(SOAK_RUNS)

# The editor on the sample product folder (data/ copied to run/), in a Wine
# desktop when there is a display.
.PHONY: run screenshot
run:
	bash scripts/run-editor.sh

# A PNG of the editor's main window under Xvfb, in shots/.
screenshot:
	bash scripts/screenshot.sh

# The product folder as a user installs it, from the win32 build, in
# dist/ZubTools (UPDATE_KEY, UPDATE_SERVER, UPDATE_PORT, UPDATE_CATEGORY fill
# in the publisher's key and setup.ini).
.PHONY: dist
dist:
	bash scripts/dist.sh
