// Drives the browser page (build/web/, served on localhost) in Debian's
// headless Chromium: Tavlin's screen on the canvas must fit the host
// launcher's cells before and after keys typed at the page, the levels it
// lists after Esc must be the host's; the demo must reach its spiral with
// the host's picture (dumped through the emulator's file system) and end on
// an Esc pressed at the page.
//
//   node tests/web/page_test.mjs URL WORK
//
// WORK holds the host's dumps (tavlin/, demo/), the DOS tools and
// test.json (the parameters, the keys); the browser's dumps land there too.
import { createRequire } from "module";
import fs from "fs";
import path from "path";
import { readDump, rowAttributes, rowText, textPictureMismatches } from "./screen_dump.mjs";
import { canvasPixels, chromiumArguments, chromiumPath, sleep, until } from "./browser.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");
const [url, work] = process.argv.slice(2);
const test = JSON.parse(fs.readFileSync(path.join(work, "test.json"), "utf8"));
const PlaywrightKeys = { Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight",
                         Esc: "Escape", PgUp: "PageUp", PgDn: "PageDown" };

function fail(message) {
  console.log("FAIL:", message);
  process.exitCode = 1;
  throw new Error(message);
}

async function waitForScreen(page, dump, what, tolerated) {
  const started = Date.now();
  const name = what.replace(/\W+/g, "-");
  await until(`the page showing ${what}`, 60, async () => {
    const picture = await canvasPixels(page);
    const mismatches = textPictureMismatches(dump, picture.rgba, picture.width, picture.height)
      .filter((cell) => !tolerated.includes(cell.split(" ")[0]));
    if (mismatches.length === 0) {
      return { done: true };
    }
    // The last picture that did not fit, to look at.
    await page.locator("#screen").screenshot({ path: path.join(work, `${name}-differs.png`) });
    return { done: false, why: `${mismatches.length} cells differ (${mismatches.slice(0, 8).join(" ")})` };
  });
  console.log(`the canvas fits the host's ${what}, cell for cell but ${tolerated.length} ` +
              `tolerated (${Date.now() - started} ms)`);
}

// A file a DOS program wrote on drive C:, read once it is whole: DOS lists
// a file from its creation on, so a file is read only after a later one
// shows that its writer ended (`after`), or once it has the length its
// format gives it (`length`).
async function fileOnDriveC(page, name, seconds, { after = null, length = null } = {}) {
  await until(`${name} on drive C:${after ? ` after ${after}` : ""}`, seconds, async () => {
    const nodes = await page.evaluate(async () => {
      const tree = await window.tavlinPage.emulator().fsTree();
      return (tree.nodes || []).map((node) => ({ name: node.name, size: node.size }));
    });
    const file = nodes.find((node) => node.name === name);
    const whole = file !== undefined && (after === null || nodes.some((node) => node.name === after)) &&
      (length === null || file.size === length);
    return { done: whole, why: `drive C: holds ${nodes.map((n) => `${n.name} (${n.size} bytes)`).join(" ")}` };
  });
  const bytes = await page.evaluate(async (file) => {
    const data = await window.tavlinPage.emulator().fsReadFile("/" + file);
    let binary = "";
    for (let i = 0; i < data.length; i += 0x8000)
      binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(binary);
  }, name);
  const data = Buffer.from(bytes, "base64");
  fs.writeFileSync(path.join(work, "browser-" + name), data);
  return new Uint8Array(data);
}

function toolFiles(names) {
  return names.map((name) => ({ path: name, data: fs.readFileSync(path.join(work, name)).toString("base64") }));
}

async function start(page, program, options) {
  await page.evaluate(async ({ program, options, files }) => {
    const decoded = files.map((f) => ({ path: f.path, contents: Uint8Array.from(atob(f.data), (c) => c.charCodeAt(0)) }));
    await window.tavlinPage.start(program, { ...options, files: decoded });
  }, { program, options: { autoexec: options.autoexec }, files: toolFiles(options.files) });
}

async function typeKeys(page, script) {
  for (const key of script.split(" ")) {
    await page.keyboard.press(PlaywrightKeys[key] || key);
    await sleep(150);
  }
}

function listing(dump) {
  const rows = [];
  for (let row = 0; row < dump.rows; ++row) {
    const text = rowText(dump, row);
    if (/Vol|Mixing/.test(text)) rows.push({ text, attributes: rowAttributes(dump, row).join(",") });
  }
  return rows;
}

// Tavlin the way a user starts it: the page's button. SCRDUMP.COM goes onto
// drive C: while it runs and is typed at the prompt after Esc.
async function tavlin(page) {
  const host = (name) => readDump(fs.readFileSync(path.join(work, "tavlin", name)));
  await page.click("#start-tavlin");
  await waitForScreen(page, host("SHOT1.SCR"), "Tavlin at its start",
                      test.tolerated["SHOT1.SCR"]);
  await page.evaluate(async (data) => {
    const contents = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    await window.tavlinPage.emulator().fsWriteFile("SCRDUMP.COM", contents);
  }, fs.readFileSync(path.join(work, "SCRDUMP.COM")).toString("base64"));
  await typeKeys(page, test.keys);
  await waitForScreen(page, host("SHOT2.SCR"), `Tavlin after ${test.keys}`,
                      test.tolerated["SHOT2.SCR"]);
  await page.keyboard.press("Escape");
  await sleep(1000);
  await page.keyboard.type("scrdump exit.scr", { delay: 60 });
  await page.keyboard.press("Enter");
  // The prompt takes the next command once SCRDUMP has ended: a folder,
  // made at once (the page's keys carry no Shift for a ">").
  await page.keyboard.type("md dumped", { delay: 60 });
  await page.keyboard.press("Enter");
  const browser = listing(readDump(await fileOnDriveC(page, "EXIT.SCR", 30, { after: "DUMPED" })));
  const expected = listing(host("FINAL.SCR"));
  if (expected.length !== 6 || JSON.stringify(browser) !== JSON.stringify(expected))
    fail(`the levels after Esc differ:\n${browser.map((r) => r.text.trimEnd() + " " + r.attributes).join("\n")}\n` +
         `host:\n${expected.map((r) => r.text.trimEnd() + " " + r.attributes).join("\n")}`);
  console.log("after Esc the page's Tavlin lists the host's levels:\n" +
              browser.map((r) => r.text.trimEnd()).join("\n"));
}

async function demo(page) {
  await start(page, "demo", { files: ["KEYFEED.COM", "SCRDUMP.COM", "STEPS.TXT", "RUN.BAT"],
                              autoexec: ["RUN.BAT"] });
  const started = Date.now();
  const expected = fs.readFileSync(path.join(work, "demo", "SHOT1.PIC"));
  const shot = await fileOnDriveC(page, "SHOT1.PIC", 90, { length: expected.length });
  if (shot.length !== expected.length || !Buffer.from(shot).equals(expected)) {
    let differ = 0;
    for (let i = 0; i < expected.length; ++i) if (shot[i] !== expected[i]) ++differ;
    fail(`the spiral's picture differs from the host's in ${differ} of ${expected.length} pixels`);
  }
  console.log(`the page's demo reached the spiral: its picture is the host's, pixel for pixel ` +
              `(${Date.now() - started} ms)`);
  const picture = await canvasPixels(page);
  if (picture.width !== 640 || picture.height !== 480)
    fail(`the canvas shows ${picture.width}x${picture.height}, not the demo's 640x480`);
  const colours = new Set();
  for (let i = 0; i < picture.rgba.length; i += 4 * 97) colours.add(picture.rgba.readUInt32LE(i));
  if (colours.size < 16)
    fail(`the canvas holds only ${colours.size} colours: the spiral is not drawn there`);
  console.log(`the canvas shows the spiral: 640x480, ${colours.size} colours sampled`);
  await page.locator("#screen").click();
  await page.keyboard.down("Escape");
  await sleep(400);
  await page.keyboard.up("Escape");
  await fileOnDriveC(page, "DONE.TXT", 30);
  const code = Buffer.from(await fileOnDriveC(page, "EXIT.TXT", 5, { after: "DONE.TXT" })).toString().trim();
  const end = readDump(await fileOnDriveC(page, "EXIT.SCR", 5, { after: "DONE.TXT" }));
  if (code !== "0" || end.mode !== 3)
    fail(`the demo ended with exit code ${code} in video mode ${end.mode}, not 0 in mode 3`);
  console.log("Esc at the page ended the demo: exit code 0, text mode 3");
}

const browser = await chromium.launch({
  executablePath: chromiumPath(),
  args: chromiumArguments(["--disable-quic"]),
});
try {
  const page = await browser.newPage();
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  page.on("pageerror", (error) => console.log("page error:", error.message));
  // An address that tries to end the command line and add config lines is
  // refused, and says why.
  await page.goto(`${url}?parameters=${encodeURIComponent("/v:3\r\ncls\r\n[dosbox]\r\nmemsize=1")}`);
  const refused = await page.locator("#parameters-problem").textContent();
  const kept = await page.evaluate(() => addressParameters);
  if (!/refused: character 5 is a line break/.test(refused) || kept !== "")
    fail(`the injected address was not refused: "${refused}", parameters "${kept}"`);
  console.log(`the injected address is refused: ${refused}`);
  await page.goto(`${url}?parameters=${encodeURIComponent(test.parameters)}`);
  await tavlin(page);
  await demo(page);
  const outside = requests.filter((r) => !r.startsWith(new URL(url).origin));
  if (outside.length > 0) fail(`the page asked outside its folder: ${outside.join(" ")}`);
  console.log(`${requests.length} requests, all to ${new URL(url).origin}`);
} catch (error) {
  if (!process.exitCode) { console.log("FAIL:", error.message); process.exitCode = 1; }
} finally {
  await browser.close();
}
