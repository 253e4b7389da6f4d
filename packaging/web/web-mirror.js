// The screen's text for those who do not see the canvas: the text cells as
// lines of text in an element screen readers read, taken at a calm rate
// (the meters and the spinner change many times a second) and written only
// when it changed. Box and block characters read as spaces; a graphic mode
// is named.
"use strict";

const MirrorMs = 1000;

class ScreenMirror {
  constructor(element, frame) {
    this.element = element;
    this.frame = frame; // () => the frame as web-screen.js takes it, or null
    this.shown = null;
    setInterval(() => this.update(), MirrorMs);
  }

  text() {
    const frame = this.frame();
    if (frame === null) return "";
    if ((frame[Frame.flags] & 4) !== 0) {
      const width = frame[Frame.width] | (frame[Frame.width + 1] << 8);
      const height = frame[Frame.height] | (frame[Frame.height + 1] << 8);
      return `A graphic screen of ${width}x${height} pixels.`;
    }
    const lines = [];
    for (let row = 0; row < frame[Frame.rows]; ++row) {
      let line = "";
      for (let column = 0; column < 80; ++column) {
        const character = frame[Frame.body + (row * 80 + column) * 2];
        line += character >= 32 && character < 127 ? String.fromCharCode(character) : " ";
      }
      lines.push(line.trimEnd());
    }
    return lines.join("\n").replace(/\n+$/, "");
  }

  update() {
    const text = this.text();
    if (text === this.shown) return;
    this.shown = text;
    this.element.textContent = text;
  }
}
