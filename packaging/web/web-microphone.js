// The page's microphone as the machine's line in and microphone (the
// page's sound and programs are in tavlin-web.js).
"use strict";

let capture = null; // the microphone's stream and nodes while in use

// The microphone as line in and microphone, as it is: no echo cancelling,
// noise suppression or gain control, which would take a steady tone for
// noise and turn it down. One capture at a time, and the button switches
// it off again; the program restarts on it with its state kept.
const MicrophoneAsItIs = { audio: { echoCancellation: false, noiseSuppression: false,
                                    autoGainControl: false } };
let microphoneAsked = false;

function microphoneButton() { return document.getElementById("microphone"); }

async function restartOnInput() {
  if (current === null) return;
  const name = current.name;
  saveState();
  await startProgram(name);
}

function heard(event) {
  const frames = event.data;
  if (capture === null) return;
  capture.frames += frames.length / 2;
  for (let i = 0; i < frames.length; ++i) capture.peak = Math.max(capture.peak, Math.abs(frames[i]));
  if (current === null) return;
  const module = current.module;
  const pointer = module._WebCaptureBuffer(frames.length / 2);
  module.HEAPF32.set(frames, pointer / 4);
  module._WebCapturePush(frames.length / 2);
}

async function startMicrophone() {
  await startSound();
  let stream;
  try {
    stream = await navigator.mediaDevices.getUserMedia(MicrophoneAsItIs);
  } catch (error) {
    setStatus(`No microphone: ${error.message}. Line in hears the test signal.`);
    return;
  }
  try {
    if (!audio.worklet) audio.worklet = audio.context.audioWorklet.addModule("audio-worklet.js");
    await audio.worklet;
  } catch (error) {
    for (const track of stream.getTracks()) track.stop();
    throw error;
  }
  const source = audio.context.createMediaStreamSource(stream);
  const node = new AudioWorkletNode(audio.context, "tavlin-capture");
  node.port.onmessage = heard;
  source.connect(node);
  const mute = audio.context.createGain();
  mute.gain.value = 0;
  node.connect(mute).connect(audio.context.destination);
  capture = { stream, source, node, mute, frames: 0, peak: 0, since: performance.now() };
  audio.listening = true;
  soundAwake(true);
  useMicrophone = true;
  microphoneButton().setAttribute("aria-pressed", "true");
  await restartOnInput();
  setStatus(page.status.textContent + " Line in and the microphone hear your microphone.");
}

async function stopMicrophone() {
  const { stream, source, node, mute } = capture;
  capture = null;
  for (const track of stream.getTracks()) track.stop();
  node.port.onmessage = null;
  source.disconnect();
  node.disconnect();
  mute.disconnect();
  audio.listening = false;
  useMicrophone = false;
  microphoneButton().setAttribute("aria-pressed", "false");
  await restartOnInput();
  setStatus(page.status.textContent + " Line in hears the test signal.");
}

async function toggleMicrophone() {
  if (microphoneAsked) return; // the answer to the last press is still awaited
  microphoneAsked = true;
  try {
    if (capture !== null) await stopMicrophone();
    else await startMicrophone();
  } finally {
    microphoneAsked = false;
  }
}

function captureStats() {
  if (capture === null) return null;
  const seconds = (performance.now() - capture.since) / 1000;
  const track = capture.stream.getAudioTracks()[0];
  return { frames: capture.frames, peak: capture.peak, rate: capture.frames / seconds,
           live: track !== undefined && track.readyState === "live",
           settings: track !== undefined ? track.getSettings() : {} };
}
