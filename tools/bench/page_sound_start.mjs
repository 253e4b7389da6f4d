// The page's sound at its start, from what its audio graph played (see
// tools/bench/page-sound-start).
//   node tools/bench/page_sound_start.mjs URL RUNS
import { createRequire } from "module";
import { chromiumArguments, chromiumPath } from "../../tests/web/browser.mjs";
import { playedStart, takeTapped, tapScript } from "../../tests/web/sound_tap.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");
const [url, runs] = [process.argv[2], Number(process.argv[3])];
const start = { machine: ["--state=none", "--input=silence"], parameters: "/c:12 /v:13 #p /i" };
const Starts = [{ name: "the sound first", clickAfterMs: 0, stallsMs: [] },
                { name: "the click 1.5 s late", clickAfterMs: 1500, stallsMs: [] },
                { name: "held up 300 ms twice", clickAfterMs: 0, stallsMs: [1200, 2600] }];
// How late a lone buffer starts when it is due LEAD seconds after the clock as read.
const Leads = [-0.01, 0, 0.002, 0.005, 0.01, 0.02, 0.03];

async function inBrowser(body) {
  const browser = await chromium.launch({ executablePath: chromiumPath(),
    args: chromiumArguments(["--autoplay-policy=no-user-gesture-required"]) });
  try {
    return await body(await browser.newPage());
  } finally {
    await browser.close();
  }
}

const lsb = (value) => Math.round(Math.abs(value) * 32768);
for (const s of Starts)
  for (let n = 1; n <= runs; ++n) {
    const { stats, seen } = await inBrowser((page) => playedStart(page, url, start, s));
    const largest = seen.steps.reduce((most, step) => Math.max(most, lsb(step.by)), 0);
    console.log(`${s.name}, run ${n}: ${(seen.frames / 44100).toFixed(2)} s heard in ${seen.buffers} buffers; ` +
                `${seen.steps.length} steps above the sound's own ${lsb(seen.own)} LSB (largest ${largest}); ` +
                `${seen.late.length} buffers started late, ${seen.overlaps.length} overlaps, ` +
                `${seen.glitches.length} glitches of the browser's own (${seen.glitchFrames} frames); ` +
                `${seen.gaps.length} gaps heard, ${stats.underruns} underruns counted; ` +
                `${seen.holes} frames the recorder missed`);
  }

const late = await inBrowser(async (page) => {
  await page.addInitScript(tapScript);
  await page.goto(url);
  await page.evaluate(async ({ leads, runs }) => {
    const context = new AudioContext({ sampleRate: 44100, latencyHint: "playback" });
    await context.resume();
    await window.graphTap.ready;
    const pause = () => new Promise((resolve) => setTimeout(resolve, 40 + Math.random() * 20));
    for (let n = 0; n < 10 * runs; ++n)
      for (const lead of leads) {
        await pause();
        const buffer = context.createBuffer(1, 256, 44100);
        buffer.getChannelData(0).fill(0.5);
        const source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(context.destination);
        source.start(context.currentTime + lead);
      }
    await pause();
  }, { leads: Leads, runs });
  const run = await takeTapped(page);
  const by = {};
  for (const s of run.starts) {
    const due = Math.round(s.when * run.rate) - run.first;
    let at = due;
    while (at < Math.min(run.left.length, due + 2000) && !(run.left[at] > 0.25)) ++at;
    const lead = (s.when - s.now) * 1000;
    (by[lead.toFixed(0)] = by[lead.toFixed(0)] || []).push(at - due);
  }
  return { by, latency: await page.evaluate(() => window.graphTap.latency) };
});
console.log(`a lone buffer, frames late by how far after the clock it was due (base latency ${late.latency} s):`);
for (const [lead, frames] of Object.entries(late.by).sort((a, b) => a[0] - b[0]))
  console.log(`  ${lead} ms: ${frames.filter((f) => f <= 1).length} of ${frames.length} on time, ` +
              `the latest ${Math.max(...frames)} frames late`);
