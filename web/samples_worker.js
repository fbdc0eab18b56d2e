// One of the page's sample makers: the app's synthesizer (sample_synth.js and its wasm, compiled
// once by the page and handed over) makes the sounds the page asks for, one at a time, and hands
// back each one's WAV bytes. Its first answer lists the paths of the sounds it can make.
"use strict";

self.onmessage = (first) => {
  const compiled = first.data.module;
  self.Module = {
    instantiateWasm: (imports, done) => {
      WebAssembly.instantiate(compiled, imports).then((instance) => done(instance, compiled))
        .catch((e) => postMessage({error: "the synthesizer did not start (" + e + ")"}));
      return {};
    },
    onRuntimeInitialized: () => {
      const paths = [];
      for (let i = 0, n = Module._tavrin_synth_count(); i < n; i++)
        paths.push(UTF8ToString(Module._tavrin_synth_path(i)));
      self.onmessage = (e) => {
        const index = e.data.make;
        try {
          const size = Module._tavrin_synth_make(index);
          const at = Module._tavrin_synth_bytes();
          // A copy out of the shared memory, handed over without another.
          const bytes = new Uint8Array(wasmMemory.buffer).slice(at, at + size);
          postMessage({index, bytes}, [bytes.buffer]);
        } catch (e) {
          postMessage({index, error: "" + e});
        }
      };
      postMessage({paths});
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => postMessage({error: "the synthesizer stopped (" + what + ")"}),
  };
  importScripts("sample_synth.js");
};
