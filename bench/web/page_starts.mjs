// The browser page's starts in headless Chromium (make web first): ROUNDS times, in a fresh
// profile each, the first start (the samples made in the page) and a reload (the samples read
// back), each timed from the page's opening to its first frame; and the first start's download
// before its first frame, gzip -9. Prints bench/report's lines: page_starts, what, key, value.
//   node bench/web/page_starts.mjs [ROUNDS] [--dir SITE]   (SITE: another build of the page)

import {VIEW, children, first_download_bytes, launch, serve, start_page}
  from "../../web/tests/support.mjs";

const args = process.argv.slice(2);
const at = args.indexOf("--dir");
const site = at >= 0 ? args.splice(at, 2)[1] : undefined;
const rounds = Math.max(1, +(args[0] || 3));

const median = (xs) => {
  const s = xs.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN;
};

const browser = await launch();
const address = await serve(site ? ["--dir", site] : []);
const first = [], samples = [], later = [];
let download = 0;
for (let round = 0; round < rounds; round++) {
  const page = await (await browser.createBrowserContext()).newPage();
  await page.setViewport(VIEW);
  const a = await start_page(page, () => page.goto(address));
  const b = await start_page(page, () => page.reload());
  if (a.state !== "running" || b.state !== "running") {
    console.error(`round ${round}: the page did not run (${a.state}, then ${b.state})`);
    process.exitCode = 1;
  }
  first.push(a.first_frame_ms);
  samples.push(a.samples_ms);
  later.push(b.first_frame_ms);
  download = first_download_bytes(a.fetched, site);
  await page.browserContext().close();
}
await browser.close();
const line = (what, key, value) => console.log(`page_starts\t${what}\t${key}\t${value}`);
line("first_start", "median_ms", median(first));
line("first_start", "samples_ms", median(samples));
line("later_start", "median_ms", median(later));
line("first_download", "MB", download / 1e6);
console.error(`first starts ${first.join(" ")} ms, later ${later.join(" ")} ms`);
for (const child of children) child.kill();
