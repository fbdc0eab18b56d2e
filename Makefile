# Shortcuts for developers; ./play and ./check are the whole set-up.
.PHONY: play check bench fuzz web web-test clean
# Seconds each fuzzer runs in `make fuzz`.
FUZZ_SECONDS ?= 60
play:
	./play
check:
	./check
bench:
	bash scripts/setup --bench
	cmake --preset release >/dev/null
	cmake --build --preset release
	bench/report
fuzz:
	bash scripts/setup --fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	fuzz/run $(FUZZ_SECONDS)
# The browser build in build/web: its libraries from the cache scripts/web_deps fills once, its
# assets from the desktop build's tools.
web:
	bash scripts/setup --web
	cmake --preset release >/dev/null
	cmake --build --preset release --target tavrin tavrin_assets
	cmake --preset web >/dev/null
	cmake --build --preset web
web-test: web
	web/tests/run
clean:
	rm -rf build
# A desktop install: make install [PREFIX=/usr/local] [DESTDIR=staging folder].
PREFIX ?= /usr/local
.PHONY: install
install:
	bash scripts/setup
	cmake --preset release >/dev/null
	cmake --build --preset release --target tavrin tavrin_assets
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"
