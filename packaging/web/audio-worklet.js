// The microphone for the page: the capture processor posts its stereo
// frames (left, right interleaved) to the page, which hands them to the
// machine's live input. No shared memory, so the page runs from any static
// folder.
"use strict";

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

registerProcessor("tavlin-capture", TavlinCapture);
