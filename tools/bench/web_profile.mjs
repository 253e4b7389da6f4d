// The idle page's sampling profile (see tools/bench/web-profile).
//   node tools/bench/web_profile.mjs URL SECONDS TOP
import { createRequire } from "module";
import { chromiumArguments, chromiumPath, sleep } from "../../tests/web/browser.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");
const [url, seconds, top] = [process.argv[2], Number(process.argv[3]), Number(process.argv[4])];
// The program's entry in the module: a profile without it saw no program.
const ProgramEntry = "WebProgramEntry";

const browser = await chromium.launch({
  executablePath: chromiumPath(),
  args: chromiumArguments(["--autoplay-policy=no-user-gesture-required"]),
});
try {
  const page = await (await browser.newContext()).newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.tavlinPage && window.tavlinPage.framesDrawn() > 0, null,
                             { timeout: 20000 });
  await page.evaluate(() => window.tavlinPage.startSound());
  await sleep(5000); // the module's optimising compiles come first
  const session = await page.context().newCDPSession(page);
  await session.send("Profiler.enable");
  await session.send("Profiler.setSamplingInterval", { interval: 200 });
  await session.send("Profiler.start");
  const frames0 = await page.evaluate(() => window.tavlinPage.framesDrawn());
  await sleep(seconds * 1000);
  const { profile } = await session.send("Profiler.stop");
  const frames = (await page.evaluate(() => window.tavlinPage.framesDrawn())) - frames0;

  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const parents = new Map();
  for (const n of profile.nodes) for (const child of n.children || []) parents.set(child, n.id);
  const name = (n) => n.callFrame.functionName || `(anonymous in ${n.callFrame.url.split("/").pop()})`;
  const self = new Map(), total = new Map();
  const add = (map, key) => map.set(key, (map.get(key) || 0) + 1);
  for (const id of profile.samples) {
    add(self, name(nodes.get(id)));
    const seen = new Set();
    for (let p = id; p !== undefined; p = parents.get(p)) seen.add(name(nodes.get(p)));
    for (const n of seen) add(total, n);
  }
  const wall = (profile.endTime - profile.startTime) / 1e6;
  const share = (count) => (100 * count / profile.samples.length).toFixed(3).padStart(7);
  const list = (map) => [...map].sort((a, b) => b[1] - a[1]).filter(([n]) => n !== "(root)").slice(0, top);
  console.log(`${wall.toFixed(1)} s of the idle mixer, ${(frames / wall).toFixed(1)} text frames a second; ` +
              "% of a core (the main thread's wall time):");
  console.log("by itself:");
  for (const [n, count] of list(self)) console.log(`${share(count)}  ${n}`);
  console.log("with what it calls:");
  for (const [n, count] of list(total)) console.log(`${share(count)}  ${n}`);
  if (![...total.keys()].some((n) => n.startsWith(ProgramEntry))) {
    console.log(`FAIL: no sample in ${ProgramEntry}: the program did not run, or the module has no names`);
    process.exitCode = 1;
  }
} finally {
  await browser.close();
}
