# Shortcuts for developers; ./play and ./check are the whole set-up.
.PHONY: play check bench fuzz clean
# Seconds each fuzzer runs in `make fuzz`.
FUZZ_SECONDS ?= 60
play:
	./play
check:
	./check
bench:
	bash scripts/setup
	cmake --preset release >/dev/null
	cmake --build --preset release
	set -e; for b in build/release/bench/*/bench_*; do if [ -x "$$b" ]; then "$$b"; fi; done
fuzz:
	bash scripts/setup --fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	fuzz/run $(FUZZ_SECONDS)
clean:
	rm -rf build
