// What the browser tests share: the tree's paths, Debian's Chromium driven by puppeteer-core, the
// page's server (scripts/serve_web on a free port), touches and waits on the page, pictures
// decoded by the browser, and the counting of checks.

import {spawn} from "node:child_process";
import {readFileSync} from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {gzipSync} from "node:zlib";
import puppeteer from "puppeteer-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const desktop = path.join(root, "build/release/tavrin");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
// The phone the page is tried on: portrait, 360 x 640 CSS pixels at density 2, so the canvas has
// the frame's 720 x 1280 pixels and shots compare pixel for pixel with the desktop's.
export const VIEW = {width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
export const START_TIMEOUT_MS = 90000;

let failures = 0;
let passes = 0;
export function check(ok, what, detail = "") {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? "ok" : "FAILED"}: ${what}${detail ? ` (${detail})` : ""}`);
}
export function failed() {
  return failures > 0;
}

export function launch() {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
}

// The servers started, stopped at the end (or earlier by whoever started one).
export const children = [];
export function serve(extra) {
  return new Promise((resolve, reject) => {
    const child = spawn("python3", [path.join(root, "scripts/serve_web"), "--port", "0", ...extra],
                        {stdio: ["ignore", "pipe", "inherit"]});
    children.push(child);
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/https?:\/\/[0-9.]+:\d+\//);
      if (m) resolve(m[0]);
    });
    child.on("exit", (code) => reject(new Error(`serve_web ended (${code}): ${out}`)));
  });
}

// The closing line, the servers stopped, and the exit status.
export function finish() {
  for (const child of children) child.kill();
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}

// A test file's main to its end: an error that escapes it is a failed check, then the closing.
export function run(main) {
  main().then(finish, (e) => {
    console.error(e);
    check(false, "the test ran to its end");
    finish();
  });
}

export async function touch(page, frame_x, frame_y) {
  // The frame fills the 360 x 640 view exactly: half a frame unit per CSS pixel.
  const cdp = await page.createCDPSession();
  const point = {x: frame_x / 2, y: frame_y / 2, id: 1, radiusX: 4, radiusY: 4, force: 1};
  await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [point]});
  await new Promise((r) => setTimeout(r, 80));
  await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  await cdp.detach();
}

export async function fingers(page, points) {
  const cdp = await page.createCDPSession();
  const touch_points = points.map(([x, y], i) => ({x: x / 2, y: y / 2, id: i + 1, radiusX: 4,
                                                   radiusY: 4, force: 1}));
  await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: touch_points});
  await new Promise((r) => setTimeout(r, 300));
  await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  await cdp.detach();
}

// Waits until the page has drawn nothing for a while (animations and fades over), so what it
// shows is the settled screen even on a busy machine.
export async function settle(page, quiet_ms = 600, limit_ms = 20000) {
  const drawn = () => page.evaluate(() => Module._tavrin_frames_drawn());
  const end = Date.now() + limit_ms;
  let last = await drawn(), since = Date.now();
  while (Date.now() < end) {
    await new Promise((r) => setTimeout(r, 100));
    const now = await drawn();
    if (now !== last) {
      last = now;
      since = Date.now();
    } else if (Date.now() - since >= quiet_ms) {
      return;
    }
  }
}

// Waits until the take after the count-in is being written, however slow the machine.
export async function recording(page) {
  await page.waitForFunction(() => {
    try {
      return FS.stat("/home/web_user/.local/share/tavrin/recording_in_progress.take").size > 4096;
    } catch (e) {
      return false;
    }
  }, {timeout: 20000, polling: 100}).catch(() => {});
}

// Pixels of PNG images, decoded by the browser itself.
export async function decode(browser, pngs) {
  const page = await browser.newPage();
  const out = await page.evaluate(async (list) => {
    const result = [];
    for (const b64 of list) {
      const img = new Image();
      img.src = "data:image/png;base64," + b64;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const ctx = c.getContext("2d");
      ctx.drawImage(img, 0, 0);
      const d = ctx.getImageData(0, 0, img.width, img.height).data;
      result.push({w: img.width, h: img.height, rgba: Array.from(d)});
    }
    return result;
  }, pngs.map((b) => Buffer.from(b).toString("base64")));
  await page.close();
  return out;
}

export function luma_spread(img) {
  let sum = 0, sum2 = 0;
  const n = img.w * img.h;
  for (let i = 0; i < img.rgba.length; i += 4) {
    const y = 0.299 * img.rgba[i] + 0.587 * img.rgba[i + 1] + 0.114 * img.rgba[i + 2];
    sum += y;
    sum2 += y * y;
  }
  return Math.sqrt(Math.max(0, sum2 / n - (sum / n) ** 2));
}

// Mean difference per colour channel (0..255); Infinity when the sizes differ.
export function difference(a, b) {
  if (a.w !== b.w || a.h !== b.h) return Infinity;
  let total = 0;
  for (let i = 0; i < a.rgba.length; i += 4)
    for (let c = 0; c < 3; c++) total += Math.abs(a.rgba[i + c] - b.rgba[i + c]);
  return total / (a.w * a.h * 3);
}


// The page opened (or reloaded) by `how` until it draws (or gives up): the build's files it
// fetched meanwhile, its state, first-frame time (ms after the page was opened) and what its
// sample loader counted.
export async function start_page(page, how) {
  const fetched = new Set();
  const listener = (r) => fetched.add(new URL(r.url()).pathname.slice(1) || "index.html");
  page.on("request", listener);
  await how();
  await page.waitForFunction(() => ["running", "stopped", "unsupported"].includes(
                               document.documentElement.dataset.state),
                             {timeout: START_TIMEOUT_MS, polling: 50}).catch(() => {});
  page.off("request", listener);
  const d = await page.evaluate(() => ({...document.documentElement.dataset}));
  return {fetched: [...fetched].sort(), state: d.state, first_frame_ms: +d.firstFrameMs,
          made: +d.samplesMade, kept: +d.samplesKept, samples_ms: +d.samplesMs,
          problem: d.samplesProblem || ""};
}

// What a first start downloads, gzip -9: the files it fetched, and the service worker's script
// and the web manifest, which the browser fetches outside the page's requests.
export function first_download_bytes(fetched, site = path.join(root, "build/web")) {
  let total = 0;
  for (const name of new Set([...fetched, "sw.js", "manifest.webmanifest"]))
    total += gzipSync(readFileSync(path.join(site, name)), {level: 9}).length;
  return total;
}
