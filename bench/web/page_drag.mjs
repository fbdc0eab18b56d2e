// The frame of the real page (build/web) with ten fingers dragging over the guitar screen, in
// headless Chromium as a phone (web/tests/support.mjs's view): the first-start notes answered,
// ten fingers put down on the neck and moved once every animation frame for STEPS frames. A
// frame's time is from the animation frame that starts it to the page's request for the next
// one (its update, its drawing into the canvas, its handing over), over the frames that drew;
// prints the median and p95 as "name value unit" lines, and SHOT.png of the screen mid-drag.
//   node bench/web/page_drag.mjs [STEPS] [SHOT.png]

import {START_TIMEOUT_MS, VIEW, children, launch, serve} from "../../web/tests/support.mjs";

const STEPS = Number(process.argv[2] || 300);

const browser = await launch();
let status = 1;
try {
  const address = await serve([]);
  const page = await (await browser.createBrowserContext()).newPage();
  await page.setViewport(VIEW);
  await page.evaluateOnNewDocument(() => {
    self.frame_ms = [];
    const request = window.requestAnimationFrame.bind(window);
    let started = null;
    self.next_animation_frame = () => new Promise((r) => request(r));
    // Frames that drew: the page also wakes for frames with nothing to draw.
    const drawn = () => (self.Module && Module._tavrin_frames_drawn ? Module._tavrin_frames_drawn()
                                                                    : 0);
    let drawn_before = 0;
    window.requestAnimationFrame = (callback) => {
      if (started !== null && drawn() !== drawn_before) self.frame_ms.push(performance.now() - started);
      started = null;
      return request((t) => {
        started = performance.now();
        drawn_before = drawn();
        callback(t);
      });
    };
  });
  await page.goto(address);
  await page.waitForFunction(() => document.documentElement.dataset.state !== "loading",
                             {timeout: START_TIMEOUT_MS, polling: 100});
  const cdp = await page.createCDPSession();
  const touch = async (type, points) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(([x, y], i) => ({x: x / 2, y: y / 2, id: i + 1, radiusX: 4,
                                                   radiusY: 4, force: 1}))});
  const pause = (ms) => new Promise((r) => setTimeout(r, ms));
  // The two first-start notes (frame units, as the browser tests press them).
  for (const at of [[360, 860], [212, 776]]) {
    await touch("touchStart", [at]);
    await pause(80);
    await touch("touchEnd", []);
    await pause(1500);
  }
  // Ten fingers on the first and third cells of the six strings, as bench_guitar holds them.
  const fingers = [];
  for (let f = 0; f < 10; f++) fingers.push([60 + 120 * (f % 6), 285 + 384 * Math.floor(f / 6)]);
  await touch("touchStart", fingers);
  await pause(300);
  await page.evaluate(() => { self.frame_ms = []; });
  for (let step = 0; step < STEPS; step++) {
    const dx = 40 * Math.sin(step * 0.3), dy = 30 * Math.cos(step * 0.2);
    await touch("touchMove", fingers.map(([x, y]) => [x + dx, y + dy]));
    await page.evaluate(() => self.next_animation_frame());
  }
  if (process.argv[3]) await page.screenshot({path: process.argv[3], clip: {x: 0, y: 0, width: 360, height: 640}});
  const ms = await page.evaluate(() => self.frame_ms.slice());
  await touch("touchEnd", []);
  ms.sort((a, b) => a - b);
  const at = (q) => ms[Math.min(ms.length - 1, Math.floor(q * ms.length))];
  console.log(`page_ten_finger_frame_ms ${at(0.5).toFixed(3)} ms`);
  console.log(`page_ten_finger_frame_p95_ms ${at(0.95).toFixed(3)} ms`);
  console.log(`page_frames_drawn ${ms.length} frames`);
  status = ms.length > STEPS / 2 ? 0 : 1;
} finally {
  await browser.close();
  for (const child of children) child.kill();
}
process.exit(status);
