// The page's goals measured in headless Chromium (see tools/bench/web-goals).
//   node tools/bench/web_goals.mjs URL IDLE_SECONDS PLAY_SECONDS
import { createRequire } from "module";
import { chromiumArguments, chromiumPath, sleep } from "../../tests/web/browser.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");
const [url, idleSeconds, playSeconds] = [process.argv[2], Number(process.argv[3]), Number(process.argv[4])];
const goals = [];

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
  // The first frame that shows the mixer's main screen, in page time (0 is
  // the navigation's start).
  await page.addInitScript(() => {
    const look = () => {
      const page = window.tavlinPage;
      const frame = page && page.frame();
      if (frame) {
        let text = "";
        for (let i = 800; i < frame.length; i += 2) text += String.fromCharCode(frame[i]);
        if (text.includes("Volume Mixer")) { window.firstScreenAt = performance.now(); return; }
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
  const busy0 = await metric("TaskDuration"), wall0 = await metric("Timestamp");
  await sleep(idleSeconds * 1000);
  const busy1 = await metric("TaskDuration"), wall1 = await metric("Timestamp");
  const cpu = 100 * (busy1 - busy0) / (wall1 - wall0);
  report(`page CPU while the mixer idles (${idleSeconds} s, main thread)`, cpu.toFixed(1), "% of a core", "<= 5 %", cpu <= 5);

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
