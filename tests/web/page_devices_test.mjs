// The simulated PC's page on a phone, a tablet and a desktop (served on
// localhost), in Debian's headless Chromium: every key both programs read
// typed by touch alone; the screen seen whole without scrolling in both
// orientations; the microphone as it is, once, switched off again, and a
// refusal that leaves nothing running; one tab owning the machine;
// the dropped disc kept across a reload; refusals that stay; the focus
// back on the screen after a bar key; sound from the first key; the
// screen named and its text exposed; a second visit without a network.
//
//   node tests/web/page_devices_test.mjs URL WORK [PART]
import { createRequire } from "module";
import fs from "fs";
import path from "path";
import { fileURLToPath } from "url";
import { chromiumArguments, chromiumPath, sleep, until } from "./browser.mjs";
import { barButton, phoneKeyboard, touchEveryKey, typedDuring } from "./program_keys.mjs";
import { Laptop, Phone, PhoneLandscape, Tablet, screenBox, seenWhole } from "./devices.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");
const [url, work, only] = process.argv.slice(2);
let failures = 0;

function fail(message) {
  throw new Error(message);
}

async function launch(extra = []) {
  return chromium.launch({ executablePath: chromiumPath(), args: chromiumArguments(extra) });
}

// A browser and a context of their own (DEVICE's viewport and touch) with
// the page loaded and ready, for BODY(page, context).
async function onPage(body, { device = {}, extra = [], address = url, init = null } = {}) {
  const browser = await launch(extra);
  try {
    const context = await browser.newContext(device);
    if (init !== null) await context.addInitScript(init);
    const page = await context.newPage();
    page.on("pageerror", (error) => console.log("page error:", error.message));
    await page.goto(address);
    await page.evaluate(() => window.tavlinPage.ready);
    return await body(page, context);
  } finally {
    await browser.close();
  }
}

async function part(name, body) {
  if (only && only !== name) return;
  try {
    await body();
  } catch (error) {
    ++failures;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}

// The machine's screen, read where the module's layout says.
async function pageFrame(page) {
  const f = await page.evaluate(() => window.tavlinPage.frame());
  if (f === null) return { mode: null, rows: 0, graphics: false, width: 0, character: () => 0 };
  const b = Uint8Array.from(f.bytes), at = f.at;
  return { mode: b[at.mode], rows: b[at.rows], graphics: (b[at.flags] & at.graphicsFlag) !== 0,
           width: b[at.width] | (b[at.width + 1] << 8),
           character: (row, column) => b[at.body + (row * 80 + column) * 2] };
}

function rowOf(frame, text) {
  for (let row = 0; row < frame.rows; ++row) {
    let line = "";
    for (let column = 0; column < 80; ++column) line += String.fromCharCode(frame.character(row, column));
    if (line.includes(text)) return line;
  }
  return null;
}

async function masterRow(page) {
  const line = rowOf(await pageFrame(page), "Master Volume");
  const levels = line === null ? null : /Master Volume\s+\d+\s+\d+/.exec(line);
  return levels === null ? null : levels[0];
}

const quiet = { machine: ["--state=none", "--input=silence"], parameters: "", keepState: false };

async function startQuiet(page, name = "tavlin") {
  await page.evaluate(({ name, quiet }) => window.tavlinPage.start(name, quiet), { name, quiet });
}

// --- Every key by touch ---------------------------------------------------------------------------

async function touchKeys() {
  await onPage(async (page) => {
    await startQuiet(page);
    // A bar key brings no keyboard up over the screen unless it was up.
    const active = () => page.evaluate(() => document.activeElement.id);
    await page.tap(barButton("Tab"));
    const afterBar = await active();
    await page.tap("#screen-frame");
    const focused = await active();
    if (focused !== "typing") fail(`a tap on the screen focused "${focused}", not the field a phone's keyboard types into`);
    await page.tap(barButton("Tab"));
    const backTo = await active();
    if (afterBar !== "screen" || backTo !== "typing")
      fail(`after a bar key the focus went to "${afterBar}" with the keyboard down, "${backTo}" with it up`);
    // The phone's digits and the bar's arrows move the master's level.
    const fresh = await until("the mixer's screen", 10, async () => {
      const r = await masterRow(page);
      return { done: r !== null, why: "no Master Volume row", r };
    });
    const codes = (names) => page.evaluate((names) => names.map((n) => window.tavlinPage.keyCode(n)), names);
    const typed = await typedDuring(page, async () => {
      await phoneKeyboard(page, { typed: "1" });
      for (let i = 0; i < 3; ++i) { await page.tap(barButton("Down")); await sleep(120); }
    }, sleep);
    if (JSON.stringify(typed) !== JSON.stringify(await codes(["1", "Down", "Down", "Down"])))
      fail(`the phone's 1 and three bar Downs typed ${JSON.stringify(typed)}`);
    await until("the master lowered by touch", 10, async () => {
      const r = await masterRow(page);
      return { done: r !== null && r !== fresh.r, why: `${r} is still ${fresh.r}` };
    });
    // Enter and Backspace from the phone's keyboard, Ctrl from the bar.
    const edits = await typedDuring(page, async () => {
      await phoneKeyboard(page, { edit: "insertLineBreak" });
      await phoneKeyboard(page, { edit: "deleteContentBackward" });
      await page.tap('#key-bar button[data-modifier="ctrl"]');
      await phoneKeyboard(page, { typed: "b" });
      await page.tap('#key-bar button[data-modifier="alt"]');
      await phoneKeyboard(page, { typed: "r" });
    }, sleep);
    if (JSON.stringify(edits) !== JSON.stringify(await codes(["Enter", "Backspace", "Ctrl+B", "Alt+R"])))
      fail(`the phone's Enter, Backspace, Ctrl b and Alt r typed ${JSON.stringify(edits)}`);
    const { reached, missed, total } = await touchEveryKey(page, sleep);
    if (missed.length > 0) fail(`${missed.length} of ${total} keys not typed by touch: ${missed.join("; ")}`);
    console.log(`ok touch: ${reached.length} of ${total} keys both programs read typed by touch alone; ` +
                "the phone's digits and the bar's arrows moved the master");
  }, { device: Phone });
}

// The bar's Esc held by a finger ends the demo, which watches port 60h.
async function demoByTouch() {
  await onPage(async (page) => {
    await startQuiet(page, "demo");
    await until("the demo's spiral", 30, async () => {
      const f = await pageFrame(page);
      return { done: f.graphics && f.width === 640, why: `mode ${f.mode}` };
    });
    await sleep(3000); // the scenes before the spiral do not look at the keys
    const end = await until("the demo's end on the bar's Esc", 30, async () => {
      await page.tap(barButton("Esc"));
      await sleep(700);
      const code = await page.evaluate(() => window.tavlinPage.running() ? null : window.tavlinPage.lastExit());
      return { done: code !== null, why: "it still runs", code };
    });
    if (end.code !== 0) fail(`the demo ended with ${end.code}`);
    console.log("ok demo by touch: a tap on the bar's Esc ended it with 0");
  }, { device: Phone });
}

// --- The screen's fit -------------------------------------------------------------------------------

const describe = (b) => `${b.width.toFixed(0)}x${b.height.toFixed(0)} at ${b.left.toFixed(0)},${b.top.toFixed(0)} ` +
  `in ${b.viewWidth}x${b.viewHeight} (scrolled ${b.scrollY})`;

async function fit() {
  const sizes = [["phone", Phone], ["phone landscape", PhoneLandscape], ["tablet", Tablet],
                 ["laptop", Laptop], ["laptop 1280x800", { viewport: { width: 1280, height: 800 } }]];
  const seen = [];
  for (const [name, device] of sizes) {
    await onPage(async (page) => {
      await sleep(300);
      const box = await screenBox(page);
      if (!seenWhole(box)) fail(`${name}: the screen is ${describe(box)}, not seen whole with the heading`);
      if (Math.abs(box.width / box.height - 4 / 3) > 0.01) fail(`${name}: the screen is ${describe(box)}, not 4:3`);
      if (device.isMobile && box.width < 0.9 * Math.min(box.viewWidth, (box.viewHeight - box.top) * 4 / 3))
        fail(`${name}: the screen is ${describe(box)}: room lost around it`);
      seen.push(`${name} ${describe(box)}`);
    }, { device });
  }
  // Whole pixels across on a laptop, and the fit again after turning a phone.
  await onPage(async (page) => {
    const box = await screenBox(page);
    const across = box.width * box.ratio / box.pixels;
    if (Math.abs(across - Math.round(across)) > 0.001)
      fail(`the laptop's screen shows a canvas pixel as ${across.toFixed(3)} device pixels across`);
  }, { device: Laptop });
  await onPage(async (page) => {
    await page.setViewportSize(PhoneLandscape.viewport);
    await sleep(300);
    const box = await screenBox(page);
    if (!seenWhole(box)) fail(`turned to landscape, the screen is ${describe(box)}`);
    // Full screen: the machine, its screen seen whole.
    await page.tap("#fullscreen");
    await until("full screen", 5, async () => {
      const full = await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
      return { done: full === "machine", why: `the full-screen element is ${full}` };
    });
    await sleep(300);
    const whole = await page.evaluate(() => {
      const r = document.getElementById("screen").getBoundingClientRect();
      return { bottom: r.bottom, right: r.right, height: innerHeight, width: innerWidth, top: r.top };
    });
    if (whole.bottom > whole.height + 0.5 || whole.right > whole.width + 0.5 || whole.top < 0)
      fail(`in full screen the screen reaches ${whole.right}x${whole.bottom} of ${whole.width}x${whole.height}`);
  }, { device: Phone });
  console.log(`ok fit: seen whole without scrolling: ${seen.join("; ")}; ` +
              "whole pixels across on the laptop; turned, and in full screen");
}

// --- The microphone -----------------------------------------------------------------------------------

const FakeMicrophone = () => ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream",
                              `--use-file-for-fake-audio-capture=${path.resolve(work, "tone.wav")}`];

async function microphone() {
  await onPage(async (page) => {
    await startQuiet(page);
    // Two presses in one task ask once.
    await page.evaluate(() => { const b = document.getElementById("microphone"); b.click(); b.click(); });
    await until("the microphone heard", 10, async () => {
      const s = await page.evaluate(() => window.tavlinPage.captureStats());
      return { done: s !== null && s.frames > 44100, why: JSON.stringify(s) };
    });
    await sleep(1000);
    const heard = await page.evaluate(() => window.tavlinPage.captureStats());
    const pressed = await page.getAttribute("#microphone", "aria-pressed");
    if (heard.peak < 0.8 || heard.rate > 1.2 * 44100 || heard.rate < 0.7 * 44100 || pressed !== "true")
      fail(`the microphone gave a peak of ${heard.peak.toFixed(3)} at ${heard.rate.toFixed(0)} frames a second (button pressed: ${pressed})`);
    if (heard.settings.echoCancellation || heard.settings.noiseSuppression || heard.settings.autoGainControl)
      fail(`the microphone was taken with ${JSON.stringify(heard.settings)}`);
    await page.click("#microphone");
    await until("the microphone off", 10, async () => {
      const s = await page.evaluate(() => window.tavlinPage.captureStats());
      const p = await page.getAttribute("#microphone", "aria-pressed");
      return { done: s === null && p === "false", why: `${JSON.stringify(s)}, pressed ${p}` };
    });
    console.log(`ok microphone: a 0.9 tone heard with a peak of ${heard.peak.toFixed(3)}, ` +
                `${heard.rate.toFixed(0)} frames a second from one capture; switched off again`);
  }, { extra: FakeMicrophone() });
  // Refused: nothing listens, and the silent mixer's audio context sleeps.
  await onPage(async (page) => {
    await startQuiet(page);
    await page.evaluate(() => window.tavlinPage.startSound());
    await page.click("#microphone");
    await until("the refusal said", 10, async () => {
      const status = await page.textContent("#status");
      return { done: /No microphone/.test(status), why: status };
    });
    const asleep = await until("the audio context asleep after the refusal", 10, async () => {
      const s = await page.evaluate(() => window.tavlinPage.audioStats());
      return { done: s !== null && s.asleep, why: JSON.stringify(s) };
    });
    const left = await page.evaluate(() => window.tavlinPage.captureStats());
    const pressed = await page.getAttribute("#microphone", "aria-pressed");
    if (left !== null || pressed !== "false") fail(`refused, the capture is ${JSON.stringify(left)}, pressed ${pressed}`);
    console.log(`ok microphone refused: "${(await page.textContent("#status")).trim()}"; nothing listens, the context slept (${asleep.done})`);
  }, { extra: ["--use-fake-device-for-media-stream", "--deny-permission-prompts"] });
}

// --- Tabs ----------------------------------------------------------------------------------------------

// One browser context (one profile: its storage and locks shared) for
// BODY(open), open() loading the page in a new tab of it.
async function onTabs(body) {
  const browser = await launch();
  try {
    const context = await browser.newContext();
    return await body(async () => {
      const page = await context.newPage();
      page.on("pageerror", (error) => console.log("page error:", error.message));
      await page.goto(url);
      await page.evaluate(() => window.tavlinPage.ready);
      return page;
    }, context);
  } finally {
    await browser.close();
  }
}

// Tab A runs the machine; B says so, takes it over with A's state and
// power cycles it; A writes nothing after; a third tab waits its turn.
async function tabs() {
  await onTabs(async (open) => {
    const state = (page) => page.evaluate(() => ({ owner: window.tavlinPage.owner(),
      running: window.tavlinPage.running(), line: document.getElementById("owner").hidden ? "" :
        document.getElementById("owner-line").textContent }));
    const a = await open();
    const fresh = await until("A's mixer", 10, async () => {
      const r = await masterRow(a);
      return { done: r !== null, why: "no Master Volume row", r };
    });
    await a.locator("#screen").focus();
    for (const key of ["1", "ArrowDown", "ArrowDown", "ArrowDown"]) { await a.keyboard.press(key); await sleep(150); }
    const lowered = await until("A's master lowered", 10, async () => {
      const r = await masterRow(a);
      return { done: r !== fresh.r, why: r, r };
    });
    const b = await open();
    const second = await state(b);
    if (second.owner || second.running || !/runs in another tab/.test(second.line))
      fail(`a second tab ${JSON.stringify(second)}`);
    await b.click("#take-over");
    await until("B owning the machine", 10, async () => {
      const [sa, sb] = [await state(a), await state(b)];
      return { done: sb.owner && sb.running && !sa.owner && !sa.running,
               why: `A ${JSON.stringify(sa)}, B ${JSON.stringify(sb)}` };
    });
    // B goes on from A's machine, then power cycles it; A writes nothing more.
    await until("A's lowered level in B", 10, async () => {
      const r = await masterRow(b);
      return { done: r === lowered.r, why: `${r} is not ${lowered.r}` };
    });
    await b.click("#power-cycle");
    await until("the power-on level in B", 10, async () => {
      const r = await masterRow(b);
      return { done: r === fresh.r, why: `${r} is not ${fresh.r}` };
    });
    await b.evaluate(() => window.tavlinPage.saveState());
    await sleep(3000); // A's old machine would have written its state by now
    const c = await open();
    const third = await state(c);
    if (third.owner || third.running || !/runs in another tab/.test(third.line))
      fail(`a third tab ${JSON.stringify(third)}`);
    await b.close();
    await c.click("#take-over");
    await until("C's machine at the power-on level", 10, async () => {
      const r = await masterRow(c);
      return { done: r === fresh.r, why: `${r} is not ${fresh.r}` };
    });
    console.log(`ok tabs: one owner; B took A's "${lowered.r}" over, its power cycle held against A; ` +
                `a third tab waited and then got "${fresh.r}"`);
  });
}

// A tab that does not answer the request to let go (its channel deaf, as
// a frozen or hung tab's is) loses the machine all the same after the
// wait, and stops without writing its state.
async function deafOwner() {
  await onTabs(async (open, context) => {
    const a = await context.newPage();
    await a.addInitScript(() => {
      window.BroadcastChannel = class { postMessage() {} close() {} };
    });
    await a.goto(url);
    await a.evaluate(() => window.tavlinPage.ready);
    const b = await open();
    const started = Date.now();
    await b.click("#take-over");
    await until("B owning the machine", 15, async () => {
      const owns = await b.evaluate(() => window.tavlinPage.owner() && window.tavlinPage.running());
      return { done: owns, why: "B waits" };
    });
    const took = Date.now() - started;
    await until("A stopped", 10, async () => {
      const s = await a.evaluate(() => ({ owner: window.tavlinPage.owner(), running: window.tavlinPage.running(),
                                           line: document.getElementById("owner-line").textContent }));
      return { done: !s.owner && !s.running && /another tab/.test(s.line), why: JSON.stringify(s) };
    });
    if (took < 2500) fail(`B took the machine in ${took} ms, before A's time to let go ran out`);
    console.log(`ok deaf owner: B took the machine from A after ${took} ms without an answer; A stopped`);
  });
}

// --- The disc and refusals -------------------------------------------------------------------------------

// A disc of TRACKS short tone tracks, as a CUE sheet and its BIN in the page.
function disc(tracks, name = "three") {
  const sector = 2352, seconds = 2;
  const bin = Buffer.alloc(tracks * seconds * 75 * sector);
  let sheet = `FILE "${name}.bin" BINARY\n`;
  for (let t = 0; t < tracks; ++t) {
    const at = t * seconds * 75;
    sheet += `  TRACK ${String(t + 1).padStart(2, "0")} AUDIO\n    INDEX 01 00:${String(Math.floor(at / 75)).padStart(2, "0")}:${String(at % 75).padStart(2, "0")}\n`;
    for (let i = 0; i < seconds * 44100; ++i) {
      const v = Math.round(8000 * Math.sin(2 * Math.PI * 440 * (t + 1) * i / 44100));
      bin.writeInt16LE(v, at * sector + 4 * i);
      bin.writeInt16LE(v, at * sector + 4 * i + 2);
    }
  }
  return [{ name: `${name}.cue`, data: Buffer.from(sheet) }, { name: `${name}.bin`, data: bin }];
}

async function drop(page, files) {
  const transfer = await page.evaluateHandle((files) => {
    const t = new DataTransfer();
    for (const f of files) t.items.add(new File([Uint8Array.from(atob(f.data), (c) => c.charCodeAt(0))], f.name));
    return t;
  }, files.map((f) => ({ name: f.name, data: f.data.toString("base64") })));
  await page.dispatchEvent("#screen-frame", "dragover", { dataTransfer: transfer });
  await page.dispatchEvent("#screen-frame", "drop", { dataTransfer: transfer });
}

const discFolder = (page) => page.evaluate(() => {
  const m = window.tavlinPage.module();
  try { return m.FS.readdir("/cd").filter((n) => n !== "." && n !== ".."); } catch (error) { return []; }
});

async function keptDisc() {
  await onPage(async (page) => {
    await drop(page, disc(3));
    await until("the dropped disc in the drive", 20, async () => {
      const status = await page.textContent("#status");
      return { done: /drive holds three\.cue/.test(status) && !/not kept/.test(status), why: status };
    });
    await until("the disc in the browser's IndexedDB", 20, async () => {
      const names = await page.evaluate(() => new KeptDisc().take().then((f) => (f || []).map((x) => x.name)));
      return { done: names.length === 2, why: `it holds ${names.join(" ") || "nothing"}` };
    });
    await page.evaluate(() => window.tavlinPage.saveState());
    await page.reload();
    await page.evaluate(() => window.tavlinPage.ready);
    const status = await page.textContent("#status");
    const files = await discFolder(page);
    if (!/three\.cue/.test(status) || files.sort().join(" ") !== "three.bin three.cue")
      fail(`after a reload the status says "${status}" and the drive's folder holds ${files.join(" ")}`);
    console.log(`ok kept disc: after a reload "${status.trim()}"`);
  });
  // A browser that keeps no files: after a reload the kept state is taken
  // back to the built-in disc, and the page says to drop it again.
  await onPage(async (page, context) => {
    const driveDisc = () => page.evaluate(() => {
      window.tavlinPage.saveState();
      const line = /^cd (.*)$/m.exec(localStorage.getItem("tavlin-machine-state") || "");
      return line === null ? null : line[1].split(",").slice(5).join(",");
    });
    await until("the mixer", 10, async () => ({ done: (await masterRow(page)) !== null, why: "no mixer" }));
    const builtIn = await driveDisc();
    await drop(page, disc(3));
    await until("the dropped disc not kept", 20, async () => {
      const status = await page.textContent("#status");
      return { done: /not kept for your next visit/.test(status), why: status };
    });
    const dropped = await driveDisc();
    await page.reload();
    await page.evaluate(() => window.tavlinPage.ready);
    const status = await page.textContent("#status");
    const after = await driveDisc();
    if (builtIn === null || dropped === builtIn || after !== builtIn || !/drop yours again/.test(status))
      fail(`a disc the browser did not keep: the drive held ${builtIn}, then ${dropped}, after a reload ` +
           `${after}; the status says "${status}"`);
    console.log(`ok disc not kept: after a reload the built-in disc again, "${status.trim()}"`);
  }, { init: () => Object.defineProperty(window, "indexedDB", { get: () => undefined }) });
}

async function refusals() {
  await onPage(async (page) => {
    const [cue, bin] = disc(1, "one");
    const cases = [
      ["a text file", [{ name: "notes.txt", data: Buffer.from("notes") }], /0 CUE sheets dropped/],
      ["a lone BIN", [bin], /0 CUE sheets dropped/],
      ["a sheet without its BIN", [cue], /one\.bin/],
      ["two sheets", [cue, { ...cue, name: "two.cue" }, bin], /2 CUE sheets dropped/],
      ["two files of one name", [cue, bin, bin], /two files are named one\.bin/],
      ["a name with line breaks", [cue, bin, { name: "t.txt\n--no-card\n--rows=50\nz.cue", data: Buffer.from("x") }],
       /2 CUE sheets dropped|file name the disc cannot hold/],
      ["a name with a line break", [cue, bin, { name: "t.txt\n--rows=50", data: Buffer.from("x") }],
       /file name the disc cannot hold/],
    ];
    for (const [what, files, reason] of cases) {
      await drop(page, files);
      const said = await until(`the refusal of ${what}`, 15, async () => {
        const status = await page.textContent("#status");
        return { done: /The disc was not taken/.test(status), why: status, status };
      });
      await sleep(1000);
      const still = await page.textContent("#status");
      if (still !== said.status || !reason.test(still)) fail(`${what}: "${said.status}", a second later "${still}"`);
      const frame = await pageFrame(page);
      if (frame.rows !== 25) fail(`${what}: the machine came up with ${frame.rows} rows`);
    }
    const option = await page.evaluate(() => window.tavlinPage.start("tavlin",
      { machine: ["--input=silence\n--rows=50"], parameters: "", keepState: false })
      .then(() => "started", (error) => error.message));
    if (!/control character/.test(option)) fail(`an option with a line break: ${option}`);
    // The address's parameters: a character outside a UTF-16 unit is named whole.
    await page.goto(`${url}?parameters=${encodeURIComponent("/v:3 \u{1F3B5}")}`);
    await page.evaluate(() => window.tavlinPage.ready);
    const problem = await page.textContent("#parameters-problem");
    if (!/character 6 \(U\+1F3B5\)/.test(problem)) fail(`an emoji in the address: "${problem}"`);
    console.log(`ok refusals: ${cases.length} dropped sets refused and the line stayed; an option with a line break refused; "${problem}"`);
  });
}

// --- Keys at a desktop ---------------------------------------------------------------------------------------

async function desktopKeys() {
  await onPage(async (page) => {
    await startQuiet(page);
    await page.click(barButton("F1"));
    await until("the help after the bar's F1", 10, async () => ({
      done: rowOf(await pageFrame(page), "Help:") !== null, why: "no help" }));
    const focused = await page.evaluate(() => document.activeElement.id);
    if (focused !== "screen") fail(`after the bar's F1 the focus is on "${focused}"`);
    const typed = await typedDuring(page, () => page.keyboard.press("Enter"), sleep);
    const f1 = await page.evaluate(() => window.tavlinPage.keyCode("F1"));
    if (typed.length !== 1 || typed[0] === f1)
      fail(`Enter after the bar's F1 typed ${JSON.stringify(typed)} (F1 is ${f1})`);
    // Ctrl+. leaves the screen (it takes Tab itself); the focus shows.
    await page.locator("#screen").focus();
    const ring = await page.evaluate(() => getComputedStyle(document.getElementById("screen")).outlineStyle);
    await page.keyboard.press("Control+Period");
    const left = await page.evaluate(() => document.activeElement.closest("#key-bar") !== null);
    if (ring === "none" || !left) fail(`the screen's focus ring is "${ring}"; Ctrl+. left it: ${left}`);
    console.log("ok desktop keys: the focus back on the screen after a bar key; Ctrl+. left it; a ring shows");
  }, { device: Laptop });
  // Only keys, no click: the sound starts with the first.
  await onPage(async (page) => {
    await page.locator("#screen").focus();
    await page.keyboard.press("Insert");
    await page.keyboard.press("p");
    const state = await until("the audio context", 5, async () => {
      const s = await page.evaluate(() => window.tavlinPage.audioStats());
      return { done: s !== null, why: "no audio context", s };
    });
    console.log(`ok first key: the sound started with it (${JSON.stringify(state.s)})`);
  }, { device: Laptop });
}

// --- Accessibility ------------------------------------------------------------------------------------------------

function luminance(rgb) {
  const [r, g, b] = rgb.map((v) => { const c = v / 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function contrast(a, b) {
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

async function accessible() {
  await onPage(async (page) => {
    // The browser's own accessibility tree, as a screen reader gets it.
    const session = await page.context().newCDPSession(page);
    const { nodes } = await session.send("Accessibility.getFullAXTree");
    const named = (role, name) => nodes.some((n) => n.role && n.role.value === role && n.name &&
                                               n.name.value === name);
    if (!named("application", "The simulated PC's screen") || !named("toolbar", "Keys a touch screen lacks"))
      fail("the screen or the key bar is not named in the accessibility tree");
    await until("the screen's text exposed", 10, async () => {
      const text = await page.textContent("#screen-text");
      return { done: /Volume Mixer/.test(text) && /Master Volume/.test(text), why: text.slice(0, 80) };
    });
    const colours = await page.evaluate(() => {
      const rgb = (s) => s.match(/\d+/g).slice(0, 3).map(Number);
      const pairs = [];
      for (const e of document.querySelectorAll("button, #status, #parameters-problem, footer a, p, td")) {
        const style = getComputedStyle(e);
        let back = e, bg = "rgba(0, 0, 0, 0)";
        while (back && /rgba\(0, 0, 0, 0\)|transparent/.test(bg)) { bg = getComputedStyle(back).backgroundColor; back = back.parentElement; }
        pairs.push({ what: e.id || e.textContent.trim().slice(0, 20), fg: rgb(style.color), bg: rgb(bg) });
      }
      return pairs;
    });
    await page.click("#start-tavlin");
    const pressed = await page.evaluate(() => {
      const s = getComputedStyle(document.getElementById("start-tavlin"));
      const rgb = (v) => v.match(/\d+/g).slice(0, 3).map(Number);
      return { what: "the pressed program button", fg: rgb(s.color), bg: rgb(s.backgroundColor) };
    });
    const low = [...colours, pressed].filter((c) => contrast(c.fg, c.bg) < 4.5);
    if (low.length > 0) fail(`contrast below 4.5:1: ${low.map((c) => `${c.what} ${contrast(c.fg, c.bg).toFixed(2)}`).join(", ")}`);
    console.log(`ok accessibility: the screen named, its text exposed, the bar a named toolbar; ` +
                `${colours.length + 1} texts at 4.5:1 or more (the pressed button ${contrast(pressed.fg, pressed.bg).toFixed(1)}:1)`);
  });
}

// --- Offline and installed -------------------------------------------------------------------------------------------

async function offline() {
  // A profile of its own on the disk: a browser's private window installs nothing.
  const profile = fs.mkdtempSync(path.join(path.resolve(work), "profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), args: chromiumArguments() });
  try {
    const page = await context.newPage();
    const missing = [];
    page.on("response", (r) => { if (r.status() >= 400) missing.push(`${r.status()} ${r.url()}`); });
    await page.goto(url);
    await page.evaluate(() => window.tavlinPage.ready);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const description = await page.getAttribute('meta[name="description"]', "content");
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const m = await (await fetch(link.href)).json();
      const icons = await Promise.all(m.icons.map(async (i) => (await fetch(new URL(i.src, link.href))).status));
      return { name: m.name, icons };
    });
    const session = await context.newCDPSession(page);
    const installable = await session.send("Page.getInstallabilityErrors");
    if (!description || manifest.icons.some((s) => s !== 200) || missing.length > 0)
      fail(`description "${description}", manifest ${JSON.stringify(manifest)}, missing ${missing.join(" ")}`);
    if (installable.installabilityErrors.length > 0)
      fail(`not installable: ${JSON.stringify(installable.installabilityErrors)}`);
    // Every file of the built page is kept for the visit without a network.
    const kept = await until("the page's files kept", 10, async () => {
      const names = await page.evaluate(async () => {
        const all = [];
        for (const name of await caches.keys())
          for (const request of await (await caches.open(name)).keys())
            all.push(new URL(request.url).pathname.split("/").pop());
        return all;
      });
      const lacking = fs.readdirSync(path.join(work, "web")).filter((n) => n !== "sw.js" && !n.startsWith(".") && !names.includes(n));
      return { done: lacking.length === 0, why: `not kept: ${lacking.join(" ")}`, names };
    });
    await context.setOffline(true);
    await page.reload();
    await page.evaluate(() => window.tavlinPage.ready);
    await until("the mixer offline", 10, async () => ({
      done: (await masterRow(page)) !== null, why: await page.textContent("#status") }));
    await startQuiet(page, "demo");
    await until("the demo offline", 20, async () => {
      const f = await pageFrame(page);
      return { done: f.graphics, why: `mode ${f.mode}` };
    });
    console.log(`ok offline: ${kept.names.length} files kept; a second visit without a network ran the mixer and the demo; installable, ` +
                `nothing missing, described as "${description.slice(0, 40)}..."`);
  } finally {
    await context.close();
  }
  // Opened from the disk: a line that says to serve the folder, and how.
  const browser2 = await launch();
  try {
    const page = await browser2.newPage();
    const file = path.resolve(work, "web", "index.html");
    await page.goto("file://" + file);
    const status = await until("the page's line from the disk", 10, async () => {
      const s = await page.textContent("#status");
      return { done: /served/.test(s), why: s, s };
    });
    if (!/python3 -m http\.server/.test(status.s)) fail(`from the disk: "${status.s}"`);
    console.log(`ok from the disk: "${status.s.trim()}"`);
  } finally {
    await browser2.close();
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  await part("touch", touchKeys);
  await part("demo-touch", demoByTouch);
  await part("fit", fit);
  await part("microphone", microphone);
  await part("tabs", tabs);
  await part("deaf-owner", deafOwner);
  await part("kept-disc", keptDisc);
  await part("refusals", refusals);
  await part("desktop-keys", desktopKeys);
  await part("accessibility", accessible);
  await part("offline", offline);
  console.log(failures === 0 ? "all device checks passed" : `${failures} device checks failed`);
  process.exitCode = failures === 0 ? 0 : 1;
}
