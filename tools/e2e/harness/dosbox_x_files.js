// What the DOSBox-X drivers (the harness's and the sound benchmark's) share:
// a folder's files as the `emulators` package takes them, and a pause.
"use strict";
const fs = require("fs");
const path = require("path");

function sleep(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
}

// Every file below folder, with its path inside it ("SUB/NAME") and its bytes.
function filesOf(folder, prefix = "") {
    const files = [];
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
        const full = path.join(folder, entry.name);
        const name = prefix + entry.name;
        if (entry.isDirectory())
            files.push(...filesOf(full, name + "/"));
        else
            files.push({ path: name, contents: new Uint8Array(fs.readFileSync(full)) });
    }
    return files;
}

module.exports = { filesOf, sleep };
