// The user-data folder (documents, recordings) lives in the browser's IndexedDB through IDBFS:
// read in before the app starts, and written back right after the app changes anything there
// (a document saved, a take named, a file set aside), at most once a second while changes keep
// coming, and when the page is hidden or left. One write-back is one IndexedDB transaction, taken
// between two of the app's steps, so it holds each document either old or new, never half.
// Where the browser keeps nothing (no IndexedDB), the page says so and the app runs on.

Module["preRun"] = (Module["preRun"] || []).concat(function tavrin_documents() {
  // The app's own default (HOME/.local/share/tavrin) under the page's HOME.
  const dir = "/home/web_user/.local/share/tavrin";
  const SYNC_GAP_MS = 1000;
  let dirty = false, syncing = false, timer = 0, last_sync = 0, broken = "", recording = false;

  function tell(text) {
    broken = text;
    if (Module["onStorageProblem"]) Module["onStorageProblem"](text);
  }
  function sync_now() {
    timer = 0;
    if (syncing || !dirty || broken) return;
    dirty = false;
    syncing = true;
    const with_recording = recording;
    recording = false;
    last_sync = Date.now();
    IDBFS.syncfs(mount, false, function (error) {
      syncing = false;
      if (error) tell("your changes could not be stored (" + error + ")");
      else Module["documentsStored"] = (Module["documentsStored"] || 0) + 1;
      // The page says what the browser's storage promises once a recording is in it (device.js).
      if (!error && with_recording && self.tavrinRecordingStored) self.tavrinRecordingStored();
      if (dirty) schedule();
    });
  }
  function schedule() {
    dirty = true;
    if (timer || syncing) return;
    timer = setTimeout(sync_now, Math.max(0, last_sync + SYNC_GAP_MS - Date.now()));
  }
  function inside(path) {
    return typeof path === "string" && (path === dir || path.startsWith(dir + "/"));
  }

  FS.mkdirTree(dir);
  let mount = null;
  try {
    // Mounted as a type without syncfs, so the app's fsync() returns at once instead of waiting
    // for IndexedDB (which would need the whole call stack to wait); the write-back below
    // follows every change anyway.
    mount = FS.mount(Object.assign({}, IDBFS, {syncfs: undefined}), {}, dir).mount;
  } catch (e) {
    tell("this browser keeps no documents (" + e + ")");
    return;
  }
  // Every change the app can make in its folder, seen where the file system makes it.
  for (const name of ["write", "close", "rename", "unlink", "truncate", "ftruncate", "mkdir",
                      "rmdir"]) {
    const original = FS[name];
    FS[name] = function () {
      const result = original.apply(this, arguments);
      const a = arguments[0], b = arguments[1];
      const stream = a && typeof a === "object" ? a : null;
      // A file closed after reading changes nothing.
      if (name === "close" && stream && (stream.flags & 3) === 0) return result;
      const path = stream ? stream.path : a;
      if (inside(path) || inside(b)) schedule();
      const kept = name === "rename" ? b : name === "close" ? path : "";
      if (inside(kept) && kept.endsWith(".wav")) recording = true;
      return result;
    };
  }
  addEventListener("pagehide", sync_now);
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") sync_now();
  });

  addRunDependency("tavrin-documents");
  IDBFS.syncfs(mount, true, function (error) {
    if (error) tell("stored documents could not be read (" + error + ")");
    removeRunDependency("tavrin-documents");
  });
});
