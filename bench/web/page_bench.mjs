// Runs the page's build of page_bench (build/web/bench) in headless Chromium, on the page's
// server, and prints its lines ("name value unit") once it has ended.
//   node bench/web/page_bench.mjs

import {writeFileSync} from "node:fs";
import path from "node:path";

import {children, launch, root, serve} from "../../web/tests/support.mjs";

const dir = path.join(root, "build/web/bench");
writeFileSync(path.join(dir, "index.html"), `<!doctype html>
<meta charset="utf-8">
<link rel="icon" href="data:,">
<script>
  self.lines = [];
  self.Module = {
    print: (line) => lines.push(line),
    printErr: (line) => console.error(line),
    onExit: (status) => { self.exitStatus = status; },
  };
</script>
<script src="page_bench.js"></script>
`);

const browser = await launch();
let status = 1;
try {
  const address = await serve(["--dir", dir]);
  const page = await browser.newPage();
  page.on("pageerror", (e) => console.error(`page_bench: ${e.message}`));
  await page.goto(address);
  await page.waitForFunction(() => self.exitStatus !== undefined, {timeout: 600000, polling: 500});
  const result = await page.evaluate(() => ({status: self.exitStatus, lines: self.lines}));
  for (const line of result.lines) console.log(line);
  status = result.status;
} finally {
  await browser.close();
  for (const child of children) child.kill();
}
process.exit(status);
