// The screen's text for those who do not see the canvas: the module reads
// the screen as text; this puts it in an element screen readers read, at
// a calm rate (the meters and the spinner change many times a second),
// and only when it changed.
"use strict";

const MirrorMs = 1000;

class ScreenMirror {
  constructor(element, read) {
    this.element = element;
    this.read = read; // () => the screen as text, or null with no machine
    this.shown = null;
    setInterval(() => this.update(), MirrorMs);
  }

  update() {
    const text = this.read() ?? "";
    if (text === this.shown) return;
    this.shown = text;
    this.element.textContent = text;
  }
}
