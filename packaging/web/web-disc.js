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

// Control characters (and the C1 set) in a name could end a line of the
// machine's options or of the sheet; slashes would leave the disc's folder.
const UnsafeNameCharacters = /[\u0000-\u001f\u007f-\u009f/\\]/;

// What is wrong with the files given as a disc, or "" when they can be one.
function discProblem(files) {
  const cues = files.filter((f) => /\.cue$/i.test(f.name));
  if (cues.length !== 1)
    return `drop one CUE sheet with its BIN files (${cues.length} CUE sheets dropped)`;
  if (cues[0].size > MaxCueBytes)
    return `${cues[0].name} is larger than a CUE sheet can be (64 KB)`;
  const seen = new Set();
  for (const file of files) {
    if (UnsafeNameCharacters.test(file.name) || file.name === "." || file.name === ".." ||
        file.name === "")
      return `a file name the disc cannot hold: ${JSON.stringify(file.name)}`;
    const folded = file.name.toLowerCase();
    if (seen.has(folded)) return `two files are named ${file.name}`;
    seen.add(folded);
  }
  return "";
}

// Puts the dropped files into the module's file system; answers the CUE
// sheet's path for --cd-image, or throws with what is wrong.
async function mountDisc(module, files) {
  const problem = discProblem(files);
  if (problem !== "") throw new Error(problem);
  const cue = files.find((f) => /\.cue$/i.test(f.name));
  const FS = module.FS;
  try { FS.mkdir(DiscFolder); } catch (error) { /* there already */ }
  for (const name of FS.readdir(DiscFolder))
    if (name !== "." && name !== "..") FS.unlink(`${DiscFolder}/${name}`);
  for (const file of files) {
    if (file === cue) {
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
  return `${DiscFolder}/${cue.name}`;
}
