// What the page checks share: Debian's Chromium for playwright-core, waiting
// for a condition, and the canvas's pixels.
import fs from "fs";
import path from "path";

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function chromiumPath() {
  if (process.env.TAVLIN_CHROMIUM) return process.env.TAVLIN_CHROMIUM;
  for (const folder of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(folder, "chromium");
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error("no chromium on PATH (Debian package chromium; or set TAVLIN_CHROMIUM)");
}

// Chromium's arguments for a headless run (it refuses root without a sandbox off).
export function chromiumArguments(extra = []) {
  return ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
          "--disable-component-update", "--disable-sync",
          ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), ...extra];
}

// Probes until it answers { done: true }; else throws with its last `why`.
export async function until(what, seconds, probe, intervalMs = 100) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await probe();
    if (last.done) return last;
    await sleep(intervalMs);
  }
  throw new Error(`${what} within ${seconds} s: ${last.why}`);
}

export async function canvasPixels(page) {
  const c = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = "";
    for (let i = 0; i < data.length; i += 0x8000)
      binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, rgba: btoa(binary) };
  });
  return { ...c, rgba: Buffer.from(c.rgba, "base64") };
}
