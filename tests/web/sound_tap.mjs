// What the page's audio graph plays, recorded inside the browser: an init
// script (before the page's own) gives every audio context a recorder on
// its audio thread, fed by whatever the page connects to the destination,
// and logs each buffer source's start (when, its samples, the clock as the
// page read it). The recording is then laid against what the schedule
// asked for: a buffer that started late is off it from its start on, over
// the next one (a step in the sound); a restart leaves a gap of silence.
//
//   await page.addInitScript(tapScript);       before the page loads
//   const run = await takeTapped(page);        { rate, first, left, starts }
//   const seen = scheduleHeard(run);           late, overlaps, steps, gaps
// or all of it for one start of a program on the page (playedStart).
export function tapScript() {
  const processor = `
    class GraphTap extends AudioWorkletProcessor {
      constructor() { super(); this.fresh(); }
      fresh() { this.chunk = new Float32Array(4096); this.at = 0; this.frame = -1; }
      // What it holds so far, stamped with the clock's frame of its first quantum.
      post() {
        const left = this.chunk.subarray(0, this.at);
        this.port.postMessage({ frame: this.frame, left }, [this.chunk.buffer]);
        this.fresh();
      }
      process(inputs) {
        const left = inputs[0] && inputs[0][0];
        if (this.at > 0 && currentFrame !== this.frame + this.at) this.post(); // a quantum it never saw
        if (this.frame < 0) this.frame = currentFrame;
        if (left) this.chunk.set(left, this.at);
        this.at += 128;
        if (this.at === this.chunk.length) this.post();
        return true;
      }
    }
    registerProcessor("graph-tap", GraphTap);`;
  const module = URL.createObjectURL(new Blob([processor], { type: "application/javascript" }));
  const tap = { chunks: [], starts: [], ready: null, rate: 0 };
  window.graphTap = tap;
  const NativeContext = window.AudioContext;
  const connect = AudioNode.prototype.connect;
  // The recorder's first chunks come while the context's clock settles
  // (their frames stamped off by up to a few hundred): they are left out,
  // and the page sees its context running only once the recorder has
  // settled, so nothing it plays goes unrecorded.
  const Unsettled = 2;
  window.AudioContext = class extends NativeContext {
    constructor(...options) {
      super(...options);
      this.tapBus = new GainNode(this);
      this.tapSettled = false;
      tap.rate = this.sampleRate;
      tap.latency = this.baseLatency;
      tap.ready = this.audioWorklet.addModule(module).then(() => new Promise((settled) => {
        const node = new AudioWorkletNode(this, "graph-tap", { numberOfOutputs: 1, outputChannelCount: [1] });
        let seen = 0;
        node.port.onmessage = (event) => {
          if (++seen > Unsettled) tap.chunks.push(event.data);
          if (seen === Unsettled) {
            this.tapSettled = true;
            settled();
          }
        };
        connect.call(this.tapBus, node);
        connect.call(node, this.destination); // pulled by the graph; its output is silent
      }));
    }
    get state() {
      return this.tapSettled ? super.state : "suspended";
    }
    async resume() {
      await super.resume();
      await tap.ready;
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
  // last such break among its first chunks; a quantum missed later is a
  // hole (NaN), neither heard nor compared, and counted.
  const ends = (i) => run.frames[i] + run.left[i].length;
  let from = 0;
  for (let i = 1; i < Math.min(run.frames.length, 4); ++i) if (run.frames[i] !== ends(i - 1)) from = i;
  const first = run.frames.length > from ? run.frames[from] : 0;
  const left = new Float32Array(run.frames.length > from ? ends(run.frames.length - 1) - first : 0).fill(NaN);
  for (let i = from; i < run.frames.length; ++i) left.set(run.left[i], run.frames[i] - first);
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
  let at = -1, run = 0;
  for (let i = first; first >= 0 && i <= last + 1; ++i) {
    if (i <= last && Number.isNaN(left[i])) continue; // a hole: neither ends a run nor lengthens it
    if (i <= last && left[i] === 0) {
      if (run++ === 0) at = i;
      continue;
    }
    if (run >= minimum) found.push({ at, frames: run });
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

// Stretches where the graph played something else than the schedule asked,
// those less than a few frames apart taken as one (a tone crosses what was
// asked now and then).
function differences(left, wanted, tolerance) {
  const found = [];
  for (let i = 0; i < left.length; ++i) {
    if (Number.isNaN(left[i]) || Math.abs(left[i] - wanted[i]) <= tolerance) continue;
    const previous = found[found.length - 1];
    if (previous && i - (previous.at + previous.frames) < 16) previous.frames = i + 1 - previous.at;
    else found.push({ at: i, frames: 1 });
  }
  return found;
}

// A buffer that started late differs from the schedule from its own start
// on, the whole buffer long and over the next; a brief stretch (a quantum
// or a few) is the browser's (its audio thread starved, a quantum played
// out of turn or missed), no plan of the page's.
export const Brief = 512;

function lateOrNot(found, run) {
  const starts = run.starts.map((s) => Math.round(s.when * run.rate) - run.first);
  const late = [], glitches = [];
  for (const d of found) {
    const atStart = starts.some((at) => d.at >= at && d.at < at + 128);
    (atStart && d.frames > Brief ? late : glitches).push(d);
  }
  return { late, glitches };
}

// What the graph played against what the schedule asked: buffers that
// started late (over the next), the browser's own glitches, buffers the
// schedule laid over each other, steps above STEPS times the sound's own
// inside the play (but where a gap begins, the sound cut off, or in a
// glitch), the silences inside it and the recorder's holes in it.
export function scheduleHeard(run, steps = 3, tolerance = 1e-4) {
  const wanted = scheduled(run), left = run.left;
  const known = (i) => !Number.isNaN(left[i]);
  const { late, glitches } = lateOrNot(differences(left, wanted, tolerance), run);
  const sounds = (v) => v !== 0 && !Number.isNaN(v);
  const first = left.findIndex(sounds);
  let last = left.length - 1;
  while (last > first && !sounds(left[last])) --last;
  const gaps = silences(left);
  const gapStarts = new Set(gaps.map((g) => g.at));
  const inGlitch = (i) => glitches.some((g) => i >= g.at - 1 && i <= g.at + g.frames + 1);
  const own = ownStep(run.starts);
  const stepped = [];
  for (let i = Math.max(first, 0) + 1; first >= 0 && i <= last; ++i)
    if (known(i) && known(i - 1) && !gapStarts.has(i) && Math.abs(left[i] - left[i - 1]) > steps * own &&
        !inGlitch(i))
      stepped.push({ at: i, by: left[i] - left[i - 1] });
  let holes = 0;
  for (let i = Math.max(first, 0); first >= 0 && i <= last; ++i) if (!known(i)) ++holes;
  return { late, glitches, glitchFrames: glitches.reduce((n, g) => n + g.frames, 0),
           overlaps: overlaps(run.starts, run.rate), steps: stepped, own, gaps,
           first, frames: first < 0 ? 0 : last - first + 1, holes, buffers: run.starts.length };
}

// One start of Tavlin on the page at ADDRESS, as its graph played it:
// START { machine, parameters }, RUN { clickAfterMs (0: the sound first),
// stallsMs (the page held up 300 ms at each, from the start) }. Answers the
// page's sound stats and what scheduleHeard saw of the first 4.5 s.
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
  // The program stopped and what it left played out, every gap heard has
  // been counted and every underrun counted has been heard.
  await wait(started + 4500 - Date.now());
  await page.evaluate(() => window.tavlinPage.stop());
  await wait(1200);
  const stats = await page.evaluate(() => window.tavlinPage.audioStats());
  return { stats, seen: scheduleHeard(await takeTapped(page)) };
}
