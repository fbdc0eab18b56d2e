// The page's sound output: plays what the app's audio thread rendered into its ring in the
// program's shared memory (WebAudioDevice::Ring: read, write and underrun counts, the ring's
// length in frames, the render thread's lead, then from byte 32 interleaved stereo floats). Each
// quantum taken wakes the audio thread, which waits on the read count to render the next block.

class TavrinOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const {memory, ring} = options.processorOptions;
    this.counts = new Int32Array(memory, ring, 5);
    this.frames = this.counts[3];
    this.samples = new Float32Array(memory, ring + 32, this.frames * 2);
    this.silent = true;
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const left = out[0], right = out[1] || out[0];
    const n = left.length;
    const read = Atomics.load(this.counts, 0);
    const write = Atomics.load(this.counts, 1);
    if (((write - read) >>> 0) < n) {
      Atomics.add(this.counts, 2, 1);  // nothing rendered in time: this quantum stays silent
      this.silent = true;
      return true;
    }
    const mask = this.frames - 1, s = this.samples;
    let loud = false;
    for (let i = 0; i < n; i++) {
      const at = ((read + i) & mask) * 2;
      left[i] = s[at];
      right[i] = s[at + 1];
      if (s[at] !== 0 || s[at + 1] !== 0) loud = true;
    }
    Atomics.store(this.counts, 0, read + n);
    Atomics.notify(this.counts, 0);
    if (loud && this.silent) this.port.postMessage(currentTime);
    this.silent = !loud;
    return true;
  }
}

registerProcessor("tavrin-output", TavrinOutput);
