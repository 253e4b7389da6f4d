// The DOS build's page: starts DOSBox-X (the emulators package's
// WebAssembly build) with TAVLIN.EXE and DEMO.EXE on drive C: and one of
// them started, draws its frames on the canvas and sends it the keyboard.
// Everything comes from this folder.
"use strict";

// js-dos key codes by KeyboardEvent.code (they follow GLFW's numbering).
const KeyCodes = (() => {
  const codes = {
    Space: 32, Quote: 39, Comma: 44, Minus: 45, Period: 46, Slash: 47, Semicolon: 59,
    Equal: 61, BracketLeft: 91, Backslash: 92, BracketRight: 93, Backquote: 96,
    Escape: 256, Enter: 257, Tab: 258, Backspace: 259, Insert: 260, Delete: 261,
    ArrowRight: 262, ArrowLeft: 263, ArrowDown: 264, ArrowUp: 265, PageUp: 266,
    PageDown: 267, Home: 268, End: 269, CapsLock: 280, ScrollLock: 281, NumLock: 282,
    PrintScreen: 283, Pause: 284, NumpadDecimal: 330, NumpadDivide: 331,
    NumpadMultiply: 332, NumpadSubtract: 333, NumpadAdd: 334, NumpadEnter: 335,
    ShiftLeft: 340, ControlLeft: 341, AltLeft: 342, ShiftRight: 344, ControlRight: 345,
    AltRight: 346,
  };
  for (let i = 0; i < 10; ++i) {
    codes["Digit" + i] = 48 + i;
    codes["Numpad" + i] = 320 + i;
  }
  for (let i = 0; i < 26; ++i)
    codes["Key" + String.fromCharCode(65 + i)] = 65 + i;
  for (let i = 1; i <= 12; ++i)
    codes["F" + i] = 289 + i;
  return codes;
})();

const Programs = {
  tavlin: { image: "TAVLIN.EXE", title: "Tavlin" },
  demo: { image: "DEMO.EXE", title: "the demo" },
};

// An S3 with VESA and an SB16 at 220h, as the programs expect.
function dosboxConfig(autoexec) {
  return [
    "[sdl]", "autolock=false", "",
    "[dosbox]", "machine=svga_s3", "memsize=16", "",
    "[cpu]", "core=normal", "cputype=pentium", "cycles=fixed 20000", "",
    "[sblaster]", "sbtype=sb16", "sbbase=220", "irq=7", "dma=1", "hdma=5", "",
    "[speaker]", "pcspeaker=false", "",
    "[autoexec]", "mount c .", "c:", ...autoexec, "",
  ].join("\n");
}

const canvas = document.getElementById("screen");
const context = canvas.getContext("2d");
const statusLine = document.getElementById("status");
let ci = null;
let frame = null; // the ImageData the next frame is drawn into
let starting = Promise.resolve();

function drawFrame(rgb, rgba) {
  if (frame === null)
    return;
  const pixels = frame.data;
  if (rgba !== null) {
    pixels.set(rgba);
  } else if (rgb !== null) {
    for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
      pixels[j] = rgb[i];
      pixels[j + 1] = rgb[i + 1];
      pixels[j + 2] = rgb[i + 2];
      pixels[j + 3] = 255;
    }
  }
  context.putImageData(frame, 0, 0);
}

function resize(width, height) {
  canvas.width = width;
  canvas.height = height;
  frame = context.createImageData(width, height);
}

async function fetchBytes(name) {
  const response = await fetch(name);
  if (!response.ok)
    throw new Error(`cannot load ${name}: ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}

// Starts a program; a running one is ended first. `options.parameters` go
// on its command line, `options.files` ({path, contents}) onto drive C:
// beside it and `options.autoexec` replaces the line that starts it.
async function startProgram(name, options = {}) {
  const program = Programs[name];
  if (program === undefined)
    throw new Error(`no program ${name}`);
  if (ci !== null) {
    const old = ci;
    ci = null;
    await old.exit();
  }
  statusLine.textContent = `Starting ${program.title}...`;
  for (const button of document.querySelectorAll("button[data-program]"))
    button.setAttribute("aria-pressed", String(button.dataset.program === name));
  // Only a DOS command tail reaches the emulator's shell: nothing that
  // could end its line, redirect, pipe or expand (dos-tail.js).
  const parameters = options.parameters || "";
  const problem = dosTailProblem(parameters);
  if (problem !== "")
    throw new Error(`the DOS parameters are refused: ${problem}`);
  const command = [program.image, parameters].join(" ").trim();
  const images = await Promise.all(Object.values(Programs).map(async (p) =>
    ({ path: p.image, contents: await fetchBytes(p.image) })));
  const files = [
    ...images,
    ...(options.files || []),
    { path: ".jsdos/dosbox.conf",
      contents: new TextEncoder().encode(dosboxConfig(options.autoexec || ["cls", command])) },
  ];
  emulators.pathPrefix = "./";
  const started = await emulators.dosboxXDirect(files);
  ci = started;
  const events = started.events();
  resize(started.width() || 640, started.height() || 400);
  events.onFrameSize((width, height) => resize(width, height));
  events.onFrame((rgb, rgba) => drawFrame(rgb, rgba));
  // DOSBox-X does not tell when the program ends: the line says what was
  // started, not that it still runs.
  statusLine.textContent =
    `${program.title[0].toUpperCase()}${program.title.slice(1)} was started on DOSBox-X ` +
    "(after it ends, the DOS prompt takes TAVLIN or DEMO). Click the picture to type.";
  canvas.focus();
  return started;
}

function keyEvent(event, pressed) {
  const code = KeyCodes[event.code];
  if (ci === null || code === undefined)
    return;
  // The page's own shortcuts (F1, Tab, the arrows' scrolling) stay off.
  event.preventDefault();
  ci.sendKeyEvent(code, pressed);
}

canvas.addEventListener("keydown", (event) => keyEvent(event, true));
canvas.addEventListener("keyup", (event) => keyEvent(event, false));
canvas.addEventListener("click", () => canvas.focus());
// Tavlin's DOS parameters may come in the address: dos.html?parameters=/v:7%20/i
// A refused address says why and starts nothing with it.
const addressProblem = document.getElementById("parameters-problem");
const addressParameters = (() => {
  const value = new URLSearchParams(location.search).get("parameters");
  if (value === null) return "";
  const problem = dosTailProblem(value);
  if (problem === "") return value;
  addressProblem.textContent = `The address's DOS parameters are refused: ${problem}. ` +
    "Tavlin starts without them.";
  return "";
})();

for (const button of document.querySelectorAll("button[data-program]")) {
  button.addEventListener("click", () => {
    const name = button.dataset.program;
    const options = { parameters: name === "tavlin" ? addressParameters : "" };
    starting = starting.then(() => startProgram(name, options)).catch((error) => {
      statusLine.textContent = `Could not start: ${error.message}`;
    });
  });
}

// For scripts and tests: start a program, reach the running emulator.
window.tavlinPage = {
  start: (name, options) => startProgram(name, options),
  emulator: () => ci,
};
