// The page: the simulated PC (tavlin.wasm or demo.wasm, built from the host
// build's sources by tools/build-web) on the canvas, the browser's keys and
// the key bar, the sound through an AudioWorklet, the machine's state kept
// in the browser's storage. Everything comes from this folder.
"use strict";

const StateKey = "tavlin-machine-state";
const Programs = {
  tavlin: { script: "tavlin.js", factory: "TavlinModule", title: "Tavlin" },
  demo: { script: "demo.js", factory: "DemoModule", title: "The demo" },
};
const StateSaveMs = 2000;
// WebPowerOn's answer when the kept state knew a dropped disc the drive no
// longer holds.
const DiscTakenBack = 2;

const page = {
  canvas: document.getElementById("screen"),
  frame: document.getElementById("screen-frame"),
  status: document.getElementById("status"),
  parameters: document.getElementById("parameters"),
  parametersProblem: document.getElementById("parameters-problem"),
  typing: document.getElementById("typing"),
  ownerLine: document.getElementById("owner"),
};
const modules = {};   // loaded programs, by name
let current = null;   // { name, module, done } while a program runs
let shown = null;     // the module whose screen the canvas shows (the last one run)
let lastExit = null;  // the exit code of the last program that ended
let screen = null;
let audio = null;     // { context, next, underruns, scheduled, tap }
let useMicrophone = false;
let discFiles = null; // the files of a dropped CD image, for each module that runs
let starts = Promise.resolve(); // the last start (or power cycle) asked for
let owner = null;     // this tab's hold on the machine (web-owner.js)

function setStatus(text) { page.status.textContent = text; }

// The run sleeps while its clock is ahead of real time; what the page hands
// it (a key, a stop) wakes it at once, and the screen is drawn when it
// sleeps again, so a key is answered within a frame.
function wake(module) {
  answerSoon = true;
  if (module.webWake) module.webWake();
}

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = src;
    script.onload = resolve;
    script.onerror = () => reject(new Error(`cannot load ${src}`));
    document.head.appendChild(script);
  });
}

function loadProgram(name) {
  if (!modules[name]) {
    const program = Programs[name];
    modules[name] = loadScript(program.script).then(() => window[program.factory]());
  }
  return modules[name];
}

function readState() {
  try { return localStorage.getItem(StateKey) || ""; } catch (error) { return ""; }
}

function takeString(module, pointer) {
  if (pointer === 0) return "";
  const text = module.UTF8ToString(pointer);
  module._free(pointer);
  return text;
}

function saveState() {
  if (current === null || current.noState || (owner !== null && !owner.owner)) return;
  const text = takeString(current.module, current.module._WebSaveState());
  if (text === "") return;
  try { localStorage.setItem(StateKey, text); } catch (error) { /* storage full or off */ }
}

// TEXT as a C string in the module's memory; the caller frees it.
function copyIn(module, text) {
  const length = module.lengthBytesUTF8(text) + 1;
  const pointer = module._malloc(length);
  module.stringToUTF8(text, pointer, length);
  return pointer;
}

function withString(module, text, use) {
  const pointer = copyIn(module, text);
  try { return use(pointer); } finally { module._free(pointer); }
}

// STRINGS in the module's memory as an array of C strings, for USE(pointer).
function withStrings(module, strings, use) {
  const pointers = strings.map((text) => copyIn(module, String(text)));
  const list = module._malloc(4 * Math.max(1, pointers.length));
  new Uint32Array(module.HEAPU8.buffer, list, pointers.length).set(pointers);
  try { return use(list); } finally {
    module._free(list);
    for (const pointer of pointers) module._free(pointer);
  }
}

function checkedParameters() {
  const text = page.parameters.value;
  const problem = dosTailProblem(text);
  page.parametersProblem.textContent = problem === "" ? "" :
    `These DOS parameters are refused: ${problem}.`;
  return problem === "" ? text : null;
}

async function stopProgram() {
  if (current === null) return;
  const running = current;
  running.module._WebStop();
  wake(running.module);
  await running.done;
}

// Starts and power cycles take turns: each begins once the one before has
// ended its run, whatever the visitor clicks meanwhile.
function takeTurn(body) {
  const turn = starts.then(body);
  starts = turn.catch(() => {});
  return turn;
}

// Starts a program on the machine as the browser's storage keeps it; a
// running one is ended first.
function startProgram(name, options = {}) {
  return takeTurn(() => startNow(name, options));
}

async function startNow(name, options) {
  if (owner !== null && !owner.owner) {
    showOwnerLine("The machine runs in another tab.");
    return;
  }
  const program = Programs[name];
  if (program === undefined) throw new Error(`no program ${name}`);
  const parameters = options.parameters !== undefined ? options.parameters :
    name === "tavlin" ? checkedParameters() : "";
  if (parameters === null) {
    setStatus(`${program.title} was not started: its DOS parameters are refused.`);
    return;
  }
  const problem = dosTailProblem(parameters);
  if (problem !== "") throw new Error(`the DOS parameters are refused: ${problem}`);
  await stopProgram();
  setStatus(`Loading ${program.title}...`);
  for (const button of document.querySelectorAll("button[data-program]"))
    button.setAttribute("aria-pressed", String(button.dataset.program === name));
  const module = await loadProgram(name);
  module.onNap = napped;
  const tail = parameters === "" ? "" : " " + parameters;
  const machineOptions = [...(options.machine || [])];
  if (discFiles !== null && !machineOptions.some((o) => /^--(cd-image|no-cd)/.test(o)))
    machineOptions.push(`--cd-image=${await mountDisc(module, discFiles)}`);
  const refused = withStrings(module, machineOptions, (list) => withString(module, tail,
    (tailPointer) => takeString(module, module._WebConfigure(list, machineOptions.length,
                                                             tailPointer, useMicrophone ? 1 : 0))));
  if (refused !== "") throw new Error(`the machine's options are refused: ${refused}`);
  // Tests run a machine of their own that keeps nothing.
  const keepState = options.keepState !== false;
  const state = keepState ? readState() : "";
  const applied = withString(module, state, (pointer) => module._WebPowerOn(pointer));
  if (state !== "" && !applied)
    console.log("the kept machine state was refused; the machine starts from power-on");
  const run = { name, module, title: program.title, noState: !keepState };
  current = run;
  shown = module;
  lastExit = null;
  answerSoon = true; // its first screen is drawn at its first sleep
  run.done = module.ccall("WebRunProgram", "number", [], [], { async: true }).then((code) => {
    saveState();
    if (current === run) current = null;
    lastExit = code;
    if (code >= 0)
      setStatus(`${run.title} ended with exit code ${code}. Choose a program to run it again.`);
    return code;
  });
  setStatus(`${program.title} runs${parameters ? " with " + parameters : ""}. ` +
            (matchMedia("(pointer: coarse)").matches ?
              "Tap the picture to type; the key bar has the keys your keyboard lacks." :
              "Click the picture to type; the first click or key also starts the sound.") +
            (applied === DiscTakenBack ? " The disc you dropped was not kept in this browser: " +
              "the drive holds the built-in disc again; drop yours again to play it." : ""));
  focusScreen();
  return run;
}

// --- The screen -------------------------------------------------------------------------------

// The sound is taken each time the running program sleeps (every 50 ms or
// sooner), and a text screen is drawn then: at once after a key, else at
// most every NapFrameMs, so an idle mixer's meters and spinner move about
// seven times a second. Each such draw costs the browser more than the
// program's whole batch: its canvas frame is copied and composited whole
// (in the renderer and the GPU process's compositor). Without a program
// that sleeps both happen every TextFrameMs; graphic screens are drawn
// every frame the browser paints.
const NapFrameMs = 140;
const TextFrameMs = 200;
let lastTick = 0;
let lastSoundTaken = 0;
let graphicsShown = false;
let answerSoon = false; // a key (or a stop) came: draw at the next sleep
let framesDrawn = 0;

function tick() {
  lastTick = performance.now();
  answerSoon = false;
  takeSound();
  if (shown === null || screen === null) return;
  if (screen.draw(shown, lastTick)) ++framesDrawn;
  graphicsShown = screen.graphics(shown);
}

function takeSound() {
  lastSoundTaken = performance.now();
  pullSound();
}

function napped() {
  if (answerSoon || performance.now() - lastTick >= NapFrameMs) tick();
  else takeSound();
}

function drawLoop() {
  const now = performance.now();
  if (graphicsShown || now - lastTick >= NapFrameMs) tick();
  else if (now - lastSoundTaken >= NapFrameMs) takeSound();
  if (graphicsShown) requestAnimationFrame(drawLoop);
  else setTimeout(drawLoop, TextFrameMs);
}

// --- Keys ---------------------------------------------------------------------------------------

// The browser's key events go to the module as the browser reports them;
// the module's key model makes the machine's keys of them. (Not through
// ccall: called while the run sleeps, it upsets the sleep's bookkeeping.)
function typeName(name, modifiers = {}) {
  startSound();
  if (current === null || name === null || name === "") return false;
  const module = current.module;
  const taken = withString(module, name, (pointer) =>
    module._WebKeyTap(pointer, !!modifiers.shift, !!modifiers.ctrl, !!modifiers.alt));
  wake(module);
  return taken === 1;
}

function keyDown(event) {
  startSound();
  if (current === null) return;
  const module = current.module;
  const taken = withString(module, event.code, (code) => withString(module, event.key,
    (key) => module._WebKeyDown(code, key, event.shiftKey, event.ctrlKey, event.altKey,
                                event.getModifierState("AltGraph"), event.repeat)));
  wake(module);
  if (taken === 1) event.preventDefault();
}

function keyUp(event) {
  if (current === null) return;
  const module = current.module;
  const taken = withString(module, event.code,
    (code) => module._WebKeyUp(code, event.shiftKey, event.ctrlKey, event.altKey));
  wake(module);
  if (taken === 1) event.preventDefault();
}

// Text a phone's keyboard typed, with the bar's toggles for its first key.
function typeText(text, modifiers = {}) {
  startSound();
  if (current === null || text === "") return;
  const module = current.module;
  withString(module, text, (pointer) =>
    module._WebKeyText(pointer, !!modifiers.shift, !!modifiers.ctrl, !!modifiers.alt));
  wake(module);
}

// A bar key under the finger is a physical key at its position (the
// demo watches the port); it names no character, its tap types it.
function holdKey(code) {
  if (current === null) return;
  const module = current.module;
  withString(module, code, (codePointer) => withString(module, "Unidentified",
    (key) => module._WebKeyDown(codePointer, key, 0, 0, 0, 0, 0)));
  wake(module);
}

function letGoKey(code) {
  if (current === null) return;
  const module = current.module;
  withString(module, code, (codePointer) => module._WebKeyUp(codePointer, 0, 0, 0));
  wake(module);
}

// The keys go where they went last: the canvas, or on a touch screen the
// field its keyboard types into (a tap on the screen focuses it); neither
// scrolls the page. The field gets the focus back only where it had it, as
// focusing it brings the phone's keyboard up over the screen.
let typingTarget = null;

function focusScreen(before = null) {
  const field = typingTarget === page.typing && (before === null || before === page.typing);
  (field ? page.typing : page.canvas).focus({ preventScroll: true });
}

// Ctrl+. leaves the screen for the key bar: the screen takes Tab itself.
function leaveScreen(event) {
  if (!(event.ctrlKey && event.key === ".")) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  document.querySelector("#key-bar button").focus();
}

function setUpKeyBar() {
  new TouchKeys(page.typing, document.getElementById("key-bar"), {
    tap: typeName, text: typeText, press: holdKey, release: letGoKey, refocus: focusScreen });
  for (const target of [page.canvas, page.typing]) {
    target.addEventListener("focus", () => { typingTarget = target; });
    target.addEventListener("keydown", leaveScreen, true); // before the key goes to the machine
  }
  // A keyboard at the field (a tablet's, or a desktop's with a touch
  // screen) reports real keys; a phone's says "Unidentified" and types.
  page.typing.addEventListener("keydown", (event) => {
    if (event.key === "Unidentified" || event.key === "Process" || event.isComposing) return;
    keyDown(event);
  });
  page.typing.addEventListener("keyup", keyUp);
  page.typing.addEventListener("pointerdown", () => startSound());
}

// --- Sound --------------------------------------------------------------------------------------

// The card's output is played by buffer sources the page schedules back
// to back on the audio clock: the browser mixes them without a script on
// its audio thread (a worklet cost that thread as much again). Where each
// block goes, what counts as run dry and what is left out, the module's
// WebSoundPlan says; silence is passed over there, so what follows it
// keeps its place. After QuietSeconds with nothing to play the context
// sleeps (its thread then costs nothing: the idle mixer's output is
// silent), and the next sound wakes it, the prebuffer covering its start.
const QuietSeconds = 1;
const SoundRate = 44100;

async function startSound() {
  if (audio !== null) return audio.ready;
  audio = { next: 0, sounding: false, underruns: 0, scheduled: 0, silent: 0, quiet: 0,
            asleep: false, tap: null };
  audio.ready = (async () => {
    const context = new AudioContext({ sampleRate: SoundRate, latencyHint: "playback" });
    if (context.state !== "running") await context.resume();
    audio.context = context;
  })();
  return audio.ready;
}

// The context runs while there is sound to play, the tab is shown, or the
// microphone is heard (its capture runs on the context's clock).
function soundAwake(awake) {
  const context = audio.context;
  if (awake && audio.asleep) {
    audio.asleep = false; // the schedule lies behind its clock: it starts anew
    if (document.visibilityState !== "hidden") context.resume();
  } else if (!awake && !audio.asleep && !audio.listening) {
    audio.asleep = true;
    context.suspend();
  }
}

// The module places the block it just handed on the schedule (and may
// fade its head in); the page plays what the plan says.
function planSound(module) {
  const context = audio.context;
  const at = module._WebSoundPlan(audio.next, audio.sounding ? 1 : 0, context.currentTime,
                                  context.baseLatency || 0) / 8;
  const [next, sounding, play, start, skip, underrun, faded] = module.HEAPF64.subarray(at, at + 7);
  audio.next = next;
  audio.sounding = sounding !== 0;
  if (underrun !== 0) ++audio.underruns;
  return { play: play !== 0, start, skip, faded: faded !== 0 };
}

// A buffer of the frames at POINTER, from the frame FROM on.
function soundBuffer(module, pointer, frames, from) {
  const played = frames - from;
  const samples = new Float32Array(module.HEAPF32.buffer, pointer + 8 * from, played * 2);
  const buffer = audio.context.createBuffer(2, played, SoundRate);
  const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
  for (let i = 0; i < played; ++i) { left[i] = samples[2 * i]; right[i] = samples[2 * i + 1]; }
  return buffer;
}

// The buffer is made before the plan reads the clock, so nothing but the
// start lies between them: a page held up there would start it late.
function playSound(module, pointer, frames) {
  const context = audio.context;
  if (audio.tap !== null && audio.tap.frames < audio.tap.limit) {
    audio.tap.chunks.push(new Float32Array(module.HEAPF32.buffer, pointer, frames * 2).slice());
    audio.tap.frames += frames;
  }
  const quiet = module._WebAudioSilent() !== 0;
  if (!quiet) {
    audio.quiet = 0;
    soundAwake(true);
  }
  const whole = quiet ? null : soundBuffer(module, pointer, frames, 0);
  const plan = planSound(module);
  if (quiet) {
    audio.silent += frames;
    audio.quiet += frames;
    if (audio.quiet >= QuietSeconds * SoundRate && audio.next <= context.currentTime) soundAwake(false);
    return;
  }
  if (!plan.play) return;
  // A fresh start (faded in, frames left out) lies 100 ms ahead: time to make it anew.
  const source = context.createBufferSource();
  source.buffer = plan.skip === 0 && !plan.faded ? whole : soundBuffer(module, pointer, frames, plan.skip);
  source.connect(context.destination);
  source.start(plan.start);
  audio.scheduled += frames - plan.skip;
}

function soundStats() {
  if (audio === null) return null;
  const queued = audio.context ? Math.round(Math.max(0, audio.next - audio.context.currentTime) * SoundRate) : 0;
  return { underruns: audio.underruns, queued, asleep: audio.asleep,
           played: Math.max(0, audio.scheduled + audio.silent - queued) };
}

function pullSound() {
  // What a program left queued when it ended still plays.
  if (shown === null || audio === null || audio.context === undefined) return;
  // All it holds: the plan leaves out what came too late to play.
  const module = shown;
  const pointer = module._WebAudioTake(module._WebAudioQueued());
  const frames = module._WebAudioTaken();
  if (frames === 0) return;
  playSound(module, pointer, frames);
}

// --- The CD ---------------------------------------------------------------------------------------

// A dropped (or picked) CUE sheet with its BIN files goes into the drive:
// the program restarts with the disc in, its state kept, and the disc is
// kept for the next visit. A refusal stays in the status line until the
// next disc or start.
const keptDisc = new KeptDisc();

async function useDisc(files) {
  const name = current !== null ? current.name : "tavlin";
  const problem = discProblem(files);
  if (problem !== "") {
    setStatus(`The disc was not taken: ${problem}.`);
    return;
  }
  discFiles = files;
  try {
    await startProgram(name);
  } catch (error) {
    discFiles = null;
    await startProgram(name);
    setStatus(`The disc was not taken: ${error.message}.`);
    return;
  }
  const cue = files.find((f) => /\.cue$/i.test(f.name)).name;
  setStatus(page.status.textContent + ` The drive holds ${cue}.`);
  try {
    await keptDisc.keep(files);
  } catch (error) {
    await keptDisc.forget();
    setStatus(page.status.textContent + ` It is not kept for your next visit (${error.message}): ` +
              "drop it again then.");
  }
}

function setUpDisc() {
  const picker = document.getElementById("disc");
  picker.addEventListener("change", () => { if (picker.files.length) useDisc([...picker.files]); });
  page.frame.addEventListener("dragover", (event) => event.preventDefault());
  page.frame.addEventListener("drop", (event) => {
    event.preventDefault();
    if (event.dataTransfer.files.length) useDisc([...event.dataTransfer.files]);
  });
}

// --- The page ---------------------------------------------------------------------------------

// A power cycle is a start: it takes its turn with the others.
function powerCycle() {
  if (owner !== null && !owner.owner) {
    showOwnerLine("The machine runs in another tab.");
    return Promise.resolve();
  }
  return takeTurn(async () => {
    const name = current !== null ? current.name : null;
    await stopProgram();
    try { localStorage.removeItem(StateKey); } catch (error) { /* nothing kept */ }
    if (name !== null) await startNow(name, {});
    setStatus("Power cycled: the machine starts from its power-on state. " + page.status.textContent);
  });
}

function addressParameters() {
  const value = new URLSearchParams(location.search).get("parameters");
  if (value === null) return;
  const problem = dosTailProblem(value);
  if (problem !== "") {
    page.parametersProblem.textContent =
      `The address's DOS parameters are refused: ${problem}. The field is left empty.`;
    return;
  }
  page.parameters.value = value;
}

// --- The tabs -------------------------------------------------------------------------------

function showOwnerLine(text) {
  document.getElementById("owner-line").textContent = text;
  page.ownerLine.hidden = false;
  setStatus(text);
}

// This tab has the machine: the mixer comes up by itself, as on a PC that
// starts it from AUTOEXEC.BAT, with the disc kept from the last visit.
async function gainMachine(tavlin) {
  page.ownerLine.hidden = true;
  await tavlin;
  const kept = discFiles === null ? await keptDisc.take() : null;
  if (kept !== null) discFiles = kept;
  // The field holds the address's parameters only when they were taken, so
  // a refusal of the address stays on the page.
  await startProgram("tavlin", { parameters: page.parameters.value });
  if (kept !== null) {
    const cue = kept.find((f) => /\.cue$/i.test(f.name));
    if (cue) setStatus(page.status.textContent + ` The drive holds ${cue.name}, kept from your last visit.`);
  }
}

// Another tab took the machine: this one stops without writing the state.
async function loseMachine() {
  await stopProgram();
  showOwnerLine("The machine runs in another tab now.");
}

function setUpOwner(tavlin) {
  let gaining = null;
  owner = new MachineOwner({
    gained: () => { gaining = gainMachine(tavlin); },
    keep: saveState,
    lost: () => { loseMachine(); },
  });
  document.getElementById("take-over").addEventListener("click", () => {
    startSound();
    owner.takeOver().catch((error) => setStatus(`The machine was not taken over: ${error.message}`));
  });
  return { claim: async () => {
    if (await owner.claim()) await gaining;
    else showOwnerLine("The machine runs in another tab.");
  } };
}

// --- The page ---------------------------------------------------------------------------------

async function main() {
  // A page opened from the disk may not fetch its own files.
  if (location.protocol === "file:") {
    setStatus("This page must be served, not opened as a file: in its folder run " +
              "python3 -m http.server 8000 and open http://localhost:8000/");
    return;
  }
  const tavlin = loadProgram("tavlin"); // meanwhile
  const response = await fetch("vga-font.bin");
  if (!response.ok) throw new Error(`cannot load the font: ${response.status}`);
  screen = new Screen(page.canvas, document.getElementById("screen-border"),
                      new Uint8Array(await response.arrayBuffer()));
  new ScreenFit(page.canvas, page.frame, document.getElementById("machine"),
                document.getElementById("key-bar"), document.getElementById("fullscreen"));
  new ScreenMirror(document.getElementById("screen-text"), () => window.tavlinPage.screenText());
  drawLoop();
  page.canvas.addEventListener("keydown", keyDown);
  page.canvas.addEventListener("keyup", keyUp);
  page.canvas.addEventListener("blur", () => {
    if (current === null) return;
    current.module._WebKeysLetGo();
    wake(current.module);
  });
  page.canvas.addEventListener("pointerdown", () => { page.canvas.focus({ preventScroll: true }); startSound(); });
  page.parameters.addEventListener("input", checkedParameters);
  addressParameters();
  setUpKeyBar();
  setUpDisc();
  for (const button of document.querySelectorAll("button[data-program]"))
    button.addEventListener("click", () => {
      startSound();
      startProgram(button.dataset.program).catch((error) => setStatus(`Could not start: ${error.message}`));
    });
  document.getElementById("power-cycle").addEventListener("click", () =>
    powerCycle().catch((error) => setStatus(`Could not power cycle: ${error.message}`)));
  document.getElementById("microphone").addEventListener("click", () =>
    toggleMicrophone().catch((error) => setStatus(`No microphone: ${error.message}`)));
  document.addEventListener("visibilitychange", () => {
    const hidden = document.visibilityState === "hidden";
    if (current !== null) {
      current.module._WebPause(hidden ? 1 : 0);
      wake(current.module);
    }
    if (audio && audio.context && !audio.asleep) hidden ? audio.context.suspend() : audio.context.resume();
    if (hidden) saveState();
  });
  window.addEventListener("pagehide", saveState);
  setInterval(saveState, StateSaveMs);
  await setUpOwner(tavlin).claim();
  // Kept for the next visit without a network, once the first screen is up.
  if ("serviceWorker" in navigator)
    navigator.serviceWorker.register("sw.js").catch(() => { /* the page works online */ });
}

// For scripts and tests.
window.tavlinPage = {
  start: async (name, options) => { await startProgram(name, options); },
  stop: stopProgram,
  running: () => current !== null,
  // How many of the loaded programs run (one at most).
  runs: async () => {
    let count = 0;
    for (const loading of Object.values(modules)) if ((await loading)._WebRunning() === 1) ++count;
    return count;
  },
  lastExit: () => lastExit,
  framesDrawn: () => framesDrawn,
  module: () => shown,
  // The screen as text, as the mirror for screen readers has it.
  screenText: () => (shown ? shown.UTF8ToString(shown._WebScreenText()) : null),
  // The machine's screen as it stands: its bytes and where each part lies.
  frame: () => {
    if (shown === null) return null;
    const module = shown;
    const pointer = module._WebFrame();
    return { bytes: Array.from(module.HEAPU8.subarray(pointer, pointer + module._WebFrameSize())),
             at: JSON.parse(module.UTF8ToString(module._WebFrameLayout())) };
  },
  // Text a phone's keyboard typed (no key events of its own).
  text: (text, modifiers) => typeText(text, modifiers),
  // A key pressed and released, as the key bar's ("F7", "Shift+F7"; MODIFIERS
  // { shift, ctrl, alt } as its toggles).
  type: (name, modifiers) => typeName(name, modifiers),
  // The BIOS codes the machine was given since COUNT of them (keysTypedCount),
  // and the code a key script's name stands for.
  keysTypedCount: () => (shown ? shown._WebKeysTypedCount() : 0),
  keysTyped: (count) => {
    if (shown === null) return [];
    const codes = [];
    for (let n = count; n < shown._WebKeysTypedCount(); ++n) codes.push(shown._WebKeyTypedAt(n));
    return codes;
  },
  keyCode: (name) => (shown ? withString(shown, name, (pointer) => shown._WebKeyCodeOfName(pointer)) : 0),
  captureStats,
  owner: () => owner !== null && owner.owner,
  saveState,
  audioStats: soundStats,
  programTime: () => (current ? current.module._WebProgramTime() : 0),
  startSound,
  // Keeps up to FRAMES of what is played from now on, for takeTap.
  tapSound: async (frames) => { audio.tap = { chunks: [], frames: 0, limit: frames }; },
  takeTap: async () => {
    const chunks = audio.tap ? audio.tap.chunks : [];
    audio.tap = null;
    return chunks;
  },
  screen: () => screen,
  ready: null,
};
window.tavlinPage.ready = main().catch((error) => setStatus(`The page could not start: ${error.message}`));
