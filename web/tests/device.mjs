// What the page asks of the phone, in headless Chromium, each seen as the player would: the sound
// starts on the first touch and the sound-delay note tells what this browser's output adds; the
// time from a touch to the worklet's first sounding block; the screen kept on while playing and
// let go while hidden; the storage answer said; a take shared through a share sheet or
// downloaded, with a notice either way; the phone's tilt bending the held note as the desktop's
// replay of the same tilt does; a refused tilt said, with the tilt keys still bending; and, where
// the browser has no AudioWorklet, the fingers heard through SDL's ScriptProcessor.

import {execFileSync} from "node:child_process";
import {existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import path from "node:path";

import {START_TIMEOUT_MS, VIEW, check, decode, desktop, failed, fingers, finish, launch,
        luma_spread, recording, run, serve, settle, touch} from "./support.mjs";

const OK = [360, 860];             // msg_dialog/dialog/btn_ok
const NOTE_OK = [212, 776];        // latency_note/card/btn_ok
const SETUP = [54, 1223];          // neck_setup/buttons/gui/btn_neck_setup
const WHAMMY = [196, 756];         // neck_setup/setup/fast_settings/.../btn_whammybar_mode
const CELL = [300, 300];           // a fret cell on the neck
const TOUCHES = 20;                // for the touch-to-sound figures
const MEASURED = {x: 82, y: 840, w: 556, h: 64};  // latency_note/card/measured, in the frame

// A fresh profile with `prelude` run before the page's own scripts.
async function open(browser, url, prelude = null, arg = undefined) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(VIEW);
  const log = {errors: [], console: ""};
  page.on("pageerror", (e) => log.errors.push(e.message));
  page.on("console", (m) => {
    log.console += m.text() + "\n";
    if (m.type() === "error" && !m.text().startsWith("Blocking on the main thread"))
      log.errors.push(m.text());
  });
  if (prelude) await page.evaluateOnNewDocument(prelude, arg);
  return {context, page, log, start: async () => {
    await page.goto(url);
    await page.waitForFunction(() => document.documentElement.dataset.state !== "loading",
                               {timeout: START_TIMEOUT_MS, polling: 100}).catch(() => {});
    await settle(page);
    return page.evaluate(() => document.documentElement.dataset.state);
  }};
}

async function step(page, [x, y]) {
  await touch(page, x, y);
  await settle(page);
}

// A finger put down on the frame (and lifted by the function returned).
async function hold(page, [x, y]) {
  const cdp = await page.createCDPSession();
  await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [
    {x: x / 2, y: y / 2, id: 1, radiusX: 4, radiusY: 4, force: 1}]});
  return async () => {
    await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
    await cdp.detach();
  };
}

// An analyser after the node the page's sound leaves through (`node` names it in the page).
async function listen(page, node) {
  return page.evaluate((expr) => {
    const source = eval(expr);
    if (!source) return false;
    const analyser = source.context.createAnalyser();
    analyser.fftSize = 4096;
    source.connect(analyser);
    self.test_analyser = analyser;
    return true;
  }, node);
}

async function heard(page) {
  return page.evaluate(() => {
    const data = new Float32Array(self.test_analyser.fftSize);
    self.test_analyser.getFloatTimeDomainData(data);
    return Array.from(data);
  });
}

function loudest(samples) {
  return samples.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
}

// The period (in frames, with a parabola through the peak) of a sounding note: the first lag
// whose normalised autocorrelation comes within a tenth of the best one.
function period(samples) {
  const n = samples.length, most = 1000, corr = [];
  for (let lag = 0; lag <= most; lag++) {
    let s = 0, e0 = 0, e1 = 0;
    for (let i = 0; i + lag < n; i++) {
      s += samples[i] * samples[i + lag];
      e0 += samples[i] * samples[i];
      e1 += samples[i + lag] * samples[i + lag];
    }
    corr.push(s / Math.sqrt(e0 * e1 + 1e-20));
  }
  let best = 0;
  for (let lag = 20; lag < most; lag++) best = Math.max(best, corr[lag]);
  for (let lag = 20; lag < most; lag++) {
    if (corr[lag] >= 0.9 * best && corr[lag] >= corr[lag - 1] && corr[lag] >= corr[lag + 1]) {
      const a = corr[lag - 1], b = corr[lag], c = corr[lag + 1];
      const d = a - 2 * b + c;
      return lag + (d ? (a - c) / (2 * d) : 0);
    }
  }
  return NaN;
}

// Pitch after / pitch before.
function bend(before, after) {
  return period(before) / period(after);
}

// The desktop's headless replay of the same note and tilt: its master output at the same two
// moments.
const TILT = [2, 3.7, 5.4, 7.1, 8.8];
function desktop_bend(dir) {
  const lines = ["0.05 accel " + TILT[0], "0.1 tap msg_dialog/dialog/btn_ok",
                 "0.3 tap latency_note/card/btn_ok", "0.8 tap neck_setup/buttons/gui/btn_neck_setup",
                 "1.3 tap neck_setup/setup/fast_settings/whammy_bar_mode/btn_whammybar_mode",
                 "1.6 tap neck_setup/buttons/gui/btn_neck_setup", `2.5 down 0 ${CELL[0]} ${CELL[1]}`,
                 ...TILT.slice(1).map((y, i) => `${(3.0 + 0.05 * i).toFixed(2)} accel ${y}`),
                 "3.8 up 0", "4.0 quit"];
  writeFileSync(path.join(dir, "tilt.txt"), lines.join("\n") + "\n");
  const out = path.join(dir, "tilt.wav");
  execFileSync(desktop, ["--headless", "--touch-screen", "--replay", path.join(dir, "tilt.txt"),
                         "--user-data-dir", path.join(dir, "tilt-data"), "--record-output", out]);
  const wav = readFileSync(out);
  const at = wav.indexOf("data") + 8;
  const pcm = new Int16Array(wav.buffer.slice(wav.byteOffset + at));
  const window = (seconds) => {
    const first = Math.round(seconds * 44100) * 2;
    return Array.from({length: 4096}, (_, i) => pcm[first + 2 * i] / 32768);
  };
  return bend(window(2.8), window(3.5));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The sound starts suspended until a gesture resumes it (as on a phone; headless Chromium would
// start it at once); a fake screen lock and page visibility that say what was asked of them; the
// browser refusing persistent storage; a share sheet that takes files, answering as told.
function phone_prelude() {
  const Real = self.AudioContext;
  self.AudioContext = class extends Real {
    constructor(options) {
      super(options);
      this.suspend();
    }
  };
  self.test_wake = [];
  let visibility = "visible";
  Object.defineProperty(document, "visibilityState", {get: () => visibility});
  Object.defineProperty(document, "hidden", {get: () => visibility !== "visible"});
  self.test_set_visibility = (v) => {
    visibility = v;
    document.dispatchEvent(new Event("visibilitychange"));
  };
  Object.defineProperty(navigator, "wakeLock", {value: {request: async (type) => {
    test_wake.push("request " + type);
    const lock = new EventTarget();
    lock.released = false;
    lock.release = async () => {
      if (lock.released) return;
      lock.released = true;
      test_wake.push("release");
      lock.dispatchEvent(new Event("release"));
    };
    return lock;
  }}});
  navigator.storage.persisted = async () => false;
  navigator.storage.persist = async () => false;
  self.test_shared = [];
  self.test_share_answer = null;  // null: taken; else the name of the error it fails with
  navigator.canShare = (data) => Array.isArray(data.files) && data.files.length > 0;
  navigator.share = async (data) => {
    if (test_share_answer) throw new DOMException("test", test_share_answer);
    for (const file of data.files)
      test_shared.push({name: file.name, type: file.type,
                        bytes: Array.from(new Uint8Array(await file.arrayBuffer()))});
  };
}

async function notice(page) {
  return page.evaluate(() => {
    const n = document.getElementById("notice");
    return n.hidden ? "" : n.textContent;
  });
}

async function phone(browser, url, work) {
  const {page, log, context, start} = await open(browser, url + "?trace", phone_prelude);
  const state = await start();
  check(state === "running", "the page runs with the phone's answers faked", state);
  const sound = () => page.evaluate(() => Module.tavrinAudio.context.state);
  const before = await sound();
  await step(page, OK);
  const after = await sound();
  check(before === "suspended" && after === "running", "the first touch starts the sound",
        `before ${before}, after ${after}`);

  // The note tells the figure of this browser's output, as the page itself reads it.
  const shown = (log.console.match(/latency note Measured here: .*/) || [""])[0];
  const page_figures = await page.evaluate(() => {
    const a = Module.tavrinAudio;
    return {browser: 1000 * (a.context.baseLatency + (a.context.outputLatency || 0)),
            ready: 1000 * a.counts()[3] / 44100};
  });
  // The ring's lead is whole blocks, and only grows (after a dropout) in the moments since.
  const said = (shown.match(/[0-9.]+ ms/g) || []).map(parseFloat);
  const blocks = said[1] / (1000 * 256 / 44100);
  check(said.length === 3 && Math.abs(said[2] - page_figures.browser) < 0.1 &&
        Math.abs(blocks - Math.round(blocks)) < 0.01 && blocks >= 2 &&
        said[1] <= page_figures.ready + 0.1 &&
        Math.abs(said[0] - said[1] - said[2]) < 0.11 && page_figures.browser > 0,
        "the sound-delay note tells the browser's latency and the ring's blocks",
        `${shown}; page: ${JSON.stringify(page_figures)}`);
  const [note] = await decode(browser, [await page.screenshot({type: "png", clip:
    {x: MEASURED.x / 2, y: MEASURED.y / 2, width: MEASURED.w / 2, height: MEASURED.h / 2}})]);
  check(luma_spread(note) > 8, "the measured figure is drawn on the note",
        `luma spread ${luma_spread(note).toFixed(1)}`);
  await step(page, NOTE_OK);

  // Touch to the first sounding block: the touch event's time on the page's clock, and the
  // worklet's block moved onto it from the audio context's clock.
  await page.evaluate(() => {
    self.test_touches = [];
    document.addEventListener("touchstart", (e) => test_touches.push(e.timeStamp), true);
  });
  const delays = [];
  for (let i = 0; i < TOUCHES; i++) {
    const onsets = await page.evaluate(() => Module.tavrinAudio.onsets.length);
    const lift = await hold(page, CELL);
    await sleep(250);
    await lift();
    await page.waitForFunction(() => Module.tavrinAudio.counts()[1] > 0, {timeout: 2000});
    await sleep(1200);
    const d = await page.evaluate((n) => {
      const a = Module.tavrinAudio.onsets;
      if (a.length <= n) return null;
      const o = a[n];
      return o.page - (o.now - o.context) * 1000 - test_touches[test_touches.length - 1];
    }, onsets);
    if (d !== null) delays.push(d);
  }
  delays.sort((a, b) => a - b);
  const pick = (q) => delays[Math.max(0, Math.ceil(q * delays.length) - 1)];
  check(delays.length === TOUCHES && delays[delays.length - 1] < 100,
        "every touch on a cell is heard within 100 ms", delays.map((d) => d.toFixed(1)).join(" "));
  if (delays.length)
    console.log(`touch to the worklet's first sounding block: median ${pick(0.5).toFixed(1)}, ` +
                `p95 ${pick(0.95).toFixed(1)}, worst ${delays[delays.length - 1].toFixed(1)} ms ` +
                `(the browser adds ${page_figures.browser.toFixed(1)} ms after it)`);

  // The screen stays on while playing, is let go while the page is hidden, and asked for again.
  const wake = [await page.evaluate(() => test_wake.join(", "))];
  await page.evaluate(() => test_set_visibility("hidden"));
  await sleep(100);
  wake.push(await page.evaluate(() => test_wake.join(", ")));
  await page.evaluate(() => test_set_visibility("visible"));
  await sleep(100);
  wake.push(await page.evaluate(() => test_wake.join(", ")));
  check(wake[0] === "request screen" && wake[1] === "request screen, release" &&
        wake[2] === "request screen, release, request screen",
        "the screen is kept on after a touch, let go while hidden and kept on again",
        wake.join(" | "));

  // Storage the browser would not promise to keep: said in the page's state and on the console,
  // and to the player once a recording is kept.
  const storage = await page.evaluate(() => document.documentElement.dataset.storage);
  await touch(page, 392, 1111);  // neck_setup/buttons/gui/btn_record, then its count-in
  await recording(page);
  await fingers(page, [CELL]);
  await step(page, SETUP);  // stop: the save popup
  await step(page, [304, 564]);  // record_popup/popup/rec_name
  await page.keyboard.type("first take");
  await settle(page);
  await step(page, [544, 740]);  // record_popup/popup/rec_save
  const kept_notice = await page.waitForFunction(
    () => /may clear them/.test(document.getElementById("notice").textContent),
    {timeout: 5000, polling: 100}).then(() => notice(page), () => notice(page));
  check(storage === "best-effort" && /may clear the documents/.test(log.console) &&
        /kept in this browser, which may clear them/.test(kept_notice),
        "the browser's refusal to keep the storage is said, to the player once a take is kept",
        `${storage}; ${JSON.stringify(kept_notice)}`);

  // The take shared: handed whole to a share sheet that takes it, downloaded where the sheet
  // would not open; a notice says which.
  const downloads = path.join(work, "downloads");
  const browser_cdp = await browser.target().createCDPSession();
  await browser_cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads,
                                                         browserContextId: context.id});
  await step(page, SETUP);  // the setup panel
  await step(page, [144, 978]);  // neck_setup/setup/btn_playlist
  await step(page, [360, 240]);  // record_playlist/scroll/list/1
  const stored = await page.evaluate(() =>
    Array.from(FS.readFile("/home/web_user/.local/share/tavrin/first take.wav")));
  const shares = [];
  for (const answer of [null, "NotAllowedError", "AbortError"]) {
    await page.evaluate((a) => {
      test_share_answer = a;
      document.getElementById("notice").hidden = true;
    }, answer);
    await step(page, [524, 1184]);  // record_playlist/transport/btn_share
    const file = path.join(downloads, "first take.wav");
    for (let i = 0; i < 30 && answer === "NotAllowedError" && !existsSync(file); i++) await sleep(100);
    shares.push({answer, notice: await notice(page),
                 shared: await page.evaluate(() => test_shared.splice(0)),
                 downloaded: existsSync(file) ? readFileSync(file) : null});
    if (existsSync(file)) rmSync(file);
  }
  const whole = (bytes) => bytes !== null && Buffer.from(bytes).equals(Buffer.from(stored));
  const [taken, refused, closed] = shares;
  // The take's notes go with it: its MIDI file, a Standard MIDI File.
  const midi = taken.shared[1];
  check(stored.length > 44100 && taken.shared.length === 2 && whole(taken.shared[0].bytes) &&
        taken.shared[0].type === "audio/wav" && !taken.downloaded &&
        midi.name === "first take.mid" && midi.type === "audio/midi" &&
        String.fromCharCode(...midi.bytes.slice(0, 4)) === "MThd" &&
        /first take\.wav and first take\.mid were shared/.test(taken.notice),
        "a share sheet that takes files gets the take whole with its MIDI file, and the notice says both were shared",
        `${taken.shared.length} shared, notice ${JSON.stringify(taken.notice)}`);
  check(refused.shared.length === 0 && whole(refused.downloaded) &&
        /did not open \(NotAllowedError\).*downloaded instead/.test(refused.notice),
        "a share sheet that does not open leaves the take downloaded whole, and says so",
        `downloaded ${refused.downloaded ? refused.downloaded.length : "nothing"}, ` +
        `notice ${JSON.stringify(refused.notice)}`);
  check(!closed.downloaded && /were not shared/.test(closed.notice),
        "a share sheet closed by the player downloads nothing, and the notice says so",
        JSON.stringify(closed.notice));
  check(log.errors.length === 0, "no error on the phone page's console", log.errors.join(" | "));
  await context.close();
}

// The whammy bar on, from the guitar screen's setup panel.
async function whammy_on(page) {
  for (const at of [OK, NOTE_OK, SETUP, WHAMMY, SETUP]) await step(page, at);
}

// The phone's tilt from its motion sensor (Chromium's sensors overridden): the held note bends as
// the desktop's replay of the same tilt bends it.
async function tilt(browser, url, work) {
  const {page, log, context, start} = await open(browser, url);
  await context.overridePermissions(new URL(url).origin, ["accelerometer", "gyroscope"]);
  const cdp = await page.createCDPSession();
  const sensors = ["accelerometer", "linear-acceleration", "gyroscope"];
  for (const type of sensors)
    await cdp.send("Emulation.setSensorOverrideEnabled", {enabled: true, type,
                                                          metadata: {available: true}});
  const tilt_to = async (y) => {
    for (const type of sensors)
      await cdp.send("Emulation.setSensorOverrideReadings", {type, reading: {xyz:
        {x: 0, y: type === "accelerometer" ? y : 0, z: 0}}});
  };
  await tilt_to(TILT[0]);
  await start();
  await whammy_on(page);
  await listen(page, "Module.tavrinAudio.node");
  const lift = await hold(page, CELL);
  await sleep(300);
  const before = await heard(page);
  for (const y of TILT.slice(1)) {
    await tilt_to(y);
    await sleep(50);
  }
  await sleep(300);
  const after = await heard(page);
  await lift();
  const page_bend = bend(before, after), desktop = desktop_bend(work);
  check(loudest(before) > 0.01 && desktop < 0.97 && Math.abs(page_bend - desktop) < 0.01,
        "tilting the phone bends the held note as the desktop's replay of the same tilt does",
        `pitch after / before: page ${page_bend.toFixed(4)}, desktop ${desktop.toFixed(4)}`);
  check(log.errors.length === 0, "no error on the tilted page's console", log.errors.join(" | "));
  await context.close();
}

// A browser without AudioWorklet, that refuses the tilt, keeps its storage and has no screen
// lock: SDL's ScriptProcessor plays, the refusal is said and the tilt keys still bend the note.
function bare_prelude() {
  delete self.AudioWorkletNode;
  DeviceMotionEvent.requestPermission = async () => "denied";
  Object.defineProperty(navigator, "wakeLock", {value: undefined});
  navigator.storage.persisted = async () => false;
  navigator.storage.persist = async () => true;
}

async function bare(browser, url) {
  const {page, log, context, start} = await open(browser, url, bare_prelude);
  const state = await start();
  const driver = await page.evaluate(() => `${!!Module.tavrinAudio} ` +
    `${!!(Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode)}`);
  await touch(page, ...OK);
  const refusal = await page.waitForFunction(
    () => document.documentElement.dataset.motion === "refused", {timeout: 5000, polling: 50})
    .then(() => notice(page), () => notice(page));
  check(/Tilting the phone will not bend notes/.test(refusal) && /by touch still works/.test(refusal),
        "a refused tilt is said on the first touch", JSON.stringify(refusal));
  await settle(page);
  for (const at of [NOTE_OK, SETUP, WHAMMY, SETUP]) await step(page, at);
  await listen(page, "Module.SDL2.audio.scriptProcessorNode");
  const lift = await hold(page, CELL);
  await sleep(300);
  const before = await heard(page);
  await page.keyboard.down("ArrowUp");
  await sleep(800);
  await page.keyboard.up("ArrowUp");
  await sleep(200);
  const after = await heard(page);
  await lift();
  check(state === "running" && driver === "false true" && loudest(before) > 0.01,
        "without AudioWorklet the fingers are heard through SDL's ScriptProcessor",
        `state ${state}, worklet / script processor ${driver}, loudest ${loudest(before)}`);
  const keys_bend = bend(before, after);
  check(Math.abs(keys_bend - 1) > 0.03, "with the tilt refused, the tilt keys still bend the note",
        `pitch after / before ${keys_bend.toFixed(4)}`);
  const storage = await page.evaluate(() => document.documentElement.dataset.storage);
  check(storage === "persistent" && /keeps the documents until/.test(log.console),
        "storage the browser keeps is said so", storage);
  check(log.errors.length === 0, "no error without AudioWorklet and screen lock",
        log.errors.join(" | "));
  await context.close();
}

async function main() {
  const work = mkdtempSync(path.join(tmpdir(), "tavrin-device-"));
  const browser = await launch();
  try {
    const url = await serve([]);
    await phone(browser, url, work);
    await tilt(browser, url, work);
    await bare(browser, url);
    if (!failed()) rmSync(work, {recursive: true, force: true});
    else console.log(`files kept in ${work}`);
  } finally {
    await browser.close();
  }
}

run(main);
