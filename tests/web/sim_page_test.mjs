// Drives the simulated PC's page (served on localhost) in Debian's headless
// Chromium: the end-to-end scenarios' key scripts as browser key events must
// give the host launcher's cells and PNG pixels; the CD's sound at two
// levels and a beep must be the host's; the fake microphone must move the
// meters; the machine's state must survive a reload and go with a power
// cycle.
//
//   node tests/web/sim_page_test.mjs URL WORK      (WORK/test.json: the cases)
import { createRequire } from "module";
import fs from "fs";
import path from "path";
import { readDump, rowText, textPictureMismatches } from "./screen_dump.mjs";
import { readPng } from "./png.mjs";
import { canvasPixels, chromiumArguments, chromiumPath, sleep, until } from "./browser.mjs";
import { Brief, playedStart } from "./sound_tap.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");
const [url, work] = process.argv.slice(2);
const test = JSON.parse(fs.readFileSync(path.join(work, "test.json"), "utf8"));
let failures = 0;

function fail(message) {
  throw new Error(message);
}

async function launch(extra = []) {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: chromiumArguments(["--autoplay-policy=no-user-gesture-required", ...extra]),
  });
}

// A browser of its own with the page loaded and ready, for BODY(page).
async function onFreshPage(body, extra = [], address = url) {
  const browser = await launch(extra);
  try {
    const page = await browser.newPage();
    await page.goto(address);
    await page.evaluate(() => window.tavlinPage.ready);
    return await body(page);
  } finally {
    await browser.close();
  }
}

// Key script names to Playwright's key names.
function playwrightKey(token) {
  const names = { Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight",
                  Esc: "Escape", PgUp: "PageUp", PgDn: "PageDown", Space: "Space", Ctrl: "Control" };
  const plus = token.length > 1 ? token.indexOf("+") : -1;
  if (plus > 0) {
    const modifier = names[token.slice(0, plus)] || token.slice(0, plus);
    const key = token.slice(plus + 1);
    return `${modifier}+${names[key] || (key.length === 1 ? key.toLowerCase() : key)}`;
  }
  return names[token] || token;
}

// The machine's screen on the page, read where the module's layout says.
async function pageFrame(page) {
  const { bytes, at } = await page.evaluate(() => window.tavlinPage.frame());
  const b = Uint8Array.from(bytes);
  return { mode: b[at.mode], rows: b[at.rows], cursorColumn: b[at.cursorColumn],
           cursorRow: b[at.cursorRow], cursorStart: b[at.cursorStart],
           graphics: (b[at.flags] & at.graphicsFlag) !== 0, dark: (b[at.flags] & at.darkFlag) !== 0,
           dac: b.subarray(at.dac, at.dac + 768), body: b.subarray(at.body) };
}

// A cell as "character/attribute" (hex), for the failure message.
function shown(character, attribute) {
  return `${JSON.stringify(String.fromCharCode(character))}/${attribute.toString(16).padStart(2, "0")}`;
}

// The cells of the page's machine against a host dump: character and
// attribute, every row the dump holds. A tolerated cell ("row:column",
// 1-based, with its characters) may show another of those characters than
// the host's, in the same attribute.
function cellMismatches(frame, dump, tolerated) {
  const rows = frame.rows;
  if (rows !== dump.rows) return [`${rows} rows, not the host's ${dump.rows}`];
  const found = [];
  for (let row = 0; row < rows; ++row)
    for (let column = 0; column < 80; ++column) {
      const i = (row * 80 + column) * 2;
      const name = `${row + 1}:${column + 1}`;
      const [pageCharacter, pageAttribute] = [frame.body[i], frame.body[i + 1]];
      const [hostCharacter, hostAttribute] = [dump.cells[i], dump.cells[i + 1]];
      const characters = Object.hasOwn(tolerated, name) ? tolerated[name] : null;
      const fits = characters === null
        ? pageCharacter === hostCharacter && pageAttribute === hostAttribute
        : pageAttribute === hostAttribute && characters.includes(String.fromCharCode(pageCharacter)) &&
          characters.includes(String.fromCharCode(hostCharacter));
      if (!fits)
        found.push(`${name} page ${shown(pageCharacter, pageAttribute)} host ${shown(hostCharacter, hostAttribute)}`);
    }
  return found;
}

async function textScreenFits(page, dumpPath, tolerated, what) {
  const dump = readDump(fs.readFileSync(dumpPath));
  await until(`the page showing ${what}`, 20, async () => {
    const frame = await pageFrame(page);
    if (frame.graphics) return { done: false, why: "a graphic mode shows" };
    const cells = cellMismatches(frame, dump, tolerated);
    if (cells.length > 0)
      return { done: false, why: `${cells.length} cells differ (${cells.slice(0, 6).join(", ")}); ` +
                                 `host row 1: ${rowText(dump, 0).trimEnd()}` };
    const picture = await canvasPixels(page);
    const drawn = textPictureMismatches(dump, picture.rgba, picture.width, picture.height)
      .filter((cell) => !Object.hasOwn(tolerated, cell.split(" ")[0]));
    return { done: drawn.length === 0, why: `the canvas differs in ${drawn.length} cells (${drawn.slice(0, 3).join(" ")})` };
  });
}

// A graphic screen against the host's PNG shot, pixel for pixel but the
// scenario's live pixels (x1, y1, x2, y2) and those the host drew in a
// flowing palette entry (its dump holds the indices).
async function pictureFits(page, shot, c, what) {
  const png = readPng(fs.readFileSync(shot.png));
  const host = fs.readFileSync(shot.dump);
  const indices = host.subarray(16 + 32768 + 768);
  const skip = (x, y) =>
    c.live.some(([x1, y1, x2, y2]) => x >= x1 && x <= x2 && y >= y1 && y <= y2) ||
    (indices.length >= png.width * png.height &&
     c.flowing.some(([first, last]) => indices[y * png.width + x] >= first && indices[y * png.width + x] <= last));
  await until(`the page showing ${what}`, 20, async () => {
    const picture = await canvasPixels(page);
    if (picture.width !== png.width || picture.height !== png.height)
      return { done: false, why: `the canvas is ${picture.width}x${picture.height}, the host's shot ${png.width}x${png.height}` };
    let differ = 0, compared = 0;
    for (let y = 0; y < png.height; ++y)
      for (let x = 0; x < png.width; ++x) {
        if (skip(x, y)) continue;
        ++compared;
        const i = y * png.width + x;
        for (let k = 0; k < 3; ++k) if (picture.rgba[4 * i + k] !== png.rgb[3 * i + k]) { ++differ; break; }
      }
    if (differ > 0) await page.locator("#screen").screenshot({ path: path.join(work, `${what.replace(/\W+/g, "-")}-differs.png`) });
    return { done: differ === 0 && compared > png.width * png.height / 2,
             why: `${differ} of ${compared} pixels compared differ` };
  });
}

// The machine's DAC, sliced in the page: the whole frame through the
// browser's protocol takes a third of a second, which also slows the page.
async function pageDac(page) {
  return Uint8Array.from(await page.evaluate(() => {
    const { bytes, at } = window.tavlinPage.frame();
    return bytes.slice(at.dac, at.dac + 768);
  }));
}

// Looks at the DAC further apart than this could miss whole half turns: a
// spiral frame costs over 1.5 ms of program time, so it turns fewer than
// 120 entries in this time, and a turn past half of 255 would count as the
// shorter one the other way.
const LongestLookGapMs = 180;

// The spiral's frames a second while DURING runs: each frame turns the
// palette's entries 1-255 one place, so the turn between two looks at the
// DAC (well under half a turn apart) counts the frames between them.
async function spiralFrameRate(page, during) {
  const dac = () => pageDac(page);
  const turn = (a, b) => {
    let best = 0, most = -1;
    for (let k = 0; k < 255; ++k) {
      let same = 0;
      for (let j = 0; j < 255; ++j) {
        const from = 3 * (1 + j), to = 3 * (1 + (j + k) % 255);
        if (a[from] === b[to] && a[from + 1] === b[to + 1] && a[from + 2] === b[to + 2]) ++same;
      }
      if (same > most) { most = same; best = k; }
    }
    return Math.abs(best > 127 ? best - 255 : best);
  };
  let finished = false;
  const started = Date.now();
  let last = await dac(), frames = 0, lookedAt = Date.now(), longestGap = 0;
  const done = during().then(() => { finished = true; });
  while (!finished) {
    await sleep(50);
    const now = await dac();
    longestGap = Math.max(longestGap, Date.now() - lookedAt);
    lookedAt = Date.now();
    frames += turn(last, now);
    last = now;
  }
  await done;
  if (longestGap > LongestLookGapMs)
    fail(`the DAC looks came up to ${longestGap} ms apart, too far to count the spiral's turns`);
  return frames * 1000 / (Date.now() - started);
}

async function startOnPage(page, name, machine, parameters) {
  await page.evaluate(({ name, machine, parameters }) =>
    window.tavlinPage.start(name, { machine, parameters, keepState: false }),
  { name, machine, parameters });
  await page.locator("#screen").focus();
}

async function ended(page, seconds) {
  return until("the program's end", seconds, async () => {
    const code = await page.evaluate(() => window.tavlinPage.running() ? null : window.tavlinPage.lastExit());
    return { done: code !== null, why: "it still runs", code };
  });
}

async function scenario(page, c) {
  const started = Date.now();
  await startOnPage(page, c.program, c.machine, c.parameters);
  let shot = 0;
  for (const token of c.pageKeys.split(" ").filter(Boolean)) {
    if (token === "shot") {
      const s = c.shots[shot++];
      if (s.png) await pictureFits(page, s, c, `${c.name} shot ${shot}`);
      else await textScreenFits(page, s.dump, s.tolerated, `${c.name} shot ${shot}`);
    } else if (token.startsWith("wait:")) {
      await sleep(Number(token.slice(5)));
    } else {
      await page.keyboard.press(playwrightKey(token));
      await sleep(test.keyPause); // the host's reference run has the same pause
    }
  }
  const end = await ended(page, 20);
  if (end.code !== c.exit) fail(`${c.name}: the page's run ended with ${end.code}, the host's with ${c.exit}`);
  await textScreenFits(page, c.final, c.finalTolerated, `${c.name}'s end`);
  console.log(`ok ${c.name}: ${c.shots.length} shots and the end screen as the host's ` +
              `(${c.shots.reduce((n, s) => n + Object.keys(s.tolerated).length, 0)} timing cells tolerated, ${Date.now() - started} ms)`);
}

async function part(name, body) {
  if (test.only && test.only !== name) return;
  try {
    await body();
  } catch (error) {
    ++failures;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}

// --- Sound --------------------------------------------------------------------------------------

function readWav(file) {
  const bytes = fs.readFileSync(file);
  let at = 12;
  while (at + 8 <= bytes.length) {
    const id = bytes.toString("latin1", at, at + 4);
    const size = bytes.readUInt32LE(at + 4);
    if (id === "data") {
      const samples = new Float32Array(size / 2);
      for (let i = 0; i < samples.length; ++i) samples[i] = bytes.readInt16LE(at + 8 + 2 * i) / 32768;
      return samples;
    }
    at += 8 + size + (size & 1);
  }
  fail(`${file} has no data chunk`);
}

function joined(chunks) {
  const total = chunks.reduce((n, c) => n + c.length, 0);
  const all = new Float32Array(total);
  let at = 0;
  for (const c of chunks) { all.set(c, at); at += c.length; }
  return all;
}

// The sounding stretch of stereo frames: first and last frame above the floor.
function sounding(stereo, floor = 0.002) {
  let first = -1, last = -1;
  for (let i = 0; i < stereo.length / 2; ++i)
    if (Math.abs(stereo[2 * i]) > floor || Math.abs(stereo[2 * i + 1]) > floor) {
      if (first < 0) first = i;
      last = i;
    }
  return { first, last, frames: first < 0 ? 0 : last - first + 1 };
}

// Level (dB of full scale, RMS of both channels) and frequency (rising
// zero crossings of the left channel) of frames [first, first + count).
function measure(stereo, first, count) {
  let sum = 0, rises = 0, firstRise = -1, lastRise = -1;
  for (let i = first; i < first + count; ++i) {
    sum += stereo[2 * i] ** 2 + stereo[2 * i + 1] ** 2;
    if (i > first && stereo[2 * (i - 1)] < 0 && stereo[2 * i] >= 0) {
      if (firstRise < 0) firstRise = i;
      lastRise = i;
      ++rises;
    }
  }
  const db = 10 * Math.log10(sum / (2 * count));
  const hz = rises > 1 ? (rises - 1) * 44100 / (lastRise - firstRise) : 0;
  return { db, hz };
}

async function tapped(page, frames, during) {
  await page.evaluate((n) => { window.tavlinTap = window.tavlinPage.tapSound(n); }, frames);
  await during();
  const chunks = await page.evaluate(async () => {
    const taken = await window.tavlinPage.takeTap();
    return taken.map((c) => Array.from(c));
  });
  return joined(chunks.map((c) => Float32Array.from(c)));
}

// The visitor drops the files on the screen: a drop event with their
// DataTransfer, as the browser sends it.
async function dropFiles(page, files) {
  const dataTransfer = await page.evaluateHandle((files) => {
    const transfer = new DataTransfer();
    for (const f of files)
      transfer.items.add(new File([Uint8Array.from(atob(f.data), (c) => c.charCodeAt(0))], f.name));
    return transfer;
  }, files.map((file) => ({ name: path.basename(file), data: fs.readFileSync(file).toString("base64") })));
  await page.dispatchEvent("#screen-frame", "dragover", { dataTransfer });
  await page.dispatchEvent("#screen-frame", "drop", { dataTransfer });
}

async function cdSound(page, c) {
  await page.evaluate(() => window.tavlinPage.startSound());
  if (c.files) {
    // The visitor picks or drops the CUE sheet and its BIN: the drive takes them.
    if (c.how === "drop") await dropFiles(page, c.files);
    else await page.setInputFiles("#disc", c.files);
    const cue = path.basename(c.files[0]);
    await until(`the ${c.how === "drop" ? "dropped" : "picked"} disc in the drive`, 20, async () => {
      const status = await page.locator("#status").textContent();
      return { done: status.includes(`The drive holds ${cue}.`), why: status };
    });
  }
  await startOnPage(page, "tavlin", c.machine, c.parameters);
  await sleep(500);
  // The keys up to the wait are pressed, the sound taken during the wait.
  const tokens = c.keys.split(" ");
  const wait = tokens.findIndex((token) => token.startsWith("wait:"));
  const heard = await tapped(page, 44100 * 4, async () => {
    for (const token of tokens.slice(0, wait)) await page.keyboard.press(playwrightKey(token));
    await sleep(Number(tokens[wait].slice(5)));
  });
  for (const token of tokens.slice(wait + 1)) await page.keyboard.press(playwrightKey(token));
  await ended(page, 10);
  const host = readWav(c.wav);
  const a = sounding(heard), b = sounding(host);
  if (a.frames < 44100 || b.frames < 44100)
    fail(`${c.name}: sound for ${(a.frames / 44.1).toFixed(0)} ms on the page, ${(b.frames / 44.1).toFixed(0)} ms on the host`);
  // One second from the middle of each.
  const page1 = measure(heard, a.first + Math.floor((a.frames - 44100) / 2), 44100);
  const host1 = measure(host, b.first + Math.floor((b.frames - 44100) / 2), 44100);
  const stats = await page.evaluate(() => window.tavlinPage.audioStats());
  if (Math.abs(page1.db - host1.db) > 0.5 || Math.abs(page1.hz - host1.hz) > host1.hz * 0.005)
    fail(`${c.name}: the page plays ${page1.db.toFixed(2)} dB at ${page1.hz.toFixed(1)} Hz, the host ${host1.db.toFixed(2)} dB at ${host1.hz.toFixed(1)} Hz`);
  console.log(`ok ${c.name}: ${page1.db.toFixed(2)} dB at ${page1.hz.toFixed(1)} Hz (host ${host1.db.toFixed(2)} dB at ${host1.hz.toFixed(1)} Hz); ${stats.underruns} underruns`);
  return page1;
}

// The first beep on a fresh page, the sound started by the visitor's first
// click on the screen.
async function beep(c) {
  return onFreshPage(async (page) => {
    await page.click("#screen");
    await page.evaluate(() => window.tavlinPage.startSound());
    const heard = await tapped(page, 44100 * 2, async () => {
      await startOnPage(page, "tavlin", c.machine, c.parameters);
      await ended(page, 10);
      await sleep(1000);
    });
    beepFits(heard, c);
  });
}

function beepFits(heard, c) {
  const [start, hz, ms] = c.tones[0];
  const s = sounding(heard, 0.001);
  const length = s.frames / 44.1;
  const m = measure(heard, s.first, s.frames);
  if (Math.abs(length - ms) > Math.max(5, ms * 0.05) || Math.abs(m.hz - hz) > Math.max(1, hz * 0.03))
    fail(`the beep lasts ${length.toFixed(1)} ms at ${m.hz.toFixed(1)} Hz on the page; the host's speaker log says ${ms} ms at ${hz} Hz`);
  console.log(`ok beep: ${length.toFixed(1)} ms at ${m.hz.toFixed(1)} Hz, as the host's speaker log (${ms} ms, ${hz} Hz, from ${start} ms)`);
}

// The CD played from the command line, as the page's audio graph played
// it: no buffer may start other than where the schedule put it (late, over
// the next), none over another, no step above the sound's own but where a
// gap begins, and every gap heard one underrun counted. The page held up
// must have run dry, or the count was never put to the test.
async function scheduleRun(r) {
  const browser = await launch();
  try {
    const { stats, seen } = await playedStart(await browser.newPage(), url, test.schedule, r);
    const at = (frame) => `${((frame - seen.first) / 44.1).toFixed(1)} ms`;
    const heard = `${(seen.frames / 44100).toFixed(2)} s heard in ${seen.buffers} buffers`;
    if (seen.frames < 2 * 44100 || seen.buffers < 20) fail(`${r.name}: only ${heard}`);
    // A recorder on a loaded machine may miss a quantum now and then: those
    // frames are neither heard nor compared, but most of the play must be.
    if (seen.holes > seen.frames / 100) fail(`${r.name}: the recorder missed ${seen.holes} frames of the play`);
    if (seen.late.length > 0)
      fail(`${r.name}: ${seen.late.length} buffers started late, the first at ${at(seen.late[0].at)}, ` +
           `${seen.late[0].frames} frames off the schedule`);
    // The browser's own (a starved audio thread): brief, and few.
    if (seen.glitches.some((g) => g.frames > Brief) || seen.glitchFrames > seen.frames / 100)
      fail(`${r.name}: the graph played ${seen.glitchFrames} frames off the schedule inside buffers, ` +
           `the first at ${at(seen.glitches[0].at)}`);
    if (seen.overlaps.length > 0) fail(`${r.name}: ${seen.overlaps.length} buffers scheduled over the one before`);
    if (seen.steps.length > 0)
      fail(`${r.name}: ${seen.steps.length} steps above the sound's own ${(seen.own * 32768).toFixed(0)} LSB, ` +
           `first ${(seen.steps[0].by * 32768).toFixed(0)} LSB at ${at(seen.steps[0].at)} (${stats.underruns} underruns counted)`);
    if (seen.gaps.length !== stats.underruns)
      fail(`${r.name}: ${seen.gaps.length} gaps heard (${seen.gaps.map((g) => at(g.at)).join(", ")}), ` +
           `${stats.underruns} underruns counted`);
    if (r.stallsMs.length > 0 && stats.underruns < 1) fail(`${r.name}: the page held up never ran dry`);
    console.log(`ok schedule, ${r.name}: ${heard}, no step above ${(seen.own * 32768).toFixed(0)} LSB, ` +
                `${seen.gaps.length} gaps heard and ${stats.underruns} underruns counted` +
                (seen.holes > 0 ? `; ${seen.holes} frames the recorder missed` : "") +
                (seen.glitches.length > 0 ? `; ${seen.glitches.length} glitches of the browser's own, ` +
                                            `${seen.glitchFrames} frames` : ""));
  } finally {
    await browser.close();
  }
}

// --- Microphone and state -------------------------------------------------------------------

function rowOf(frame, text, fromBottom = false) {
  const rows = frame.rows;
  for (let i = 0; i < rows; ++i) {
    const row = fromBottom ? rows - 1 - i : i;
    let line = "";
    for (let column = 0; column < 80; ++column) line += String.fromCharCode(frame.body[(row * 80 + column) * 2]);
    if (line.includes(text)) return line;
  }
  return null;
}

// The level monitor's bars: the lit cells of its L: and R: rows (the
// unlit ones are dots).
function meterBlocks(frame) {
  let lit = 0;
  for (const label of [" L: ", " R: "]) {
    const row = rowOf(frame, label, true); // the level monitor is the lowest box
    if (row === null) continue;
    const bar = row.slice(row.indexOf(label) + label.length).trimEnd();
    for (const c of bar.slice(0, 65)) if (c !== "." && c !== " ") ++lit;
  }
  return lit;
}

async function microphone() {
  return onFreshPage(async (page) => {
    await startOnPage(page, "tavlin", ["--input=silence"], "");
    await sleep(1500);
    const quiet = meterBlocks(await pageFrame(page));
    await page.click("#microphone");
    let most = 0;
    const seen = new Set();
    for (let i = 0; i < 30; ++i) {
      await sleep(100);
      const lit = meterBlocks(await pageFrame(page));
      most = Math.max(most, lit);
      seen.add(lit);
    }
    if (quiet !== 0 || most === 0 || seen.size < 3)
      fail(`the meters show ${quiet} blocks in silence and ${[...seen].join(",")} with the fake microphone`);
    console.log(`ok microphone: the meters went from ${quiet} blocks in silence to ${seen.size} different readings, at most ${most}`);
  }, ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream",
      `--use-file-for-fake-audio-capture=${test.microphone}`]);
}

async function keptState() {
  return onFreshPage(async (page) => {
    const row = async () => {
      const line = rowOf(await pageFrame(page), "Master Volume");
      const levels = line === null ? null : /Master Volume\s+\d+\s+\d+/.exec(line);
      return levels === null ? null : levels[0];
    };
    const fresh = await until("the mixer's screen", 10, async () => {
      const r = await row();
      return { done: r !== null, why: "no Master Volume row", r };
    });
    await page.locator("#screen").focus();
    for (const key of ["1", "ArrowDown", "ArrowDown", "ArrowDown"]) { await page.keyboard.press(key); await sleep(150); }
    const changed = await until("the master volume lowered", 10, async () => {
      const r = await row();
      return { done: r !== fresh.r, why: r, r };
    });
    await page.evaluate(() => window.tavlinPage.saveState());
    await page.reload();
    await page.evaluate(() => window.tavlinPage.ready);
    await until("the lowered volume after a reload", 10, async () => {
      const r = await row();
      return { done: r === changed.r, why: `${r} is not ${changed.r}` };
    });
    await page.click("#power-cycle");
    await until("the power-on volume after the power cycle", 10, async () => {
      const r = await row();
      return { done: r === fresh.r, why: `${r} is not ${fresh.r}` };
    });
    console.log(`ok state: "${changed.r.trim()}" survived a reload; the power cycle gave "${fresh.r.trim()}" back`);
  });
}

const browser = await launch();
try {
  const page = await browser.newPage();
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  page.on("pageerror", (error) => console.log("page error:", error.message));
  await page.goto(url);
  await page.evaluate(() => window.tavlinPage.ready);
  await part("scenarios", async () => {
    for (const c of test.scenarios) {
      try { await scenario(page, c); } catch (error) { ++failures; console.log(`FAIL ${c.name}: ${error.message}`); }
    }
  });
  await part("demo", async () => {
    await startOnPage(page, "demo", ["--state=none"], "");
    const png = readPng(fs.readFileSync(test.demo.png));
    // The spiral turns in real time on the page: its colours are the host's.
    const host = new Set();
    for (let i = 0; i < png.width * png.height; ++i) host.add(png.rgb.readUIntBE(3 * i, 3));
    const { shown } = await until("the demo's spiral in 640x480", 20, async () => {
      const p = await canvasPixels(page);
      const shown = new Set();
      if (p.width === 640 && p.height === 480)
        for (let i = 0; i < 640 * 480; ++i) shown.add(p.rgba.readUIntBE(4 * i, 3));
      return { done: shown.size >= Math.min(16, host.size), shown,
               why: `${p.width}x${p.height} with ${shown.size} colours` };
    });
    // A key held in the browser keeps its make code at port 60h: held, the
    // grave-accent key lifts the spiral's pacing (70 frames a second, one
    // a displayed frame, fewer on a busy machine) as on the host
    // (tests/demo/demo_launcher_test.cpp);
    // let go, it is paced again. Frames are counted by the palette's turns.
    await until("the spiral turning the palette", 15, async () => {
      const rate = await spiralFrameRate(page, () => sleep(300));
      return { done: rate > 0, why: "the palette stands" };
    }, 0);
    const paced = await spiralFrameRate(page, () => sleep(1500));
    await page.keyboard.down("Backquote");
    const held = await spiralFrameRate(page, () => sleep(1500));
    await page.keyboard.up("Backquote");
    await sleep(300);
    const released = await spiralFrameRate(page, () => sleep(1500));
    const rates = `${paced.toFixed(0)} frames a second paced, ${held.toFixed(0)} with the grave-accent key held, ${released.toFixed(0)} after its release`;
    if (paced < 20 || paced > 110 || held < 3 * paced || released > 1.6 * paced)
      fail(`the spiral ran ${rates}`);
    console.log(`ok held key: the spiral ran ${rates}`);
    const hostIndices = fs.readFileSync(test.demo.pic);
    const frame = await pageFrame(page);
    let same = 0;
    for (let i = 0; i < 640 * 480; ++i) if (frame.body[i] === hostIndices[i]) ++same;
    // Its frames follow real time on the page, program time on the host:
    // the spiral stands elsewhere, so this is a figure, not a check.
    const sameShare = (100 * same / (640 * 480)).toFixed(1);
    // The spiral looks at port 60h for Esc while it is held (the scenes
    // before it do not): held for 300 ms once a second until it ends.
    const end = await until("the demo's end on Esc", 30, async () => {
      await page.keyboard.down("Escape");
      await sleep(300);
      await page.keyboard.up("Escape");
      await sleep(700);
      const code = await page.evaluate(() => window.tavlinPage.running() ? null : window.tavlinPage.lastExit());
      return { done: code !== null, why: "it still runs", code };
    });
    if (end.code !== 0) fail(`the demo ended with ${end.code}`);
    console.log(`ok demo: 640x480 with ${shown.size} colours (${sameShare} % of the pixels at the host's palette index); Esc ended it with 0`);
  });
  await part("sound", async () => {
    for (const c of test.sound) await cdSound(page, c);
  });
  await part("disc", async () => {
    for (const c of test.discs) await cdSound(page, c);
  });
  const outside = requests.filter((r) => !r.startsWith(new URL(url).origin));
  if (outside.length > 0) { ++failures; console.log(`FAIL the page asked outside its folder: ${outside.join(" ")}`); }
} finally {
  await browser.close();
}
// The DOS parameters from the address and the field: only a DOS command
// tail, and a refusal says why on the page.
async function parametersChecked() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(`${url}?parameters=${encodeURIComponent("/v:3\r\necho INJECTED")}`);
    await page.evaluate(() => window.tavlinPage.ready);
    const refused = await page.locator("#parameters-problem").textContent();
    const field = await page.locator("#parameters").inputValue();
    if (!/refused: character 5 is a line break/.test(refused) || field !== "")
      fail(`the address with a line break was not refused: "${refused}", field "${field}"`);
    await page.fill("#parameters", "/v:3 >TAVLIN.EXE");
    await page.click("#start-tavlin");
    const problem = await page.locator("#parameters-problem").textContent();
    const status = await page.locator("#status").textContent();
    if (!/character 6 \(">"\) would be redirection/.test(problem) || !/not started/.test(status))
      fail(`the field's ">" was not refused: "${problem}" / "${status}"`);
    await page.fill("#parameters", "/v:3 /i");
    await page.click("#start-tavlin");
    await until("Tavlin with /v:3", 10, async () => {
      const line = rowOf(await pageFrame(page), "Master Volume");
      return { done: line !== null && /Master Volume\s+3\s+3/.test(line), why: line };
    });
    console.log(`ok parameters: the address's line break and the field's ">" refused ("${problem}"); /v:3 /i taken`);
  } finally {
    await browser.close();
  }
}

// The key bar for touch screens: F1 opens Tavlin's help and its Esc turns
// the pages; Shift toggled before F7 gives the dB meter, Esc leaves it.
async function keyBar() {
  return onFreshPage(async (page) => {
    await startOnPage(page, "tavlin", ["--input=silence"], "");
    const shows = (what, test) => until(what, 10, async () => {
      const frame = await pageFrame(page);
      return { done: test(frame), why: `mode ${frame.mode}, row 1: ${rowOf(frame, "") || ""}` };
    });
    await page.click('#key-bar button[data-key="F1"]');
    await shows("the help page after the bar's F1", (f) => rowOf(f, "Help:") !== null);
    // Any key turns a help page; after the last the mixer is back.
    await until("the mixer after the bar's Esc through the help pages", 15, async () => {
      await page.click('#key-bar button[data-key="Esc"]');
      await sleep(300);
      const frame = await pageFrame(page);
      return { done: rowOf(frame, "Help:") === null && rowOf(frame, "Volume Mixer") !== null,
               why: "the help still shows" };
    });
    await page.click('#key-bar button[data-modifier="shift"]');
    await page.click('#key-bar button[data-key="F7"]');
    await shows("mode 13h after the bar's Shift and F7", (f) => f.mode === 0x13);
    await page.click('#key-bar button[data-key="Esc"]');
    await shows("text mode after the bar's Esc", (f) => f.mode === 3);
    console.log("ok key bar: F1 showed the help and Esc turned its pages, Shift then F7 mode 13h, Esc left it");
  });
}

// A background tab: the machine's clock stands while the tab is hidden and
// goes on from there when it is shown, without a jump.
async function backgroundTab() {
  return onFreshPage(async (page) => {
    const visibility = (state) => page.evaluate((state) => {
      Object.defineProperty(document, "visibilityState", { value: state, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, state);
    const time = () => page.evaluate(() => window.tavlinPage.programTime());
    await sleep(500);
    await visibility("hidden");
    await sleep(200); // the sleep under way ends
    const hidden = await time();
    await sleep(1500);
    const still = await time();
    await visibility("visible");
    const shown = Date.now();
    await sleep(800);
    const after = await time();
    const ran = after - still, real = Date.now() - shown;
    if (still - hidden > 100 || ran > real + 100 || ran < real / 2)
      fail(`hidden, the clock moved ${(still - hidden).toFixed(0)} ms in 1500 ms; shown again, ` +
           `${ran.toFixed(0)} ms in ${real} ms`);
    console.log(`ok background: the clock stood while hidden (${(still - hidden).toFixed(0)} ms in 1500 ms) ` +
                `and went on ${ran.toFixed(0)} ms in the ${real} ms after, no jump`);
  });
}

// Blinking: the running machine's cursor comes and goes on the page's
// canvas; drawn by the module at chosen times of the page's clock, its
// lines show for 133 ms and hide for 133 (the monitor model's phases,
// the blink attribute's among them, are tested in C++ too).
async function blinking() {
  return onFreshPage(async (page) => {
    // Tavlin's usage text leaves the cursor at the prompt.
    await startOnPage(page, "tavlin", ["--state=none"], "/?");
    await ended(page, 10);
    const frame = await pageFrame(page);
    const [column, row, start] = [frame.cursorColumn, frame.cursorRow, frame.cursorStart];
    if (start & 0x20) fail("the cursor is hidden after Tavlin's usage text");
    const lit = await page.evaluate(async ({ column, row }) => {
      const font = new Uint8Array(await (await fetch("vga-font.bin")).arrayBuffer());
      const canvas = document.createElement("canvas");
      const own = new Screen(canvas, document.createElement("canvas"), font);
      const module = window.tavlinPage.module();
      const look = (now) => {
        own.drawn = null; // all of it, at that moment
        own.draw(module, now);
        const data = canvas.getContext("2d").getImageData(column * 8, row * 16 + 14, 8, 1).data;
        let count = 0;
        for (let x = 0; x < 8; ++x) if (data[4 * x] + data[4 * x + 1] + data[4 * x + 2] > 0) ++count;
        return count;
      };
      const seen = { on: look(0), off: look(140), again: look(270) };
      window.tavlinPage.screen().drawn = null; // the page's canvas is drawn whole again
      return seen;
    }, { column, row });
    if (lit.on !== 8 || lit.off !== 0 || lit.again !== 8)
      fail(`the cursor's line at 0, 140 and 270 ms: ${JSON.stringify(lit)} of 8 pixels lit`);
    const states = new Set();
    for (let i = 0; i < 30 && states.size < 2; ++i) {
      const line = await page.evaluate(({ column, row }) => {
        const canvas = document.getElementById("screen");
        const data = canvas.getContext("2d").getImageData(column * 8, row * 16 + 14, 8, 1).data;
        let lit = 0;
        for (let x = 0; x < 8; ++x) if (data[4 * x] + data[4 * x + 1] + data[4 * x + 2] > 0) ++lit;
        return lit;
      }, { column, row });
      states.add(line === 8 ? "on" : line === 0 ? "off" : `${line} of 8 pixels lit`);
      await sleep(50);
    }
    if (!states.has("on") || !states.has("off"))
      fail(`the cursor at ${column + 1}:${row + 1} showed only ${[...states].join(", ")} in 1.5 s`);
    console.log("ok blinking: the cursor's line comes and goes at its phases as the module draws it; " +
                `the machine's cursor at ${column + 1}:${row + 1} blinks on the canvas`);
  });
}

// The canvas's lit pixels (any component above 0).
async function litPixels(page) {
  const p = await canvasPixels(page);
  let lit = 0;
  for (let i = 0; i < p.width * p.height; ++i)
    if (p.rgba[4 * i] || p.rgba[4 * i + 1] || p.rgba[4 * i + 2]) ++lit;
  return lit;
}

// A page of its own that counts its errors, for BODY(page, errors).
async function watchedPage(body) {
  return onFreshPage(async (page) => {
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    const result = await body(page, errors);
    if (errors.length > 0) fail(`page errors: ${errors.join("; ")}`);
    return result;
  });
}

async function mixerShown(page, what) {
  return until(what, 15, async () => {
    const line = rowOf(await pageFrame(page), "Master Volume");
    return { done: line !== null, why: "no Master Volume row" };
  });
}

// Shift+F10 switches the monitor off: the canvas goes dark but for the
// sleeping monitor's note, as the terminal shows it; a key brings it back.
async function monitorOff() {
  return watchedPage(async (page) => {
    await startOnPage(page, "tavlin", ["--input=silence"], "");
    await mixerShown(page, "the mixer");
    await sleep(300);
    const before = await litPixels(page);
    await page.keyboard.press("Shift+F10");
    const dark = await until("the canvas dark after Shift+F10", 10, async () => {
      const frame = await pageFrame(page);
      const lit = await litPixels(page);
      return { done: frame.dark && lit < before / 50, lit,
               why: `${lit} pixels lit (${before} before), the machine ${frame.dark ? "dark" : "lit"}` };
    });
    const note = rowOf(await pageFrame(page), "If U C this") !== null;
    await page.keyboard.press("z");
    const back = await until("the canvas lit after a key", 10, async () => {
      const lit = await litPixels(page);
      return { done: lit > before / 2, lit, why: `${lit} pixels lit (${before} before)` };
    });
    console.log(`ok monitor off: ${before} pixels lit, ${dark.lit} after Shift+F10 ` +
                `(the box${note ? "" : " not"} behind the dark), ${back.lit} after a key`);
  });
}

// The border colour around the screen, as the page shows it: the test
// signal's loud stretches light the clip markers, which turn the border red
// and back to black. Each colour must show in the frame's padding while
// the module reports it (two looks the same around the shot).
async function borderShown() {
  return watchedPage(async (page) => {
    await startOnPage(page, "tavlin", ["--state=none"], "");
    await mixerShown(page, "the mixer");
    const shown = { black: null, lit: null };
    await until("the border black and lit in the frame as the module has it", 30, async () => {
      const before = await page.evaluate(() => window.tavlinPage.module()._WebDrawBorder());
      const box = await page.locator("#screen-frame").boundingBox();
      const png = readPng(await page.screenshot({ clip: { x: box.x + 1, y: box.y + 1, width: 2, height: 2 } }));
      const after = await page.evaluate(() => window.tavlinPage.module()._WebDrawBorder());
      const pixel = (png.rgb[0] << 16) | (png.rgb[1] << 8) | png.rgb[2];
      if (before === after && pixel === before) shown[before === 0 ? "black" : "lit"] = pixel;
      return { done: shown.black !== null && shown.lit !== null,
               why: `the frame showed ${pixel.toString(16)} with the module's ${before.toString(16)}, ` +
                    `seen matching: black ${shown.black !== null}, lit ${shown.lit !== null}` };
    }, 50);
    console.log(`ok border: the frame showed black and ${shown.lit.toString(16).padStart(6, "0")} as the module had them`);
  });
}

// Ctrl+C is the machine's Ctrl+Break: Tavlin's handler beeps (99 Hz,
// 99 ms) and nothing else; the run goes on and answers F1.
async function ctrlBreak() {
  return watchedPage(async (page) => {
    await page.click("#screen");
    await page.evaluate(() => window.tavlinPage.startSound());
    await startOnPage(page, "tavlin", ["--input=silence", "--no-cd"], "");
    await mixerShown(page, "the mixer");
    await sleep(500);
    const heard = await tapped(page, 44100 * 2, async () => {
      await page.keyboard.press("Control+c");
      await sleep(1000);
    });
    const s = sounding(heard, 0.001);
    const m = s.frames > 0 ? measure(heard, s.first, s.frames) : { hz: 0 };
    const ms = s.frames / 44.1;
    if (Math.abs(ms - 99) > 10 || Math.abs(m.hz - 99) > 4)
      fail(`Ctrl+C sounded ${ms.toFixed(1)} ms at ${m.hz.toFixed(1)} Hz, not Ctrl+Break's 99 ms at 99 Hz`);
    const running = await page.evaluate(() => window.tavlinPage.running());
    if (!running) fail("the run ended after Ctrl+C");
    await page.keyboard.press("F1");
    await until("the help page after F1", 10, async () => {
      const frame = await pageFrame(page);
      return { done: rowOf(frame, "Help:") !== null, why: "no help page" };
    });
    console.log(`ok Ctrl+Break: Ctrl+C beeped ${ms.toFixed(1)} ms at ${m.hz.toFixed(1)} Hz; the run went on and F1 showed the help`);
  });
}

// The key bar's Esc is a press and a release of the key, make and break
// codes at port 60h: the demo, which watches the port, ends on it.
async function barEscEndsTheDemo() {
  return watchedPage(async (page) => {
    await startOnPage(page, "demo", ["--state=none"], "");
    await until("the demo in 640x480", 20, async () => {
      const p = await canvasPixels(page);
      return { done: p.width === 640 && p.height === 480, why: `${p.width}x${p.height}` };
    });
    // The spiral looks at the port (the scenes before it do not): the bar's
    // Esc once a second until the demo ends.
    const end = await until("the demo's end on the bar's Esc", 40, async () => {
      await page.click('#key-bar button[data-key="Esc"]');
      await sleep(1000);
      const code = await page.evaluate(() => window.tavlinPage.running() ? null : window.tavlinPage.lastExit());
      return { done: code !== null, why: "it still runs", code };
    }, 0);
    if (end.code !== 0) fail(`the demo ended with ${end.code}`);
    console.log("ok key bar Esc: the demo ended with 0 on the bar's Esc");
  });
}

// Starts take turns: clicks in one task, and a power cycle with a start,
// leave one program running and no page error.
async function startsTakeTurns() {
  return watchedPage(async (page) => {
    const cases = [
      ["two starts", () => { const b = document.getElementById("start-tavlin"); b.click(); b.click(); }],
      ["three starts", () => { const b = document.getElementById("start-tavlin"); b.click(); b.click(); b.click(); }],
      ["the demo and Tavlin", () => { document.getElementById("start-demo").click(); document.getElementById("start-tavlin").click(); }],
      ["a power cycle and a start", () => { document.getElementById("power-cycle").click(); document.getElementById("start-tavlin").click(); }],
    ];
    for (const [what, clicks] of cases) {
      await page.evaluate(clicks);
      await until(`one Tavlin running after ${what}`, 20, async () => {
        const runs = await page.evaluate(() => window.tavlinPage.runs());
        const status = await page.locator("#status").textContent();
        const line = rowOf(await pageFrame(page), "Master Volume");
        return { done: runs === 1 && line !== null && !/Could not/.test(status),
                 why: `${runs} programs run; status "${status}"` };
      });
      await sleep(300);
      const runs = await page.evaluate(() => window.tavlinPage.runs());
      if (runs !== 1) fail(`${runs} programs run after ${what}`);
    }
    await page.locator("#screen").focus();
    await page.keyboard.press("F1"); // the one that runs answers
    await until("the help page after the starts", 10, async () => {
      return { done: rowOf(await pageFrame(page), "Help:") !== null, why: "no help page" };
    });
    console.log(`ok starts: ${cases.map((c) => c[0]).join(", ")} in one task each left one Tavlin running`);
  });
}

await part("beep", () => beep(test.beep));
for (const r of test.schedule.runs) await part("schedule", () => scheduleRun(r));
await part("blinking", blinking);
await part("parameters", parametersChecked);
await part("background", backgroundTab);
await part("key-bar", keyBar);
await part("monitor-off", monitorOff);
await part("border", borderShown);
await part("ctrl-break", ctrlBreak);
await part("bar-esc", barEscEndsTheDemo);
await part("starts", startsTakeTurns);
await part("microphone", microphone);
await part("state", keptState);
console.log(failures === 0 ? "all page checks passed" : `${failures} page checks failed`);
process.exitCode = failures === 0 ? 0 : 1;
