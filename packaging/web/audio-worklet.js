// The page's sound: the simulated card's output arrives by postMessage as
// stereo frames (left, right interleaved) and plays in order; the capture
// processor posts the microphone's frames the other way. No shared memory,
// so the page runs from any static folder.
"use strict";

// Frames to gather before playing (and again after running dry): 100 ms,
// more than two of the page's pulls (every 40 ms).
const Prebuffer = 4410;

class TavlinOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];
    this.offset = 0; // frames of chunks[0] already played
    this.queued = 0;
    this.playing = false;
    this.underruns = 0;
    this.played = 0;
    this.reported = 0;
    this.tap = null; // frames kept for a test, when asked
    this.port.onmessage = (event) => {
      const data = event.data;
      if (data.frames) {
        this.chunks.push(data.frames);
        this.queued += data.frames.length / 2;
        if (this.tap !== null && this.tap.length < this.tapLimit) this.tap.push(data.frames);
      } else if (data.tap !== undefined) {
        this.tap = data.tap > 0 ? [] : null;
        this.tapLimit = data.tap;
      } else if (data.takeTap) {
        this.port.postMessage({ tap: this.tap || [] });
        this.tap = null;
      }
    };
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const left = out[0], right = out[1] || out[0];
    if (!this.playing && this.queued >= Prebuffer) this.playing = true;
    for (let i = 0; i < left.length; ++i) {
      if (!this.playing || this.chunks.length === 0) {
        if (this.playing) { ++this.underruns; this.playing = false; }
        left[i] = right[i] = 0;
        continue;
      }
      const chunk = this.chunks[0];
      left[i] = chunk[2 * this.offset];
      right[i] = chunk[2 * this.offset + 1];
      ++this.played;
      --this.queued;
      if (++this.offset * 2 >= chunk.length) { this.chunks.shift(); this.offset = 0; }
    }
    if (currentFrame - this.reported >= sampleRate / 4) {
      this.reported = currentFrame;
      this.port.postMessage({ underruns: this.underruns, queued: this.queued,
                              played: this.played });
    }
    return true;
  }
}

class TavlinCapture extends AudioWorkletProcessor {
  process(inputs) {
    const input = inputs[0];
    if (input.length > 0) {
      const left = input[0], right = input[1] || input[0];
      const frames = new Float32Array(left.length * 2);
      for (let i = 0; i < left.length; ++i) { frames[2 * i] = left[i]; frames[2 * i + 1] = right[i]; }
      this.port.postMessage(frames, [frames.buffer]);
    }
    return true;
  }
}

registerProcessor("tavlin-output", TavlinOutput);
registerProcessor("tavlin-capture", TavlinCapture);
