// The page's goals measured in headless Chromium (see tools/bench/web-goals).
//   node tools/bench/web_goals.mjs URL IDLE_SECONDS PLAY_SECONDS
import { createRequire } from "module";
import fs from "fs";
import os from "os";
import { chromiumArguments, chromiumPath, sleep } from "../../tests/web/browser.mjs";
import { Laptop, Phone, PhoneLandscape, Tablet, screenBox, seenWhole } from "../../tests/web/devices.mjs";
import { touchEveryKey } from "../../tests/web/program_keys.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");
const [url, idleSeconds, playSeconds, windows] = [process.argv[2], Number(process.argv[3]), Number(process.argv[4]),
                                                 Number(process.argv[5] || 3)];
const goals = [];

// CPU seconds (user and system, every thread) of the browser's processes
// (this script's descendants): the renderer processes, the page's own, and
// all of them (the GPU process's compositor, the browser, the utilities).
function browserSeconds(ancestorPid) {
  const children = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      children.set(Number(name), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch (error) { /* gone meanwhile */ }
  }
  const descends = (pid) => { for (let p = pid; p > 1; p = (children.get(p) || { parent: 0 }).parent) if (p === ancestorPid) return true; return false; };
  let renderer = 0, all = 0;
  for (const [pid, info] of children) {
    if (!descends(pid)) continue;
    let command = "";
    try { command = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8"); } catch (error) { continue; }
    if (!command.includes("chrom")) continue;
    all += info.ticks;
    if (command.includes("--type=renderer")) renderer += info.ticks;
  }
  return { renderer: renderer / 100, all: all / 100 }; // USER_HZ
}

const loadAverage = () => fs.readFileSync("/proc/loadavg", "utf8").split(" ")[0];

function report(what, value, unit, goal, met) {
  goals.push(met);
  console.log(`${what}: ${value} ${unit} (goal ${goal}) ${met ? "met" : "NOT MET"}`);
}

const browser = await chromium.launch({
  executablePath: chromiumPath(),
  args: chromiumArguments(["--autoplay-policy=no-user-gesture-required"]),
});
try {
  const context = await browser.newContext();
  const page = await context.newPage();
  // The first frame drawn on the canvas that shows the mixer's main screen,
  // in page time (0 is the navigation's start).
  await page.addInitScript(() => {
    // Once the machine shows it, the next draw puts it on the canvas.
    let drawsBefore = null;
    const look = () => {
      const page = window.tavlinPage;
      const screen = page && page.screen();
      if (drawsBefore === null && screen && page.module()) {
        const { bytes, at } = page.frame();
        let text = "";
        for (let i = at.body; i < bytes.length; i += 2) text += String.fromCharCode(bytes[i]);
        if (text.includes("Volume Mixer")) drawsBefore = screen.draws;
      }
      if (drawsBefore !== null && screen.draws > drawsBefore) {
        window.firstScreenAt = performance.now();
        return;
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  const sizes = [];
  page.on("requestfinished", async (request) => {
    const s = await request.sizes();
    sizes.push({ url: request.url(), bytes: s.responseBodySize + s.responseHeadersSize, at: Date.now() });
  });
  await page.goto(url);
  await page.waitForFunction(() => window.firstScreenAt !== undefined, null, { timeout: 10000 });
  const firstScreen = await page.evaluate(() => window.firstScreenAt);
  await sleep(300); // the sizes of what finished before it come in
  const shownAt = Date.now() - (await page.evaluate(() => performance.now() - window.firstScreenAt));
  const bytes = sizes.filter((s) => s.at <= shownAt + 50).reduce((n, s) => n + s.bytes, 0);
  report("bytes downloaded to the mixer's first screen", (bytes / 1000).toFixed(0), "KB", "<= 600 KB", bytes <= 600000);
  report("navigation to the mixer's first screen", (firstScreen / 1000).toFixed(3), "s", "<= 0.3 s", firstScreen <= 300);

  // The text mixer idling with live meters (the test signal), sound on.
  await page.evaluate(() => window.tavlinPage.startSound());
  // The module's optimising compiles finish in the first seconds: not the
  // idle cost.
  await sleep(5000);
  const session = await context.newCDPSession(page);
  await session.send("Performance.enable");
  const metric = async (name) => (await session.send("Performance.getMetrics")).metrics.find((m) => m.name === name).value;
  const pid = process.pid; // the browser runs as a child of this script
  // A few windows, each figure with the machine's load beside it: on a busy
  // machine CPU figures run high, so the least of them is the one to read.
  const runs = [];
  const frames0 = await page.evaluate(() => window.tavlinPage.framesDrawn()), start = Date.now();
  for (let round = 0; round < windows; ++round) {
    const busy0 = await metric("TaskDuration"), wall0 = await metric("Timestamp"), cpu0 = browserSeconds(pid);
    await sleep(idleSeconds * 1000);
    const busy1 = await metric("TaskDuration"), wall1 = await metric("Timestamp"), cpu1 = browserSeconds(pid);
    const wall = wall1 - wall0;
    const run = { renderer: 100 * (cpu1.renderer - cpu0.renderer) / wall, all: 100 * (cpu1.all - cpu0.all) / wall,
                  tasks: 100 * (busy1 - busy0) / wall, load: loadAverage() };
    runs.push(run);
    console.log(`  (${idleSeconds} s idle: renderer ${run.renderer.toFixed(1)} %, whole browser ${run.all.toFixed(1)} % of a core; ` +
                `the main thread's tasks ${run.tasks.toFixed(1)} % of the wall time; load ${run.load} on ${os.cpus().length} cores)`);
  }
  const sound = await page.evaluate(() => window.tavlinPage.audioStats());
  const drawn = (await page.evaluate(() => window.tavlinPage.framesDrawn())) - frames0;
  const perSecond = drawn / ((Date.now() - start) / 1000);
  console.log(`  (the audio context ${sound.asleep ? "slept: the idle mixer's output is silent, and silence is not played" : "ran"})`);
  report("text frames drawn a second meanwhile (the meters moving)", perSecond.toFixed(1), "", ">= 5", perSecond >= 5);
  const least = (key) => Math.min(...runs.map((r) => r[key]));
  report(`page CPU while the mixer idles with live meters and sound, the renderer (least of ${windows} x ${idleSeconds} s)`,
         least("renderer").toFixed(1), "% of a core", "<= 2 %", least("renderer") <= 2);
  report(`page CPU while the mixer idles with live meters and sound, the whole browser (least of ${windows} x ${idleSeconds} s)`,
         least("all").toFixed(1), "% of a core", "<= 4 %", least("all") <= 4);

  // A CD play: the built-in disc at the CD's full level.
  await page.evaluate(() => window.tavlinPage.start("tavlin", { machine: ["--state=none"], parameters: "/v:15 /c:15 /i", keepState: false }));
  await page.locator("#screen").focus();
  await sleep(1000);
  await page.keyboard.press("P");
  await sleep(1000);
  const before = await page.evaluate(() => window.tavlinPage.audioStats());
  await sleep(playSeconds * 1000);
  const after = await page.evaluate(() => window.tavlinPage.audioStats());
  const underruns = after.underruns - before.underruns;
  const played = (after.played - before.played) / 44100;
  report(`audio underruns in ${playSeconds} s of CD play (${played.toFixed(1)} s played)`, underruns, "", "0", underruns === 0 && played > playSeconds * 0.95);

  // A phone: every key both programs read, typed by touch alone.
  const phone = await browser.newContext(Phone);
  const touch = await phone.newPage();
  await touch.goto(url);
  await touch.evaluate(() => window.tavlinPage.ready);
  const keys = await touchEveryKey(touch, sleep);
  await phone.close();
  report("keys both programs read, reachable by touch alone", (100 * keys.reached.length / keys.total).toFixed(0),
         `% (${keys.reached.length} of ${keys.total})`, "100 %", keys.missed.length === 0);
  if (keys.missed.length > 0) console.log(`  (missed: ${keys.missed.join("; ")})`);

  // The screen seen whole without scrolling on four screens.
  const screens = [["390x844", Phone], ["844x390", PhoneLandscape], ["820x1180", Tablet], ["1366x768", Laptop]];
  const whole = [];
  for (const [name, device] of screens) {
    const sized = await browser.newContext(device);
    const p = await sized.newPage();
    await p.goto(url);
    await p.evaluate(() => window.tavlinPage.ready);
    await sleep(300);
    if (seenWhole(await screenBox(p))) whole.push(name);
    await sized.close();
  }
  report(`the screen seen whole without scrolling at ${screens.map((s) => s[0]).join(", ")}`,
         `${whole.length} of ${screens.length}`, "", "4 of 4", whole.length === screens.length);

  // A second visit with no network.
  const visits = await browser.newContext();
  const visit = await visits.newPage();
  await visit.goto(url);
  await visit.evaluate(() => window.tavlinPage.ready);
  const worker = await visit.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then(() => true), new Promise((r) => setTimeout(() => r(false), 10000))]));
  await visits.setOffline(true);
  let offlineShown = false;
  if (worker) {
    try {
      await visit.reload();
      await visit.evaluate(() => window.tavlinPage.ready);
      offlineShown = await visit.waitForFunction(
        () => (window.tavlinPage.screenText() || "").includes("Volume Mixer"),
        null, { timeout: 10000 }).then(() => true, () => false);
    } catch (error) { offlineShown = false; }
  }
  await visits.close();
  report("a second visit with no network", offlineShown ? "works" : "fails", "", "works", offlineShown);
} finally {
  await browser.close();
}
console.log(goals.every(Boolean) ? "every goal met" : "some goals not met");
