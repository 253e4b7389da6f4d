// What the page's audio graph plays, recorded inside the browser: an init
// script (before the page's own) gives every audio context a recorder on
// its audio thread, fed by whatever the page connects to the destination,
// and logs each buffer source's start (when, its samples, the clock as the
// page read it). The recording is then laid against what the schedule
// asked for: a buffer that started late overlaps the next one (a step in
// the sound), a restart leaves a gap of silence.
//
//   await page.addInitScript(tapScript);       before the page loads
//   const run = await takeTapped(page);        { rate, first, left, starts }
//   const seen = scheduleHeard(run);           wrong, overlaps, steps, gaps
// or all of it for one start of a program on the page (playedStart).
export function tapScript() {
  const processor = `
    class GraphTap extends AudioWorkletProcessor {
      constructor() { super(); this.fresh(); }
      fresh() { this.chunk = new Float32Array(4096); this.at = 0; this.frame = -1; }
      process(inputs) {
        const left = inputs[0] && inputs[0][0];
        if (this.frame < 0) this.frame = currentFrame;
        if (left) this.chunk.set(left, this.at);
        this.at += 128;
        if (this.at === this.chunk.length) {
          this.port.postMessage({ frame: this.frame, left: this.chunk }, [this.chunk.buffer]);
          this.fresh();
        }
        return true;
      }
    }
    registerProcessor("graph-tap", GraphTap);`;
  const module = URL.createObjectURL(new Blob([processor], { type: "application/javascript" }));
  const tap = { chunks: [], starts: [], ready: null, rate: 0 };
  window.graphTap = tap;
  const NativeContext = window.AudioContext;
  const connect = AudioNode.prototype.connect;
  window.AudioContext = class extends NativeContext {
    constructor(...options) {
      super(...options);
      this.tapBus = new GainNode(this);
      tap.rate = this.sampleRate;
      tap.latency = this.baseLatency;
      tap.ready = this.audioWorklet.addModule(module).then(() => {
        const node = new AudioWorkletNode(this, "graph-tap", { numberOfOutputs: 1, outputChannelCount: [1] });
        node.port.onmessage = (event) => tap.chunks.push(event.data);
        connect.call(this.tapBus, node);
        connect.call(node, this.destination); // pulled by the graph; its output is silent
      });
    }
  };
  AudioNode.prototype.connect = function (target, ...rest) {
    const answer = connect.call(this, target, ...rest);
    if (target instanceof AudioDestinationNode && this.context.tapBus) connect.call(this, this.context.tapBus);
    return answer;
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when = 0, ...rest) {
    tap.starts.push({ when, now: this.context.currentTime, latency: this.context.baseLatency,
                      left: this.buffer.getChannelData(0).slice() });
    return start.call(this, when, ...rest);
  };
}

// The recording and the starts, taken out of the page (the recorder goes on).
export async function takeTapped(page) {
  const run = await page.evaluate(() => {
    const tap = window.graphTap;
    const chunks = tap.chunks.splice(0), starts = tap.starts.splice(0);
    return { rate: tap.rate, first: chunks.length ? chunks[0].frame : 0,
             frames: chunks.map((c) => c.frame),
             left: chunks.map((c) => Array.from(c.left)),
             starts: starts.map((s) => ({ when: s.when, now: s.now, latency: s.latency, left: Array.from(s.left) })) };
  });
  // The recorder's quanta are placed by the audio clock's frame. The
  // context's first quanta may come before its clock settles (a first
  // chunk stamped frame 0, the next 6144): the recording begins after the
  // last such break; a break later is a hole (NaN), neither heard nor
  // compared, and counted.
  let from = 0;
  for (let i = 1; i < Math.min(run.frames.length, 4); ++i)
    if (run.frames[i] !== run.frames[i - 1] + 4096) from = i;
  const frames = run.frames.slice(from), chunks = run.left.slice(from);
  const first = frames.length ? frames[0] : 0;
  const end = frames.length ? frames[frames.length - 1] + 4096 : 0;
  const left = new Float32Array(end - first).fill(NaN);
  chunks.forEach((c, i) => left.set(c, frames[i] - first));
  run.first = first;
  return { rate: run.rate, first: run.first, left,
           starts: run.starts.map((s) => ({ ...s, left: Float32Array.from(s.left) })) };
}

// What the schedule asked for, frame by frame of the recording: each
// buffer at its start, summed as the graph would.
function scheduled(run) {
  const wanted = new Float32Array(run.left.length);
  for (const s of run.starts) {
    const at = Math.round(s.when * run.rate) - run.first;
    for (let i = 0; i < s.left.length; ++i)
      if (at + i >= 0 && at + i < wanted.length) wanted[at + i] += s.left[i];
  }
  return wanted;
}

// Runs of exact zeros at least MINIMUM frames long between the first and
// the last frame that sounds: silence the listener hears inside the play.
export function silences(left, minimum = 64) {
  const sounds = (v) => v !== 0 && !Number.isNaN(v);
  let first = left.findIndex(sounds), last = left.length - 1;
  while (last > first && !sounds(left[last])) --last;
  const found = [];
  for (let i = first, run = 0; first >= 0 && i <= last + 1; ++i) {
    if (i <= last && left[i] === 0) { ++run; continue; }
    if (run >= minimum) found.push({ at: i - run, frames: run });
    run = 0;
  }
  return found;
}

// The largest sample-to-sample change inside the buffers the page gave
// the graph: the sound's own, which a step in what was heard exceeds.
function ownStep(starts) {
  let own = 0;
  for (const s of starts)
    for (let i = 1; i < s.left.length; ++i) own = Math.max(own, Math.abs(s.left[i] - s.left[i - 1]));
  return own;
}

// Buffers the schedule itself laid over the one before.
function overlaps(starts, rate) {
  const found = [];
  const sorted = [...starts].sort((a, b) => a.when - b.when);
  for (let i = 1; i < sorted.length; ++i) {
    const end = Math.round(sorted[i - 1].when * rate) + sorted[i - 1].left.length;
    if (Math.round(sorted[i].when * rate) < end) found.push(i);
  }
  return found;
}

// Where the graph played something else than the schedule asked (a buffer
// started late, over the next), buffers scheduled over each other, steps in
// the sound above STEPS times its own (but where a gap begins: the sound
// cut off), the silences inside the play and the recorder's holes in it.
export function scheduleHeard(run, steps = 3, tolerance = 1e-4) {
  const wanted = scheduled(run), left = run.left;
  const known = (i) => !Number.isNaN(left[i]);
  const differs = (i) => known(i) && Math.abs(left[i] - wanted[i]) > tolerance;
  const wrong = [];
  for (let i = 0; i < left.length; ++i) {
    if (!differs(i)) continue;
    let end = i;
    while (end < left.length && differs(end)) ++end;
    wrong.push({ at: i, frames: end - i });
    i = end;
  }
  const gaps = silences(left);
  const gapStarts = new Set(gaps.map((g) => g.at));
  const own = ownStep(run.starts);
  const stepped = [];
  for (let i = 1; i < left.length; ++i)
    if (known(i) && known(i - 1) && !gapStarts.has(i) && Math.abs(left[i] - left[i - 1]) > steps * own)
      stepped.push({ at: i, by: left[i] - left[i - 1] });
  const sounds = (v) => v !== 0 && !Number.isNaN(v);
  const first = left.findIndex(sounds);
  let last = left.length - 1;
  while (last > first && !sounds(left[last])) --last;
  let holes = 0;
  for (let i = Math.max(first, 0); first >= 0 && i <= last; ++i) if (!known(i)) ++holes;
  return { wrong, overlaps: overlaps(run.starts, run.rate), steps: stepped, own, gaps,
           first, frames: first < 0 ? 0 : last - first + 1, holes, buffers: run.starts.length };
}

// One start of Tavlin on the page at ADDRESS, as its graph played it:
// START { machine, parameters }, RUN { clickAfterMs (0: the sound first),
// stallsMs (the page held up 300 ms at each, from the start) }. Answers the
// page's sound stats and what scheduleHeard saw, 4.5 s after the start.
export async function playedStart(page, address, start, run) {
  await page.addInitScript(tapScript);
  await page.goto(address);
  await page.evaluate(() => window.tavlinPage.ready);
  const soundOn = async () => {
    await page.click("#screen");
    await page.evaluate(() => window.tavlinPage.startSound());
    await page.evaluate(() => window.graphTap.ready);
  };
  const wait = (ms) => new Promise((resolve) => setTimeout(resolve, Math.max(0, ms)));
  if (run.clickAfterMs === 0) await soundOn();
  await page.evaluate(({ machine, parameters }) =>
    window.tavlinPage.start("tavlin", { machine, parameters, keepState: false }), start);
  await page.locator("#screen").focus();
  const started = Date.now();
  if (run.clickAfterMs > 0) {
    await wait(run.clickAfterMs);
    await soundOn();
  }
  for (const at of run.stallsMs) {
    await wait(started + at - Date.now());
    await page.evaluate(() => { const end = performance.now() + 300; while (performance.now() < end); });
  }
  await wait(started + 4500 - Date.now());
  const stats = await page.evaluate(() => window.tavlinPage.audioStats());
  return { stats, seen: scheduleHeard(await takeTapped(page)) };
}
