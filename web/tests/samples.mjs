// The page makes its string and percussion samples itself: a first start downloads no sounds,
// shows the making with a progress bar that reaches the end, and its files are the desktop's byte
// for byte; a reload starts from the kept files without making any; after a reload mid-way, a kept
// file gone bad or a kept set of another synthesizer the next start makes just what is missing;
// where the browser keeps nothing the page still plays and says so. Prints the first download,
// gzip -9, and the first and later starts' first-frame times.

import {createHash} from "node:crypto";
import {readdirSync, readFileSync, statSync} from "node:fs";
import path from "node:path";

import {START_TIMEOUT_MS, VIEW, check, finish, first_download_bytes, launch, root, run,
        serve, start_page} from "./support.mjs";

const DESKTOP_ASSETS = path.join(root, "build/release/assets");
const MOST_FIRST_DOWNLOAD = 6e6;

// path under the asset folder -> SHA-256 of the desktop build's file.
function desktop_hashes() {
  const out = {};
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const p = path.join(dir, name);
      if (statSync(p).isDirectory()) walk(p);
      else out[path.relative(DESKTOP_ASSETS, p)] = createHash("sha256").update(readFileSync(p))
        .digest("hex");
    }
  };
  walk(path.join(DESKTOP_ASSETS, "sound"));
  return out;
}

// The same for the program's files in the page.
function page_hashes(page) {
  return page.evaluate(async () => {
    const files = [];
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === "." || name === "..") continue;
        const p = dir + "/" + name;
        if (FS.isDir(FS.stat(p).mode)) walk(p);
        else files.push(p);
      }
    };
    walk("/assets/sound");
    const out = {};
    for (const p of files) {
      const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", FS.readFile(p)));
      out[p.slice("/assets/".length)] =
        Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
    }
    return out;
  });
}

function same_files(got, want) {
  const names = Object.keys(want);
  const wrong = names.filter((n) => got[n] !== want[n]);
  const extra = Object.keys(got).filter((n) => !(n in want));
  return {ok: names.length > 70 && wrong.length === 0 && extra.length === 0,
          detail: `${names.length} files, ${wrong.length} differ or missing ` +
                  `(${wrong.slice(0, 2).join(", ")}), ${extra.length} not the desktop's`};
}

// The progress bar's every step, and whether it was shown, seen from inside the page.
function watch_progress() {
  self.progress_seen = [];
  new MutationObserver(() => {
    const bar = document.querySelector("#samples progress");
    if (bar) progress_seen.push({value: bar.value, max: bar.max,
                                 shown: !bar.hidden && !document.getElementById("samples").hidden,
                                 label: document.querySelector("#samples p").textContent});
  }).observe(document, {attributes: true, subtree: true, attributeFilter: ["data-samples-done"]});
}

async function context_page(browser, before_load) {
  const page = await (await browser.createBrowserContext()).newPage();
  await page.setViewport(VIEW);
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  page.on("console", (m) => {
    if (m.type() === "error" && !m.text().startsWith("Blocking on the main thread"))
      page.errors.push(m.text());
  });
  await page.evaluateOnNewDocument(watch_progress);
  if (before_load) await page.evaluateOnNewDocument(before_load);
  return page;
}

// Changes made to the kept samples between two starts, in the page.
async function edit_kept(page, what) {
  return page.evaluate(async (what) => {
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open("tavrin-samples");
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    await new Promise((resolve, reject) => {
      const t = db.transaction("samples", "readwrite");
      const store = t.objectStore("samples");
      const cursor = store.openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return;
        if (what === "older") c.update({...c.value, version: "an older synthesizer"});
        if (what === "bad" && c.key === "sound/nylon/3.wav")
          c.update({...c.value, bytes: c.value.bytes.slice(0, 5000)});
        if (what === "unlisted" && c.key === "sound/clean/1.wav")
          store.put(c.value, "sound/gone/1.wav");
        c.continue();
      };
      t.oncomplete = resolve;
      t.onerror = () => reject(t.error);
    });
    const keys = await new Promise((resolve) => {
      const r = db.transaction("samples").objectStore("samples").getAllKeys();
      r.onsuccess = () => resolve(r.result);
    });
    db.close();
    return keys;
  }, what);
}

async function main() {
  const browser = await launch();
  const want = desktop_hashes();
  const total = Object.keys(want).length;
  try {
    const address = await serve([]);

    // The first start makes every sample, with the progress bar going to the end.
    const page = await context_page(browser);
    const first = await start_page(page, () => page.goto(address));
    const seen = await page.evaluate(() => progress_seen);
    const steps = seen.map((s) => s.value);
    const rising = steps.every((v, i) => i === 0 || v === steps[i - 1] + 1);
    const last = seen[seen.length - 1] || {};
    check(first.state === "running" && first.made === total && first.kept === 0 &&
          seen.length === total + 1 && steps[0] === 0 && rising && last.value === total &&
          last.max === total && seen.every((s) => s.shown && /sounds/.test(s.label)),
          "the first start makes every sample, its progress bar counting each one to the end",
          `state ${first.state}, made ${first.made} of ${total}, bar ` +
          `${steps.slice(0, 3).join(",")}..${steps.slice(-2).join(",")} of ${last.max}`);
    check(same_files(await page_hashes(page), want).ok, "the samples made in the page are the " +
          "desktop build's byte for byte", same_files(await page_hashes(page), want).detail);
    const sounds = first.fetched.filter((f) => /\.wav$/.test(f));
    const first_download = first_download_bytes(first.fetched);
    check(sounds.length === 0 && first_download < MOST_FIRST_DOWNLOAD,
          "the first start downloads no sound, and less than 6 MB gzipped",
          `${(first_download / 1e6).toFixed(2)} MB gzip -9: ${first.fetched.join(" ")}`);
    check(page.errors.length === 0, "no error on the first start's console",
          page.errors.slice(-3).join(" | "));
    console.log(`first start: first frame ${first.first_frame_ms} ms after the page was opened, ` +
                `the samples ready after ${first.samples_ms} ms; first download ` +
                `${(first_download / 1e6).toFixed(2)} MB gzip -9`);

    // A later start takes the kept samples and fetches no synthesizer.
    await page.waitForFunction((n) => (+document.documentElement.dataset.samplesStored || 0) >= n,
                               {timeout: 20000}, total).catch(() => {});
    const later = await start_page(page, () => page.reload());
    check(later.state === "running" && later.made === 0 && later.kept === total &&
          !later.fetched.some((f) => /sample_synth/.test(f)) &&
          (await page.evaluate(() => progress_seen.length)) === 0,
          "a reload starts from the kept samples, making none and showing no progress",
          `made ${later.made}, kept ${later.kept}, fetched ${later.fetched.join(" ")}`);
    check(same_files(await page_hashes(page), want).ok, "the kept samples are the desktop's",
          same_files(await page_hashes(page), want).detail);
    console.log(`later start: first frame ${later.first_frame_ms} ms after the page was opened, ` +
                `the samples read and checked in ${later.samples_ms} ms`);

    // What was kept, changed between two starts: the next start makes what is missing.
    const cases = [
      {what: "bad", name: "a kept sample cut short is made again", made: 1},
      {what: "unlisted", name: "a kept file the build does not list is dropped", made: 0},
      {what: "older", name: "samples kept from another synthesizer are all made again",
       made: total},
    ];
    for (const c of cases) {
      await edit_kept(page, c.what);
      const next = await start_page(page, () => page.reload());
      const files = same_files(await page_hashes(page), want);
      await page.waitForFunction((n) => (+document.documentElement.dataset.samplesStored || 0) >= n,
                                 {timeout: 20000}, c.made).catch(() => {});
      const keys = await edit_kept(page, "nothing");
      check(next.state === "running" && next.made === c.made && next.kept === total - c.made &&
            files.ok && keys.length === total, c.name,
            `made ${next.made}, kept ${next.kept}, ${keys.length} kept after; ${files.detail}`);
    }
    await page.close();

    // A reload while the samples are being made: the next start makes only the rest.
    const cut = await context_page(browser);
    await cut.goto(address);
    await cut.waitForFunction(() => +document.documentElement.dataset.samplesStored >= 10,
                              {timeout: START_TIMEOUT_MS, polling: 20}).catch(() => {});
    const stored = await cut.evaluate(() => +document.documentElement.dataset.samplesStored);
    const resumed = await start_page(cut, () => cut.reload());
    const resumed_files = same_files(await page_hashes(cut), want);
    check(resumed.state === "running" && resumed.kept >= stored && resumed.kept < total &&
          resumed.made === total - resumed.kept && resumed_files.ok,
          "after a reload in the middle of the making the next start makes only the rest",
          `${stored} kept before the reload; then kept ${resumed.kept}, made ${resumed.made}; ` +
          resumed_files.detail);
    await cut.close();

    // Storage refused: the page says so, plays the samples it made, and makes them again next
    // time. (The documents' own store is left alone.)
    const refusals = [
      {name: "the store cannot be opened", install: () => {
        const open = IDBFactory.prototype.open;
        IDBFactory.prototype.open = function (name, ...rest) {
          if (name === "tavrin-samples") throw new DOMException("refused here", "SecurityError");
          return open.call(this, name, ...rest);
        };
      }},
      {name: "the store is full", install: () => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
          if (this.name === "samples") throw new DOMException("no room", "QuotaExceededError");
          return put.apply(this, args);
        };
      }},
    ];
    for (const r of refusals) {
      const refused = await context_page(browser, r.install);
      const once = await start_page(refused, () => refused.goto(address));
      const said = await refused.evaluate(() => {
        const box = document.getElementById("samples");
        return box && !box.hidden ? box.innerText.replace(/\s+/g, " ") : "";
      });
      const again = await start_page(refused, () => refused.reload());
      const files = same_files(await page_hashes(refused), want);
      check(once.state === "running" && again.state === "running" && once.made === total &&
            again.made === total && /cannot keep its sounds/.test(said) &&
            /again at every start/.test(said) && files.ok,
            `where ${r.name} the page says so, plays, and makes the samples at every start`,
            `said "${said}"; made ${once.made}, then ${again.made}; ${files.detail}`);
      await refused.close();
    }
  } finally {
    await browser.close();
  }
}

run(main);
