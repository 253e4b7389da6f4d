// The page's goals measured in headless Chromium (see tools/bench/web-goals).
//   node tools/bench/web_goals.mjs URL IDLE_SECONDS PLAY_SECONDS
import { createRequire } from "module";
import fs from "fs";
import { chromiumArguments, chromiumPath, sleep } from "../../tests/web/browser.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");
const [url, idleSeconds, playSeconds] = [process.argv[2], Number(process.argv[3]), Number(process.argv[4])];
const goals = [];

// CPU seconds (user and system, every thread) of the browser's renderer
// processes, the page's own: what the page costs whatever else runs.
function rendererSeconds(ancestorPid) {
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
  let ticks = 0;
  for (const [pid, info] of children) {
    if (!descends(pid)) continue;
    let command = "";
    try { command = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8"); } catch (error) { continue; }
    if (command.includes("--type=renderer")) ticks += info.ticks;
  }
  return ticks / 100; // USER_HZ
}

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
  await sleep(2000);
  const session = await context.newCDPSession(page);
  await session.send("Performance.enable");
  const metric = async (name) => (await session.send("Performance.getMetrics")).metrics.find((m) => m.name === name).value;
  const pid = process.pid; // the browser runs as a child of this script
  const busy0 = await metric("TaskDuration"), wall0 = await metric("Timestamp"), cpu0 = rendererSeconds(pid);
  await sleep(idleSeconds * 1000);
  const busy1 = await metric("TaskDuration"), wall1 = await metric("Timestamp"), cpu1 = rendererSeconds(pid);
  const sound = await page.evaluate(() => window.tavlinPage.audioStats());
  const cpu = 100 * (cpu1 - cpu0) / (wall1 - wall0);
  const tasks = 100 * (busy1 - busy0) / (wall1 - wall0);
  console.log(`  (the main thread's tasks took ${tasks.toFixed(1)} % of the wall time, waits for a busy machine's CPU included)`);
  console.log(`  (the audio context ${sound.asleep ? "slept: the idle mixer's output is silent, and silence is not played" : "ran"})`);
  report(`page CPU while the mixer idles with live meters and sound (${idleSeconds} s, the renderer process)`,
         cpu.toFixed(1), "% of a core", "<= 5 %", cpu <= 5);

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
} finally {
  await browser.close();
}
console.log(goals.every(Boolean) ? "every goal met" : "some goals not met");
