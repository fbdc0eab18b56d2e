// What the page asks of the phone around the app: sound started on the first touch, the leave to
// read its tilt where the browser wants one (iOS), the screen kept on while playing, and storage
// the browser should not clear. Each answer is said as it is: a refusal gives a notice
// (Module.onNotice) and the app plays on without it.

"use strict";
(function () {
  function tell(text) {
    console.info("Tavrin: " + text);
    const module = self.Module || {};
    if (module.onNotice) module.onNotice(text);
  }
  const state = document.documentElement.dataset;

  // Browsers start sound only after a gesture: every touch until then resumes it. A touch's end
  // is the gesture iOS lets ask for the tilt; asked once.
  let motion_asked = false;
  function on_gesture(e) {
    const module = self.Module || {};
    for (const context of [module.tavrinAudio && module.tavrinAudio.context,
                           module.SDL2 && module.SDL2.audioContext])
      if (context && context.state === "suspended") context.resume().catch(() => {});
    if (e.type === "touchend") {
      ask_for_motion();
      keep_awake();
    }
  }
  function ask_for_motion() {
    if (motion_asked || typeof DeviceMotionEvent === "undefined" ||
        typeof DeviceMotionEvent.requestPermission !== "function")
      return;
    motion_asked = true;
    const refused = (why) => {
      state.motion = "refused";
      tell("Tilting the phone will not bend notes: the browser did not let Tavrin read its " +
           "motion" + (why ? " (" + why + ")" : "") + ". Bending by touch still works.");
    };
    DeviceMotionEvent.requestPermission().then((answer) => {
      if (answer === "granted") state.motion = "granted";
      else refused("");
    }, (e) => refused("" + e));
  }
  for (const type of ["touchstart", "touchend", "mousedown", "keydown"])
    document.addEventListener(type, on_gesture, {capture: true, passive: true});

  // The screen stays on while the player plays (their hands are on the strings, not on the
  // screen): asked after a touch, let go when the page is hidden, asked again when it is back.
  let lock = null, asking = false, played = false;
  function keep_awake() {
    played = true;
    if (lock || asking || !navigator.wakeLock || document.visibilityState !== "visible") return;
    asking = true;
    navigator.wakeLock.request("screen").then((held) => {
      asking = false;
      if (document.visibilityState !== "visible") return held.release();
      lock = held;
      state.wakeLock = "held";
      held.addEventListener("release", () => {
        if (lock === held) lock = null;
        state.wakeLock = "released";
      });
    }, (e) => {
      asking = false;
      state.wakeLock = "refused";
      console.info("Tavrin: the screen may dim while playing (" + e + ")");
    });
  }
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "visible") {
      if (played) keep_awake();
    } else if (lock) {
      const held = lock;
      lock = null;
      held.release().catch(() => {});
    }
  });

  // Documents and takes live in the browser's storage, which it may clear when space runs low
  // unless it grants the page persistent storage: asked once, and the answer kept in the page's
  // state; a refusal is said once, when the first recording is kept (storage.js tells).
  function ask_for_storage() {
    if (!navigator.storage || !navigator.storage.persist) {
      state.storage = "unknown";
      console.info("Tavrin: this browser does not say whether it keeps the documents");
      return;
    }
    const answered = (kept) => {
      state.storage = kept ? "persistent" : "best-effort";
      console.info(kept ? "Tavrin: the browser keeps the documents until the player clears them"
                        : "Tavrin: the browser may clear the documents when space runs low");
    };
    (navigator.storage.persisted ? navigator.storage.persisted() : Promise.resolve(false))
      .then((kept) => kept || navigator.storage.persist())
      .then(answered, () => answered(false));
  }
  ask_for_storage();
  let storage_told = false;
  self.tavrinRecordingStored = function () {
    if (storage_told || state.storage !== "best-effort") return;
    storage_told = true;
    tell("Your settings and recordings are kept in this browser, which may clear them when " +
         "space runs low.");
  };
})();
