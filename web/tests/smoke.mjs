// The page as a player meets it, in headless Chromium: served cross-origin isolated it starts the
// app and draws; touches answer the first-start dialogs and the back gesture opens the exit
// dialog, each as the desktop's headless replay of the same steps draws it; three fingers start
// the desktop's samples; a still screen draws nothing and asks the browser for (almost) no
// frames; a choice survives a reload, also without a network; a reload mid-take offers the take
// back; quitting mid-take from the exit dialog closes the page with the take finished and stored;
// a take given a typed name, saved and shared
// is downloaded whole, and sharing the app fills the clipboard; on a host without the isolation
// headers the service worker makes the page run, and without the service worker the page says
// what is missing. Prints the first-frame time and the touch-to-sound time.

import {execFileSync} from "node:child_process";
import {existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import path from "node:path";

import {START_TIMEOUT_MS, VIEW, check, children, decode, desktop, difference, failed, fingers,
        finish, launch, luma_spread, recording, run, serve, settle, touch} from "./support.mjs";

// The desktop's own picture of the same moments: a headless replay of the same taps.
function desktop_shots(dir) {
  const replay = [
    "0.5 shot " + path.join(dir, "first.png"),
    "0.6 tap msg_dialog/dialog/btn_ok",
    "2.0 shot " + path.join(dir, "after_ok.png"),
    "2.1 tap latency_note/card/btn_ok",
    "3.5 shot " + path.join(dir, "guitar.png"),
    "3.6 back",
    "5.0 shot " + path.join(dir, "exit.png"),
    "5.1 quit",
  ].join("\n");
  writeFileSync(path.join(dir, "replay.txt"), replay + "\n");
  execFileSync(desktop, ["--headless", "--touch-screen", "--replay", path.join(dir, "replay.txt"),
                         "--user-data-dir", path.join(dir, "desktop-data")]);
  return ["first", "after_ok", "guitar", "exit"].map((n) =>
    readFileSync(path.join(dir, n + ".png")));
}

// The sample starts a desktop headless replay hears for three fingers landing on the neck, as
// "sample start sound/... pitch P bus B" (the asset folder left out).
const FINGERS = [[300, 300], [420, 500], [540, 700]];
function sample_starts(trace) {
  return trace.split("\n").filter((l) => / sample start /.test(l))
    .map((l) => l.replace(/^[0-9.]+ /, "").replace(/ \S*\/sound\//, " sound/"));
}
function desktop_sample_starts(dir) {
  const replay = ["0.1 tap msg_dialog/dialog/btn_ok", "0.3 tap latency_note/card/btn_ok",
                  ...FINGERS.map(([x, y], i) => `1.0 down ${i} ${x} ${y}`),
                  ...FINGERS.map((_, i) => `1.5 up ${i}`), "2.0 quit"].join("\n");
  writeFileSync(path.join(dir, "fingers.txt"), replay + "\n");
  const trace = execFileSync(desktop, ["--headless", "--touch-screen", "--trace", "--replay",
                                       path.join(dir, "fingers.txt"),
                                       "--user-data-dir", path.join(dir, "fingers-data")]);
  return sample_starts(trace.toString());
}

// The desktop's second start after "Don't show again", and its first start, both settled.
function desktop_second_start(dir) {
  const data = path.join(dir, "second-data");
  const run = (name, lines) => {
    writeFileSync(path.join(dir, name), lines.join("\n") + "\n");
    execFileSync(desktop, ["--headless", "--touch-screen", "--replay", path.join(dir, name),
                           "--user-data-dir", data]);
  };
  run("first_start.txt", ["2.0 shot " + path.join(dir, "first_start.png"),
                          "2.1 tap msg_dialog/dialog/btn_ok",
                          "2.3 tap latency_note/card/btn_dont_show", "3.0 quit"]);
  run("second_start.txt", ["2.0 shot " + path.join(dir, "second_start.png"), "2.1 quit"]);
  return ["second_start", "first_start"].map((n) => readFileSync(path.join(dir, n + ".png")));
}

async function page_shot(page) {
  return page.screenshot({type: "png", clip: {x: 0, y: 0, width: 360, height: 640}});
}

async function main() {
  const work = mkdtempSync(path.join(tmpdir(), "tavrin-web-"));
  const browser = await launch();
  try {
    const [isolated, plain] = await Promise.all([serve([]), serve(["--no-isolation"])]);
    const reference = await decode(browser, desktop_shots(work));

    // Each part in a fresh profile: no documents stored by another.
    const page = await (await browser.createBrowserContext()).newPage();
    await page.setViewport(VIEW);
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    // Emscripten warns once when the start waits on its threads (the key, the tables): expected.
    page.on("console", (m) => {
      if (m.type() === "error" && !m.text().startsWith("Blocking on the main thread"))
        errors.push(m.text());
    });
    // The animation frames the page asks the browser for, counted.
    await page.evaluateOnNewDocument(() => {
      self.frames_asked = 0;
      const ask = self.requestAnimationFrame.bind(self);
      self.requestAnimationFrame = (f) => {
        self.frames_asked++;
        return ask(f);
      };
    });
    await page.goto(isolated);
    let first_frame_ms = null;
    try {
      await page.waitForFunction(() => document.documentElement.dataset.state !== "loading",
                                 {timeout: START_TIMEOUT_MS, polling: 100});
      first_frame_ms = await page.evaluate(() => document.documentElement.dataset.firstFrameMs);
    } catch (e) {
      // reported below
    }
    const state = await page.evaluate(() => document.documentElement.dataset.state);
    check(state === "running", "the isolated page runs the app",
          `state ${state}; ${errors.slice(-3).join(" | ")}`);
    if (state === "running") {
      console.log(`first frame: ${first_frame_ms} ms after the page was opened`);
      await settle(page);
      const shots = [await page_shot(page)];
      const sound = () => page.evaluate(() => {
        const audio = Module.tavrinAudio;
        return audio ? `${audio.context.state} ${audio.context.sampleRate}` : "none";
      });
      const sound_before = await sound();
      await touch(page, 360, 860);  // msg_dialog/dialog/btn_ok
      await settle(page);
      shots.push(await page_shot(page));
      await touch(page, 212, 776);  // latency_note/card/btn_ok
      await settle(page);
      shots.push(await page_shot(page));
      // An untouched screen draws nothing, and runs no frames once its timers are done.
      const counts = () => page.evaluate(() => [Module._tavrin_frames_run(),
                                                Module._tavrin_frames_drawn()]);
      const asked = () => page.evaluate(() => self.frames_asked);
      const [before, asked_before, busy_before] = [await counts(), await asked(),
                                                   (await page.metrics()).TaskDuration];
      await new Promise((r) => setTimeout(r, 2000));
      const [after, asked_after, busy_after] = [await counts(), await asked(),
                                                (await page.metrics()).TaskDuration];
      check(after[1] === before[1] && after[0] - before[0] <= 2,
            "a still guitar screen draws nothing and runs (almost) no frames",
            `frames run ${before[0]} -> ${after[0]}, drawn ${before[1]} -> ${after[1]}`);
      // A wake-up each half second at most, and the main thread all but idle.
      const busy_ms = (busy_after - busy_before) * 1000;
      check(asked_after - asked_before <= 6 && busy_ms < 200,
            "a still page asks the browser for (almost) no animation frames and sits idle",
            `${asked_after - asked_before} animation frames asked in 2 s, ` +
            `main thread busy ${busy_ms.toFixed(1)} ms`);
      // The phone's back gesture: the page's history steps back.
      await page.evaluate(() => history.back());
      await settle(page);
      shots.push(await page_shot(page));
      const sound_after = await sound();
      // Headless Chromium starts sound without a gesture, so only the outcome is seen here.
      check(sound_after === "running 44100", "the sound runs at 44.1 kHz after the first touches",
            `before ${sound_before}, after ${sound_after}`);
      const got = await decode(browser, shots);
      for (let i = 0; i < shots.length; i++)
        writeFileSync(path.join(work, `web_${i}.png`), shots[i]);
      check(luma_spread(got[0]) > 20, "the first frame is drawn (not a blank canvas)",
            `luma spread ${luma_spread(got[0]).toFixed(1)}`);
      const names = ["the first-start dialog", "the sound-delay note after OK",
                     "the guitar screen after both OKs", "the exit dialog after the back gesture"];
      for (let i = 0; i < names.length; i++) {
        const d = difference(got[i], reference[i]);
        const others = reference.filter((_, j) => j !== i).map((r) => difference(got[i], r));
        check(d < 2.5 && others.every((o) => o > d * 2 + 2),
              `${names[i]} looks as on the desktop`,
              `difference ${d.toFixed(2)}, ` +
              `to the other moments ${others.map((o) => o.toFixed(2))}`);
      }
    }
    check(errors.length === 0, "no error on the page's console", errors.slice(-3).join(" | "));
    await page.close();

    // Three fingers on the neck, with the app's trace on the console.
    const traced = await (await browser.createBrowserContext()).newPage();
    await traced.setViewport(VIEW);
    let trace = "";
    traced.on("console", (m) => { trace += m.text() + "\n"; });
    await traced.goto(isolated + "?trace");
    await traced.waitForFunction(() => document.documentElement.dataset.state !== "loading",
                                 {timeout: START_TIMEOUT_MS, polling: 100}).catch(() => {});
    await settle(traced);
    await touch(traced, 360, 860);
    await settle(traced);
    await touch(traced, 212, 776);
    await settle(traced);
    const before_fingers = await traced.evaluate(() => {
      Module.tavrinAudio.onsets.length = 0;
      return performance.now();
    });
    await fingers(traced, FINGERS);
    await settle(traced);
    // The worklet plays it: sound starts after the touch, with the lead it keeps ready.
    const played = await traced.evaluate((t0) => {
      const a = Module.tavrinAudio;
      const [taken, rendered, underruns, lead] = a.counts();
      return {onset_ms: a.onsets.length ? a.onsets[0].page - t0 : null, taken, rendered,
              underruns, lead, latency_ms: 1000 * (a.context.baseLatency +
                                                   (a.context.outputLatency || 0))};
    }, before_fingers);
    check(played.onset_ms !== null && played.onset_ms < 200 && played.taken > 44100,
          "the fingers are heard through the audio worklet", JSON.stringify(played));
    if (played.onset_ms !== null)
      console.log(`touch to the worklet's first sounding block: ${played.onset_ms.toFixed(1)} ms ` +
                  `(lead ${played.lead} frames; ` +
                  `the browser adds ${played.latency_ms.toFixed(1)} ms)`);
    const want = desktop_sample_starts(work);
    const heard = sample_starts(trace);
    check(want.length === 3 && JSON.stringify(heard) === JSON.stringify(want),
          "three fingers on the neck start the desktop's three samples at its pitches",
          `page: ${JSON.stringify(heard)}; desktop: ${JSON.stringify(want)}`);
    await traced.close();

    // What the player chose stays after a reload: "Don't show again" on the sound-delay note,
    // then a reload shows what the desktop's second start with the same documents shows.
    // (A server of its own, stopped for the start without a network below.)
    const own_server = children.length;
    const own = await serve([]);
    const kept = await (await browser.createBrowserContext()).newPage();
    await kept.setViewport(VIEW);
    await kept.goto(own);
    await kept.waitForFunction(() => document.documentElement.dataset.state !== "loading",
                               {timeout: START_TIMEOUT_MS, polling: 100}).catch(() => {});
    await settle(kept);
    await touch(kept, 360, 860);  // msg_dialog/dialog/btn_ok
    await settle(kept);
    const stored_before = await kept.evaluate(() => Module.documentsStored || 0);
    await touch(kept, 498, 776);  // latency_note/card/btn_dont_show
    await settle(kept);
    await kept.waitForFunction((n) => (Module.documentsStored || 0) > n, {timeout: 10000}, 
                               stored_before).catch(() => {});
    await kept.reload();
    await kept.waitForFunction(() => document.documentElement.dataset.state !== "loading",
                               {timeout: START_TIMEOUT_MS, polling: 100}).catch(() => {});
    await settle(kept);
    const [second] = await decode(browser, [await page_shot(kept)]);
    const [want_second, want_first] = await decode(browser, desktop_second_start(work));
    const d_second = difference(second, want_second), d_first = difference(second, want_first);
    check(d_second < 2.5 && d_first > d_second * 2 + 2,
          "after a reload the documents are still there: the second start shows no dialog",
          `difference ${d_second.toFixed(2)} to the desktop's second start, ` +
          `${d_first.toFixed(2)} to a first start`);
    // Without a network (the server gone) the kept build starts, with the documents.
    children[own_server].kill();
    await new Promise((r) => children[own_server].once("exit", r));
    await kept.reload();
    await kept.waitForFunction(() => document.documentElement.dataset.state !== "loading",
                               {timeout: START_TIMEOUT_MS, polling: 100}).catch(() => {});
    await settle(kept);
    const [offline] = await decode(browser, [await page_shot(kept)]);
    const d_offline = difference(offline, want_second);
    check(d_offline < 2.5, "without a network the page starts from what its service worker kept",
          `state ${await kept.evaluate(() => document.documentElement.dataset.state)}, ` +
          `difference ${d_offline.toFixed(2)} to the desktop's second start`);
    await kept.close();

    // A reload in the middle of a take offers it back, as a start after a kill does on the
    // desktop, and keeping it lists it with what was played.
    const taking = await (await browser.createBrowserContext()).newPage();
    await taking.setViewport(VIEW);
    await taking.goto(isolated);
    await taking.waitForFunction(() => document.documentElement.dataset.state !== "loading",
                                 {timeout: START_TIMEOUT_MS, polling: 100}).catch(() => {});
    await settle(taking);
    await touch(taking, 360, 860);  // msg_dialog/dialog/btn_ok
    await settle(taking);
    await touch(taking, 212, 776);  // latency_note/card/btn_ok
    await settle(taking);
    await touch(taking, 392, 1111);  // neck_setup/buttons/gui/btn_record, then its count-in
    await recording(taking);
    await fingers(taking, [[300, 300]]);
    await new Promise((r) => setTimeout(r, 1500));
    const stored = await taking.evaluate(() => Module.documentsStored || 0);
    await taking.waitForFunction((n) => (Module.documentsStored || 0) > n, {timeout: 10000},
                                 stored).catch(() => {});
    await taking.reload();
    await taking.waitForFunction(() => document.documentElement.dataset.state !== "loading",
                                 {timeout: START_TIMEOUT_MS, polling: 100}).catch(() => {});
    await settle(taking);
    await touch(taking, 212, 776);  // latency_note/card/btn_ok
    await settle(taking);
    await touch(taking, 212, 776);  // recover_take/card/btn_keep
    await settle(taking);
    const recovered = await taking.evaluate(() => {
      const dir = "/home/web_user/.local/share/tavrin";
      const names = FS.readdir(dir).filter((n) => n.endsWith(".wav"));
      const data = names.length ? FS.readFile(dir + "/" + names[0]) : new Uint8Array(12);
      const view = new DataView(data.buffer, data.byteOffset, data.length);
      let pcm = new Int16Array(0);
      for (let at = 12; at + 8 <= data.length;) {
        const id = String.fromCharCode(...data.subarray(at, at + 4));
        const size = view.getUint32(at + 4, true);
        if (id === "data") {
          pcm = new Int16Array(data.slice(at + 8, at + 8 + size).buffer);
          break;
        }
        at += 8 + size + (size & 1);
      }
      let loudest = 0;
      for (const v of pcm) loudest = Math.max(loudest, Math.abs(v));
      return {names, seconds: pcm.length / 2 / 44100, loudest};
    });
    check(recovered.names.length === 1 && /^take recovered/.test(recovered.names[0]) &&
          recovered.seconds > 1 && recovered.loudest > 1000,
          "a reload in the middle of a take offers it back, and the kept take holds the note",
          JSON.stringify(recovered));
    await taking.close();

    // Quitting from the exit dialog in the middle of a take: the page closes with status 0, and
    // what the app does at its end happened: the take finished (its header describes every frame
    // written), and the folder stored after the end.
    const quitting = await (await browser.createBrowserContext()).newPage();
    await quitting.setViewport(VIEW);
    await quitting.goto(isolated);
    await quitting.waitForFunction(() => document.documentElement.dataset.state !== "loading",
                                   {timeout: START_TIMEOUT_MS, polling: 100}).catch(() => {});
    await settle(quitting);
    await touch(quitting, 360, 860);  // msg_dialog/dialog/btn_ok
    await settle(quitting);
    await touch(quitting, 212, 776);  // latency_note/card/btn_ok
    await settle(quitting);
    await touch(quitting, 392, 1111);  // neck_setup/buttons/gui/btn_record, then its count-in
    await recording(quitting);
    await fingers(quitting, [[300, 300]]);
    await quitting.evaluate(() => history.back());
    await new Promise((r) => setTimeout(r, 1500));  // the exit dialog up (the take blinks on)
    await touch(quitting, 360, 976);  // exit_dialog/dialog/bt_exit
    await quitting.waitForFunction(() => document.documentElement.dataset.state === "stopped",
                                   {timeout: 20000, polling: 100}).catch(() => {});
    // The take as the browser's storage holds it (IDBFS keeps each file under its path).
    const quit = await quitting.evaluate(async () => {
      const dir = "/home/web_user/.local/share/tavrin";
      const stored = async () => {
        const db = await new Promise((resolve, reject) => {
          const open = indexedDB.open(dir);
          open.onsuccess = () => resolve(open.result);
          open.onerror = () => reject(open.error);
        });
        const entry = await new Promise((resolve) => {
          const get = db.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA")
            .get(dir + "/recording_in_progress.take");
          get.onsuccess = () => resolve(get.result);
          get.onerror = () => resolve(null);
        });
        db.close();
        if (!entry || !entry.contents) return null;
        const data = new Uint8Array(entry.contents);
        return {bytes: data.length,
                described: new DataView(data.buffer, data.byteOffset).getUint32(40, true)};
      };
      let take = null;
      for (let i = 0; i < 50; i++) {
        take = await stored().catch(() => null);
        if (take && take.described === take.bytes - 44) break;
        await new Promise((r) => setTimeout(r, 200));
      }
      return {state: document.documentElement.dataset.state,
              notice: document.getElementById("notice").textContent, take};
    });
    check(quit.state === "stopped" && /has closed/.test(quit.notice) && quit.take !== null &&
          quit.take.bytes > 44100 && quit.take.described === quit.take.bytes - 44,
          "quitting mid-take closes the page, the take finished and stored",
          JSON.stringify(quit));
    await quitting.close();

    // A take recorded, named by typing and saved is listed, and sharing it (no share sheet in
    // this browser) downloads the stored file; sharing the app copies its text to the clipboard.
    const sharing_context = await browser.createBrowserContext();
    await sharing_context.overridePermissions(new URL(isolated).origin,
                                              ["clipboard-read", "clipboard-sanitized-write"]);
    const downloads = path.join(work, "downloads");
    mkdirSync(downloads);
    const browser_cdp = await browser.target().createCDPSession();
    await browser_cdp.send("Browser.setDownloadBehavior",
                           {behavior: "allow", downloadPath: downloads,
                            browserContextId: sharing_context.id});
    const sharing = await sharing_context.newPage();
    await sharing.setViewport(VIEW);
    await sharing.goto(isolated);
    await sharing.waitForFunction(() => document.documentElement.dataset.state !== "loading",
                                  {timeout: START_TIMEOUT_MS, polling: 100}).catch(() => {});
    const step = async (x, y) => {
      await touch(sharing, x, y);
      await settle(sharing);
    };
    await settle(sharing);
    await step(360, 860);  // msg_dialog/dialog/btn_ok
    await step(212, 776);  // latency_note/card/btn_ok
    await touch(sharing, 392, 1111);  // neck_setup/buttons/gui/btn_record, then its count-in
    await recording(sharing);
    await fingers(sharing, [[300, 300]]);
    await step(54, 1223);  // neck_setup/buttons/gui/btn_neck_setup: stop, the save popup
    await step(304, 564);  // record_popup/popup/rec_name
    await sharing.keyboard.type("first take");
    await settle(sharing);
    await step(544, 740);  // record_popup/popup/rec_save
    await step(54, 1223);  // neck_setup/buttons/gui/btn_neck_setup: the setup panel
    await step(144, 978);  // neck_setup/setup/btn_playlist
    await step(360, 240);  // record_playlist/scroll/list/1
    await step(524, 1184);  // record_playlist/transport/btn_share
    const downloaded = path.join(downloads, "first take.wav");
    const notes = path.join(downloads, "first take.mid");
    for (let i = 0; i < 50 && !(existsSync(downloaded) && existsSync(notes)); i++)
      await new Promise((r) => setTimeout(r, 100));
    const saved = await sharing.evaluate(() => {
      try {
        return Array.from(FS.readFile("/home/web_user/.local/share/tavrin/first take.wav"));
      } catch (e) {
        return null;
      }
    });
    const got_file = existsSync(downloaded) ? readFileSync(downloaded) : null;
    const told = await sharing.evaluate(() => document.getElementById("notice").textContent);
    check(saved !== null && saved.length > 44100 && got_file !== null &&
          Buffer.from(saved).equals(got_file) &&
          /shares no files: first take\.wav and first take\.mid were downloaded/.test(told) &&
          existsSync(notes),
          "a take named and saved in the page is listed, and sharing it downloads it whole with " +
          "its MIDI file, saying so",
          `stored ${saved ? saved.length : "none"} bytes, downloaded ` +
          `${got_file ? got_file.length : "nothing"}; notice ${JSON.stringify(told)}`);
    await step(60, 80);  // record_playlist/btn_exit
    await sharing.evaluate(() => history.back());  // the exit dialog
    await settle(sharing);
    await step(360, 752);  // exit_dialog/dialog/bt_share
    const copied = await sharing.evaluate(() => navigator.clipboard.readText())
      .catch((e) => `${e}`);
    check(/^I found this Tavrin App/.test(copied) && copied.includes("example.org/tavrin"),
          "sharing the app puts its text on the clipboard", JSON.stringify(copied));
    await sharing.close();

    // A host that sends no isolation headers: the service worker adds them, the page reloads
    // once through it and runs.
    const hosted = await (await browser.createBrowserContext()).newPage();
    await hosted.setViewport(VIEW);
    await hosted.goto(plain);
    await hosted.waitForFunction(() => ["running", "unsupported", "stopped"].includes(
                                   document.documentElement.dataset.state),
                                 {timeout: START_TIMEOUT_MS, polling: 100}).catch(() => {});
    const hosted_state = await hosted.evaluate(() =>
      `${document.documentElement.dataset.state} isolated ${self.crossOriginIsolated}`);
    check(hosted_state === "running isolated true",
          "on a host without the isolation headers the service worker makes the page run",
          hosted_state);
    await hosted.close();

    // Where no service worker can help (here: bypassed), the page says what is missing.
    const bare = await (await browser.createBrowserContext()).newPage();
    await bare.setViewport(VIEW);
    await bare.setBypassServiceWorker(true);
    await bare.goto(plain);
    await bare.waitForFunction(() => ["running", "unsupported", "stopped"].includes(
                                 document.documentElement.dataset.state),
                               {timeout: 20000, polling: 100}).catch(() => {});
    const said = await bare.evaluate(() => ({
      state: document.documentElement.dataset.state,
      visible: !document.getElementById("notice").hidden,
      text: document.getElementById("notice").textContent,
    }));
    check(said.state === "unsupported" && said.visible && /SharedArrayBuffer/.test(said.text) &&
          /Cross-Origin-Opener-Policy/.test(said.text),
          "without cross-origin isolation the page says what is missing", JSON.stringify(said));
    await bare.close();
    if (!failed()) rmSync(work, {recursive: true, force: true});
    else console.log(`pictures kept in ${work}`);
  } finally {
    await browser.close();
  }
}

run(main);
