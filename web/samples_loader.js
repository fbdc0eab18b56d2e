// The string and percussion samples are made in the page, not downloaded: on the first start
// workers run the app's synthesizer (samples_worker.js) while the program loads, with a progress
// bar, and the page keeps what they make in IndexedDB; later starts read them back. A kept file
// is taken only when it was kept for this build's samples.json and its size and SHA-256 are the
// ones listed there (the desktop build's files): after a reload mid-way or a kept file gone bad
// only what is missing is made, and a changed synthesizer (a new list) makes them all again.
// Where the browser keeps nothing the page says so, and makes them at every start.
//
// index.html calls tavrinSamples.attach(Module) before it loads the program: the program starts
// once the samples are in its files, under /assets/sound.
"use strict";

self.tavrinSamples = (function () {
  const DB = "tavrin-samples", STORE = "samples", ASSETS = "/assets/";
  // A worker on every core, up to this many: each holds a synthesizer's memory (tens of MB).
  const MOST_WORKERS = 16;
  const data = document.documentElement.dataset;
  let ready = null, keeping = true;
  let box = null, title = null, bar = null, count = null, problem = null;

  function ui() {
    if (box) return;
    box = document.createElement("div");
    box.id = "samples";
    box.setAttribute("role", "status");
    box.style.cssText = "position: fixed; left: 8%; right: 8%; bottom: 16%; padding: 0.8em 1.2em;" +
      " font: 15px/1.4 system-ui, sans-serif; color: #eee; background: #222;" +
      " border: 1px solid #555; border-radius: 10px; text-align: center; pointer-events: none;";
    title = document.createElement("p");
    bar = document.createElement("progress");
    bar.style.width = "100%";
    count = document.createElement("p");
    problem = document.createElement("p");
    for (const p of [title, count, problem]) p.style.margin = "0.3em 0";
    title.hidden = bar.hidden = count.hidden = problem.hidden = true;
    box.append(title, bar, count, problem);
    (document.body || document.documentElement).appendChild(box);
  }

  function progress(done, total) {
    ui();
    title.textContent = keeping ? "Making the guitar's sounds (only on the first start)…"
                                : "Making the guitar's sounds…";
    bar.max = total;
    bar.value = done;
    count.textContent = `${done} of ${total}`;
    title.hidden = bar.hidden = count.hidden = box.hidden = false;
    data.samplesDone = done;
    data.samplesTotal = total;
  }

  // What the player must know: said on the page until a while after the app runs.
  function tell(text, how = "warn") {
    console[how](text);
    ui();
    problem.textContent = problem.textContent ? problem.textContent + " " + text : text;
    problem.hidden = box.hidden = false;
    data.samplesProblem = problem.textContent;
  }

  function settled() {
    if (!box) return;
    title.hidden = bar.hidden = count.hidden = true;
    if (problem.hidden) box.hidden = true;
    else setTimeout(() => { box.hidden = true; }, 10000);
  }

  function open_store() {
    return new Promise((resolve, reject) => {
      const r = indexedDB.open(DB, 1);
      r.onupgradeneeded = () => r.result.createObjectStore(STORE);
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
      r.onblocked = () => reject(new Error("another tab holds an older store"));
    });
  }
  function transaction(db, mode, work) {
    return new Promise((resolve, reject) => {
      const t = db.transaction(STORE, mode);
      const result = work(t.objectStore(STORE));
      t.oncomplete = () => resolve(result);
      t.onerror = t.onabort = () => reject(t.error || new Error("the store refused"));
    });
  }
  async function read_all(db) {
    const [keys, values] = await transaction(db, "readonly", (s) => [s.getAllKeys(), s.getAll()]);
    return keys.result.map((key, i) => [key, values.result[i]]);
  }

  async function fits(entry, bytes) {
    if (!(bytes instanceof Uint8Array) || bytes.length !== entry.size) return false;
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
    return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("") === entry.sha256;
  }

  // The missing samples, made by workers each taking the next one as it finishes the last; each
  // is kept as soon as it is checked, so a reload mid-way loses only those being made.
  async function make(list, missing, got, keep) {
    // Compiled once here for every worker (from its bytes: a host may not call it wasm).
    const response = await fetch("sample_synth.wasm");
    if (!response.ok) throw new Error(`sample_synth.wasm: ${response.status}`);
    const compiled = await WebAssembly.compile(await response.arrayBuffer());
    const total = list.samples.length;
    const queue = missing.slice();
    let made = 0;
    const differ = [];
    const workers = [];
    data.samples = "making";
    progress(got.size, total);
    try {
      await new Promise((finish, fail) => {
        const n = Math.min(navigator.hardwareConcurrency || 2, MOST_WORKERS, missing.length);
        for (let w = 0; w < Math.max(n, 1); w++) {
          const worker = new Worker("samples_worker.js");
          workers.push(worker);
          let index_of = null, current = null;
          const next = () => {
            current = queue.shift();
            if (current) worker.postMessage({make: index_of.get(current.path)});
          };
          worker.onmessage = async (e) => {
            const m = e.data;
            if (m.error) return fail(new Error(current ? `${current.path}: ${m.error}` : m.error));
            if (m.paths) {
              index_of = new Map(m.paths.map((p, i) => [p, i]));
              const unknown = list.samples.find((s) => !index_of.has(s.path));
              if (unknown) return fail(new Error(`the synthesizer makes no ${unknown.path}`));
              return next();
            }
            const entry = current;
            next();
            if (await fits(entry, m.bytes)) await keep(entry, m.bytes);
            else differ.push(entry.path);
            got.set(entry.path, m.bytes);
            data.samplesMade = ++made;
            progress(got.size, total);
            if (made === missing.length) finish();
          };
          worker.onerror = (e) => fail(new Error(e.message || "a sample worker failed"));
          worker.postMessage({module: compiled});
        }
      });
    } finally {
      for (const worker of workers) worker.terminate();
    }
    if (differ.length)
      tell(`The sounds made here differ from this build's (${differ.length}, ${differ[0]} the ` +
           "first): the app plays them, but they are not kept.", "error");
  }

  async function load() {
    const started = performance.now();
    data.samples = "reading";
    const response = await fetch("samples.json");
    if (!response.ok) throw new Error(`samples.json: ${response.status} ${response.statusText}`);
    const list = await response.json();
    const listed = new Map(list.samples.map((s) => [s.path, s]));
    const got = new Map();  // path -> WAV bytes
    let db = null;
    const refused = (what, e) => {
      if (db === false) return;
      db = false;
      keeping = false;
      tell(`Tavrin cannot keep its sounds in this browser (${what}: ${e && e.message || e}): ` +
           "it makes them again at every start.");
    };
    try {
      db = await open_store();
    } catch (e) {
      refused("it keeps no files for this page", e);
    }
    if (db) {
      try {
        const unlisted = [];
        for (const [path, kept] of await read_all(db)) {
          const entry = listed.get(path);
          if (!entry) unlisted.push(path);
          else if (kept && kept.version === list.version && await fits(entry, kept.bytes))
            got.set(path, kept.bytes);
        }
        if (unlisted.length)
          await transaction(db, "readwrite", (s) => unlisted.forEach((p) => s.delete(p)));
      } catch (e) {
        got.clear();
        refused("the kept sounds could not be read", e);
      }
    }
    data.samplesKept = got.size;
    data.samplesMade = 0;
    const missing = list.samples.filter((s) => !got.has(s.path));
    if (missing.length) {
      await make(list, missing, got, async (entry, bytes) => {
        if (!db) return;
        try {
          await transaction(db, "readwrite",
                            (s) => s.put({version: list.version, bytes}, entry.path));
          data.samplesStored = (+data.samplesStored || 0) + 1;
        } catch (e) {
          refused("the sounds made could not be kept", e);
        }
      });
    }
    data.samplesMs = Math.round(performance.now() - started);
    data.samples = "ready";
    return list.samples.map((s) => [s.path, got.get(s.path)]);
  }

  function start() {
    if (!ready) ready = load();
    return ready;
  }

  // Begins at once (alongside the program's download); the program's start waits for the end.
  function attach(module) {
    start();
    module.preRun = [].concat(module.preRun || [], function tavrin_samples() {
      addRunDependency("tavrin-samples");
      ready.then((files) => {
        for (const [path, bytes] of files) {
          FS.mkdirTree(ASSETS + path.slice(0, path.lastIndexOf("/")));
          // The program's file holds these very bytes: no second copy of the samples.
          FS.writeFile(ASSETS + path, bytes, {canOwn: true});
        }
      }).catch((e) => {
        data.samples = "failed";
        tell(`Tavrin could not make its sounds (${e && e.message || e}): it plays without them.`,
             "error");
      }).finally(() => {
        settled();
        removeRunDependency("tavrin-samples");
      });
    });
  }

  return {attach, start};
})();
