#!/bin/sh
# The page against the desktop: page_bench built natively (build/release) and for the page
# (build/web, outside the shipped page), run in turns, the page's in headless Chromium, then the
# real page's frame with ten fingers dragging (page_drag.mjs); prints a Markdown table of both
# and their ratio. Needs a desktop build and `make web` done before.
#   bench/web/measure_page.sh [ROUNDS]   (ROUNDS of each, 1 unless told; medians over them)
set -eu
cd "$(dirname "$0")/../.."
rounds=${1:-1}
native=build/release/bench/web/page_bench
[ -x "$native" ] || { echo "measure_page: no $native (build the desktop first)" >&2; exit 1; }
cmake --build --preset web --target page_bench >&2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
i=0
while [ "$i" -lt "$rounds" ]; do
  echo "measure_page: round $((i + 1)) of $rounds, desktop ..." >&2
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$native" >>"$out/native"
  echo "measure_page: round $((i + 1)) of $rounds, page ..." >&2
  node bench/web/page_bench.mjs >>"$out/page"
  echo "measure_page: round $((i + 1)) of $rounds, ten fingers in the page ..." >&2
  node bench/web/page_drag.mjs >>"$out/page"
  i=$((i + 1))
done
awk '
  function median(list, n,   a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  FNR == 1 { side++ }
  NF == 3 { v[side, $1] = v[side, $1] " " $2; unit[$1] = $3; if (!seen[$1]++) order[++n] = $1 }
  END {
    print "| figure | desktop | page (wasm) | page / desktop | unit |"
    print "|---|---:|---:|---:|---|"
    for (i = 1; i <= n; i++) {
      k = order[i]
      a = (1, k) in v ? median(v[1, k]) : "-"; b = (2, k) in v ? median(v[2, k]) : "-"
      r = a != "-" && b != "-" && a > 0 ? sprintf("%.2f", b / a) : "-"
      printf "| %s | %s | %s | %s | %s |\n", k, a, b, r, unit[k]
    }
  }' "$out/native" "$out/page"
