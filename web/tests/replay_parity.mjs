// One headless replay run twice, by the desktop build and by the browser build inside headless
// Chromium: the first start, three fingers on the neck with a bend, a take recorded, named and
// saved, the exit dialog, the acoustic guitar's chord pad and a strum across it. Both must give
// the same trace and tree dumps byte for byte, the same shots (byte for byte, or at most a few
// colour values one level apart: the chord pad's chord names differ so in three pixels today, for
// a reason not found yet), and the master output and the saved take within 1 LSB (4 on an x86
// processor without fused multiply-adds, where the desktop's interpolator rounds twice).

import {execFileSync} from "node:child_process";
import {mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import path from "node:path";

import {check, decode, desktop, failed, finish, launch, root, run, serve} from "./support.mjs";

const REPLAY = `0.1 tap msg_dialog/dialog/btn_ok
0.3 tap latency_note/card/btn_ok
0.8 tree out/guitar.tsv
0.8 shot out/guitar.png
1.0 tap neck_setup/buttons/gui/btn_record
5.0 down 0 300 300
5.0 down 1 420 500
5.3 move 0 330 300
5.6 move 0 360 300
6.0 up 0
6.0 up 1
6.2 down 2 540 700
6.6 up 2
7.0 tap neck_setup/buttons/gui/btn_neck_setup
7.5 shot out/save_popup.png
7.6 tree out/save_popup.tsv
7.7 tap record_popup/popup/rec_name
7.75 type first take
7.8 tap record_popup/popup/rec_save
8.5 back
9.0 shot out/exit.png
9.1 tree out/exit.tsv
9.3 tap exit_dialog/dialog/guitar_mode/akustik_mode
11.0 tree out/pad.tsv
11.0 shot out/pad.png
11.2 down 0 230 1080
11.22 move 0 300 1080
11.24 move 0 380 1080
11.26 move 0 460 1080
11.28 move 0 540 1080
11.30 move 0 620 1080
11.32 move 0 690 1080
11.4 up 0
12.5 shot out/strum.png
13.0 quit
`;
const ARGS = ["--headless", "--replay", "replay.txt", "--user-data-dir", "data", "--trace",
              "--record-output", "out/master.wav"];
const TEXT = ["out/guitar.tsv", "out/save_popup.tsv", "out/exit.tsv", "out/pad.tsv"];
const PICTURES = ["out/guitar.png", "out/save_popup.png", "out/exit.png", "out/pad.png",
                  "out/strum.png"];
const SOUND = ["out/master.wav", "data/first take.wav"];

// The trace with the asset folder, which differs between the two, left out.
function normal_trace(text, assets) {
  return text.split("\n").filter((l) => l).map((l) => l.split(assets).join("ASSETS")).join("\n");
}

// Whether the desktop's interpolator fuses its multiply-adds, as the page's rounds them: on every
// ARM processor, and on an x86 one from AVX2 and FMA on (its wider clone).
function desktop_fuses() {
  if (process.arch !== "x64") return true;
  const flags = readFileSync("/proc/cpuinfo", "utf8").match(/^flags\s*:(.*)$/m);
  return !flags || (/\bavx2\b/.test(flags[1]) && /\bfma\b/.test(flags[1]));
}
const WAV_LSB = desktop_fuses() ? 1 : 4;

// 16-bit samples of a WAV file's data chunk.
function samples(bytes) {
  const buf = Buffer.from(bytes);
  for (let at = 12; at + 8 <= buf.length;) {
    const id = buf.toString("ascii", at, at + 4), size = buf.readUInt32LE(at + 4);
    if (id === "data") return new Int16Array(buf.buffer.slice(buf.byteOffset + at + 8,
                                                              buf.byteOffset + at + 8 + size));
    at += 8 + size + (size & 1);
  }
  return null;
}

function run_desktop(dir) {
  const work = path.join(dir, "desktop");
  mkdirSync(path.join(work, "out"), {recursive: true});
  writeFileSync(path.join(work, "replay.txt"), REPLAY);
  const trace = execFileSync(desktop, ARGS, {cwd: work}).toString();
  const files = {};
  for (const f of [...TEXT, ...PICTURES, ...SOUND]) files[f] = readFileSync(path.join(work, f));
  return {trace: normal_trace(trace, path.join(root, "build/release/assets")), files};
}

// A page of its own beside the build's files: the program started with the replay's arguments in
// a folder of the page's memory, its files read back once it has ended.
async function run_page(dir, browser) {
  const site = path.join(dir, "site");
  mkdirSync(site);
  for (const f of ["tavrin.js", "tavrin.wasm", "tavrin.worker.js", "tavrin.data", "samples.json",
                   "samples_loader.js", "samples_worker.js", "sample_synth.js",
                   "sample_synth.wasm"])
    symlinkSync(path.join(root, "build/web", f), path.join(site, f));
  writeFileSync(path.join(site, "index.html"), `<!doctype html>
<meta charset="utf-8">
<link rel="icon" href="data:,">
<script src="samples_loader.js"></script>
<script>
  self.trace = [];
  self.Module = {
    arguments: ${JSON.stringify(ARGS)},
    print: (line) => trace.push(line),
    printErr: (line) => console.error(line),
    preRun: [() => {
      FS.mkdirTree("/work/out");
      FS.writeFile("/work/replay.txt", ${JSON.stringify(REPLAY)});
      FS.chdir("/work");
    }],
    onExit: (status) => { self.exitStatus = status; },
  };
  tavrinSamples.attach(Module);
</script>
<script src="tavrin.js"></script>
`);
  const address = await serve(["--dir", site]);
  const page = await browser.newPage();
  const errors = [];
  page.on("console", (m) => {
    if (m.type() === "error" && !m.text().startsWith("Blocking on the main thread"))
      errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(e.message));
  const started = Date.now();
  await page.goto(address);
  await page.waitForFunction(() => self.exitStatus !== undefined, {timeout: 180000, polling: 200})
    .catch(() => {});
  const seconds = (Date.now() - started) / 1000;
  const result = await page.evaluate((names) => {
    const files = {};
    for (const name of names) {
      try {
        files[name] = Array.from(FS.readFile("/work/" + name));
      } catch (e) {
        files[name] = null;
      }
    }
    return {status: self.exitStatus, trace: self.trace.join("\n"), files};
  }, [...TEXT, ...PICTURES, ...SOUND]);
  await page.close();
  return {...result, trace: normal_trace(result.trace, "/assets"), errors, seconds};
}

async function main() {
  const dir = mkdtempSync(path.join(tmpdir(), "tavrin-replay-"));
  const browser = await launch();
  try {
    const want = run_desktop(dir);
    const got = await run_page(dir, browser);
    check(got.status === 0 && got.errors.length === 0, "the replay ends in the page with status 0",
          `status ${got.status}, ${got.seconds.toFixed(1)} s; ${got.errors.slice(-3).join(" | ")}`);
    const first_difference = () => {
      const a = want.trace.split("\n"), b = got.trace.split("\n");
      for (let i = 0; i < Math.max(a.length, b.length); i++)
        if (a[i] !== b[i]) return `line ${i + 1}: desktop "${a[i]}", page "${b[i]}"`;
      return "";
    };
    check(got.trace === want.trace && /sample start/.test(want.trace) &&
          /file first take\.wav/.test(want.trace) &&
          /screen scenes\/chord_parts\/chords_guitar/.test(want.trace),
          "the page's trace is the desktop's",
          first_difference() || `${want.trace.split("\n").length} lines`);
    const kept = (name, bytes) => {  // beside the desktop's, to look at
      mkdirSync(path.join(dir, "page", path.dirname(name)), {recursive: true});
      writeFileSync(path.join(dir, "page", name), bytes);
    };
    for (const name of TEXT) {
      const a = want.files[name], b = got.files[name] && Buffer.from(got.files[name]);
      if (b && !a.equals(b)) kept(name, b);
      check(b !== null && a.equals(b), `${name} is the desktop's byte for byte`,
            b ? `${b.length} bytes` : "missing in the page");
    }
    for (const name of PICTURES) {
      const a = want.files[name], b = got.files[name] && Buffer.from(got.files[name]);
      if (!b) {
        check(false, `${name} is the desktop's`, "missing in the page");
        continue;
      }
      if (a.equals(b)) {
        check(true, `${name} is the desktop's`, "byte for byte");
        continue;
      }
      kept(name, b);
      const [x, y] = await decode(browser, [a, b]);
      let off = 0, worst = 0;
      for (let i = 0; i < x.rgba.length; i++) {
        const d = Math.abs(x.rgba[i] - y.rgba[i]);
        if (d) off++;
        worst = Math.max(worst, d);
      }
      check(x.w === y.w && x.h === y.h && worst <= 1 && off <= 100, `${name} is the desktop's`,
            `${off} channel values differ, by at most ${worst}`);
    }
    for (const name of SOUND) {
      const a = samples(want.files[name]);
      const b = got.files[name] && samples(got.files[name]);
      let worst = 0, off = 0;
      if (a && b && a.length === b.length) {
        for (let i = 0; i < a.length; i++) {
          const d = Math.abs(a[i] - b[i]);
          if (d) off++;
          if (d > worst) worst = d;
        }
      }
      // The page rounds the interpolator's multiply-adds once, as the desktop's fused ones
      // (platform/audio/dsp/mul_add.h), so the same sums come out.
      check(a && b && a.length === b.length && worst <= WAV_LSB,
            `${name} is the desktop's within ${WAV_LSB} LSB`,
            b ? `${a.length} samples, ${off} differ, by at most ${worst}` : "missing in the page");
    }
  } finally {
    await browser.close();
  }
  if (!failed()) rmSync(dir, {recursive: true, force: true});
  else console.log(`files kept in ${dir}`);
}

run(main);
