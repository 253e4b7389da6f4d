// Records what DOSBox-X plays (the `emulators` package's WebAssembly
// build, headless under Node.js) at the steps of a batch file:
//
//     node dosbox-x-sound.js JOB.json
//
// JOB: {"drive": folder that becomes drive C, "config": dosbox.conf,
// "steps": N, "settle_ms", "record_ms", "seconds": time limit}. RUN.BAT
// writes STEPn.TXT once step n sounds and then waits at PAUSE; the driver
// records record_ms of sound settle_ms after the file appears, presses
// Enter, and prints one JSON line: {"rate", "steps": [{"rms", "peak"}]}.
"use strict";
const fs = require("fs");
const path = require("path");
const { filesOf, sleep } = require("../../e2e/harness/dosbox_x_files");

const POLL_MS = 100;
const ENTER = 257; // GLFW's key code, as js-dos sends keys

async function exists(ci, name) {
    const tree = await ci.fsTree();
    return (tree.nodes || []).some((n) => n.nodes === null && n.name === name);
}

async function main() {
    const job = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
    require("emulators");
    const emulators = global.emulators;
    emulators.pathPrefix = path.join(path.dirname(require.resolve("emulators")), "/");
    const files = filesOf(job.drive);
    files.push({ path: ".jsdos/dosbox.conf", contents: new TextEncoder().encode(job.config) });
    const ci = await emulators.dosboxXNode(files);
    let recording = null;
    ci.events().onSoundPush((samples) => {
        if (recording)
            recording.push(Float32Array.from(samples));
    });
    const deadline = Date.now() + job.seconds * 1000;
    const steps = [];
    for (let n = 1; n <= job.steps; ++n) {
        while (!(await exists(ci, `STEP${n}.TXT`))) {
            if (Date.now() > deadline)
                throw new Error(`step ${n} did not come within ${job.seconds} s`);
            await sleep(POLL_MS);
        }
        await sleep(job.settle_ms);
        recording = [];
        await sleep(job.record_ms);
        const chunks = recording;
        recording = null;
        let sum = 0, count = 0, peak = 0;
        for (const chunk of chunks)
            for (const v of chunk) {
                sum += v * v;
                ++count;
                peak = Math.max(peak, Math.abs(v));
            }
        steps.push({ rms: count ? Math.sqrt(sum / count) : 0, peak, samples: count });
        ci.sendKeyEvent(ENTER, true);
        await sleep(150);
        ci.sendKeyEvent(ENTER, false);
    }
    process.stdout.write(JSON.stringify({ rate: ci.soundFrequency(), steps }) + "\n");
    await ci.exit().catch(() => {});
    process.exit(0);
}

function stopped(error) {
    const text = String(error && error.message ? error.message : error);
    process.stderr.write(`DOSBox-X stopped: ${text.split("\n")[0].slice(0, 160)}\n`);
    process.exit(2);
}

process.on("uncaughtException", stopped);
process.on("unhandledRejection", stopped);
main().catch(stopped);
