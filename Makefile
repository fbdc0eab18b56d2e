# Shortcuts for developers; ./play and ./check are the whole set-up.
.PHONY: play check bench clean
play:
	./play
check:
	./check
bench:
	bash scripts/setup
	cmake --preset release >/dev/null
	cmake --build --preset release
	set -e; for b in build/release/bench/*/bench_*; do if [ -x "$$b" ]; then "$$b"; fi; done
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
