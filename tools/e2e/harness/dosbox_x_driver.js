// Runs one DOSBox-X session headless under Node.js (the `emulators`
// package's WebAssembly build) for the end-to-end harness:
//
//     node dosbox_x_driver.js JOB.json
//
// JOB: {"drive": folder whose files become the emulator's working folder
// (drive C after `mount c .`), "config": dosbox.conf text, "out": folder
// the working folder's files are copied back to, "seconds": time limit,
// "keys": [[code, holdMs], ...] real key events (GLFW key codes, as js-dos
// sends them) pressed one after the other once "after" exists (the last
// shot's file), "done": the file whose appearance ends the run}.
// Exit code 0 when the run ended by itself, 1 on a time-out, 2 on an error;
// one line on stderr says why.
"use strict";
const fs = require("fs");
const path = require("path");
const { filesOf, sleep } = require("./dosbox_x_files");

const POLL_MS = 200;

async function rootNames(ci) {
    const tree = await ci.fsTree();
    return (tree.nodes || []).filter((n) => n.nodes === null).map((n) => n.name);
}

async function waitFor(ci, name, deadline) {
    while (Date.now() < deadline) {
        if ((await rootNames(ci)).includes(name))
            return true;
        await sleep(POLL_MS);
    }
    return false;
}

async function pressKeys(ci, keys) {
    for (const [code, holdMs] of keys) {
        ci.sendKeyEvent(code, true);
        await sleep(holdMs);
        ci.sendKeyEvent(code, false);
        await sleep(POLL_MS);
    }
}

async function copyBack(ci, out, known) {
    fs.mkdirSync(out, { recursive: true });
    for (const name of await rootNames(ci)) {
        if (known.has(name))
            continue; // a file we gave it
        const data = await ci.fsReadFile("/" + name);
        fs.writeFileSync(path.join(out, name), data);
    }
}

async function main() {
    const job = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
    require("emulators");
    const emulators = global.emulators;
    emulators.pathPrefix = path.join(path.dirname(require.resolve("emulators")), "/");
    const files = filesOf(job.drive);
    const known = new Set(files.filter((f) => !f.path.includes("/")).map((f) => f.path));
    files.push({ path: ".jsdos/dosbox.conf", contents: new TextEncoder().encode(job.config) });
    const log = [];
    const ci = await emulators.dosboxXNode(files);
    ci.events().onStdout((text) => log.push(text));
    const deadline = Date.now() + job.seconds * 1000;
    let ended = true;
    if (job.keys && job.keys.length) {
        if (job.after && !(await waitFor(ci, job.after, deadline)))
            ended = false;
        else {
            await sleep(500); // the shot's files are complete
            await pressKeys(ci, job.keys);
        }
    }
    if (ended && !(await waitFor(ci, job.done, deadline)))
        ended = false;
    await copyBack(ci, job.out, known);
    fs.writeFileSync(path.join(job.out, "console.txt"), log.join(""));
    await ci.exit().catch(() => {});
    if (!ended)
        process.stderr.write(`DOSBox-X did not finish within ${job.seconds} s\n`);
    process.exit(ended ? 0 : 1);
}

// One line, however much the error carries (an abort in the WebAssembly
// brings the whole generated script along).
function stopped(error) {
    const text = String(error && error.message ? error.message : error);
    const name = error && error.name ? error.name + ": " : "";
    process.stderr.write(`DOSBox-X stopped: ${name}${text.split("\n")[0].slice(0, 160)}\n`);
    process.exit(2);
}

process.on("uncaughtException", stopped);
process.on("unhandledRejection", stopped);
main().catch(stopped);
