// A CD image the visitor drops on the page (or picks): the CUE sheet goes
// into the module's file system as it is (it is small); each BIN becomes a
// file there whose bytes are read from the visitor's File as the drive
// plays, a window at a time (File.slice), never loaded whole. A read of
// bytes not read yet answers silence and asks for them.
"use strict";

const DiscFolder = "/cd";
const DiscWindowBytes = 1 << 20; // about 6 s of CD audio
const MaxCueBytes = 64 * 1024;

class StreamedFile {
  constructor(file) {
    this.file = file;
    this.windows = new Map(); // start offset -> Uint8Array, two at most
    this.loading = new Set();
  }

  load(start) {
    if (start >= this.file.size || this.windows.has(start) || this.loading.has(start)) return;
    this.loading.add(start);
    this.file.slice(start, start + DiscWindowBytes).arrayBuffer().then((buffer) => {
      this.loading.delete(start);
      this.windows.set(start, new Uint8Array(buffer));
      // The window played before the one behind it goes.
      for (const key of [...this.windows.keys()])
        if (key !== start && key !== start - DiscWindowBytes && key !== start + DiscWindowBytes)
          this.windows.delete(key);
    }, () => this.loading.delete(start));
  }

  read(buffer, offset, length, position) {
    const size = Math.max(0, Math.min(length, this.file.size - position));
    const start = position - (position % DiscWindowBytes);
    const window = this.windows.get(start);
    if (window === undefined || position + size > start + window.length) {
      buffer.fill(0, offset, offset + size);
      this.load(start);
    } else {
      buffer.set(window.subarray(position - start, position - start + size), offset);
      if (position - start > DiscWindowBytes / 2) this.load(start + DiscWindowBytes);
    }
    return size;
  }
}

// Puts the dropped files into the module's file system; answers the CUE
// sheet's path for --cd-image, or throws with what is wrong.
async function mountDisc(module, files) {
  const cues = files.filter((f) => /\.cue$/i.test(f.name));
  if (cues.length !== 1)
    throw new Error(`drop one CUE sheet with its BIN files (${cues.length} CUE sheets dropped)`);
  if (cues[0].size > MaxCueBytes)
    throw new Error(`${cues[0].name} is larger than a CUE sheet can be (64 KB)`);
  const FS = module.FS;
  try { FS.mkdir(DiscFolder); } catch (error) { /* there already */ }
  for (const name of FS.readdir(DiscFolder))
    if (name !== "." && name !== "..") FS.unlink(`${DiscFolder}/${name}`);
  for (const file of files) {
    if (!/^[^/\\]+$/.test(file.name) || file.name === "." || file.name === "..")
      throw new Error(`a file name the disc cannot hold: ${file.name}`);
    if (file === cues[0]) {
      FS.writeFile(`${DiscFolder}/${file.name}`, new Uint8Array(await file.arrayBuffer()));
      continue;
    }
    const streamed = new StreamedFile(file);
    const node = FS.createFile(DiscFolder, file.name, {}, true, false);
    node.usedBytes = file.size;
    node.contents = null;
    node.stream_ops = { ...node.stream_ops,
      read: (stream, buffer, offset, length, position) => streamed.read(buffer, offset, length, position) };
    streamed.load(0);
  }
  return `${DiscFolder}/${cues[0].name}`;
}
