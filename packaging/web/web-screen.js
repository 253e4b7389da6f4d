// The simulated PC's monitor on a canvas: the frame host/web/web_screen.cpp
// fills (video state, attribute palette, DAC, then text cells or graphic
// pixels) drawn cell by cell with the VGA character generator, or pixel for
// pixel; the border is the colour around the canvas.
"use strict";

const Frame = { mode: 0, rows: 1, cursorColumn: 2, cursorRow: 3, cursorStart: 4, cursorEnd: 5,
                border: 6, flags: 7, width: 8, height: 10, palette: 16, dac: 32, body: 800 };
const FontHeights = [16, 14, 8]; // as vga-font.bin holds them
const CharacterBlinkMs = 267;    // the VGA's 16 frames at 60 Hz, on and off
const CursorBlinkMs = 133;       // 8 frames

class Screen {
  constructor(canvas, frameElement, font) {
    this.canvas = canvas;
    this.frameElement = frameElement;
    // A low-latency canvas is shown as it is drawn, without a commit of
    // the page's compositor each time: that commit cost more than the
    // drawing while the meters move.
    this.context = canvas.getContext("2d", { desynchronized: true });
    this.fonts = {};
    let at = 0;
    for (const height of FontHeights) {
      this.fonts[height] = font.subarray(at, at + 256 * height);
      at += 256 * height;
    }
    this.last = null;
    this.image = null;
    this.showCursor = true;
  }

  // Draws the frame when it differs from the last one drawn or the blink
  // phase moved; answers whether it drew.
  draw(frame, now) {
    const blinkOn = Math.floor(now / CharacterBlinkMs) % 2 === 0;
    const cursorOn = Math.floor(now / CursorBlinkMs) % 2 === 0;
    const graphics = (frame[Frame.flags] & 4) !== 0;
    const phase = graphics ? 0 : (blinkOn ? 1 : 0) | (cursorOn ? 2 : 0);
    if (this.last !== null && this.lastPhase === phase && this.same(frame)) return false;
    this.last = frame.slice();
    this.lastPhase = phase;
    const dac = frame.subarray(Frame.dac, Frame.dac + 768);
    const border = frame[Frame.border] * 3;
    const borderColour = `rgb(${eight(dac[border])},${eight(dac[border + 1])},${eight(dac[border + 2])})`;
    if (borderColour !== this.borderShown) { // a style change repaints the page around it
      this.frameElement.style.backgroundColor = borderColour;
      this.borderShown = borderColour;
    }
    if (graphics) this.drawPicture(frame, dac);
    else this.drawText(frame, dac, blinkOn, cursorOn);
    return true;
  }

  same(frame) {
    const last = this.last;
    if (last.length !== frame.length) return false;
    for (let i = 0; i < frame.length; ++i) if (last[i] !== frame[i]) return false;
    return true;
  }

  sized(width, height) {
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
    }
    if (this.image === null || this.image.width !== width || this.image.height !== height)
      this.image = this.context.createImageData(width, height);
    return new Uint32Array(this.image.data.buffer);
  }

  drawPicture(frame, dac) {
    this.textShown = undefined;
    const width = frame[Frame.width] | (frame[Frame.width + 1] << 8);
    const height = frame[Frame.height] | (frame[Frame.height + 1] << 8);
    const pixels = this.sized(width, height);
    const colours = palette32(dac);
    const body = frame.subarray(Frame.body);
    for (let i = 0; i < width * height; ++i) pixels[i] = colours[body[i]];
    this.context.putImageData(this.image, 0, 0);
  }

  // Redraws the cells that changed since the last text frame (all of them
  // after a change of rows, palette or DAC; the blinking ones after a change
  // of blink phase) and puts only the rectangle that holds them.
  drawText(frame, dac, blinkOn, cursorOn) {
    const rows = frame[Frame.rows];
    const cellHeight = rows === 25 ? 16 : rows === 28 ? 14 : 8;
    const font = this.fonts[cellHeight];
    const pixels = this.sized(640, rows * cellHeight);
    const previous = this.textShown;
    const full = previous === undefined || previous.length !== frame.length ||
      previous[Frame.flags] !== frame[Frame.flags] ||
      !sameRange(previous, frame, Frame.palette, Frame.body);
    const colours = palette32(dac);
    const attributeColour = [];
    for (let i = 0; i < 16; ++i) attributeColour.push(colours[frame[Frame.palette + i] & 0x3f]);
    const blinking = (frame[Frame.flags] & 1) !== 0;
    // A change of blink phase redraws the blinking cells only.
    const blinkMoved = blinking && this.blinkShown !== blinkOn;
    const body = frame.subarray(Frame.body);
    const old = full ? null : previous.subarray(Frame.body);
    // The cursor's cells, old and new, are drawn again whatever they hold.
    const cursorCells = new Set();
    for (const f of [previous, frame])
      if (f !== undefined) cursorCells.add(f[Frame.cursorRow] * 80 + f[Frame.cursorColumn]);
    const dirty = []; // per row: [first column, last column] redrawn
    for (let row = 0; row < rows; ++row) {
      for (let column = 0; column < 80; ++column) {
        const cell = row * 80 + column;
        const character = body[cell * 2];
        const attribute = body[cell * 2 + 1];
        if (old !== null && old[cell * 2] === character && old[cell * 2 + 1] === attribute &&
            !cursorCells.has(cell) && !(blinkMoved && (attribute & 0x80)))
          continue;
        if (dirty[row] === undefined) dirty[row] = [column, column];
        else dirty[row][1] = column;
        let foreground = attributeColour[attribute & 15];
        const background = attributeColour[blinking ? (attribute >> 4) & 7 : attribute >> 4];
        if (blinking && (attribute & 0x80) && !blinkOn) foreground = background;
        const glyph = character * cellHeight;
        let at = row * cellHeight * 640 + column * 8;
        for (let line = 0; line < cellHeight; ++line, at += 640) {
          const bits = font[glyph + line];
          for (let x = 0; x < 8; ++x) pixels[at + x] = (bits & (0x80 >> x)) ? foreground : background;
        }
      }
    }
    this.textShown = frame.slice();
    this.blinkShown = blinkOn;
    this.drawCursor(frame, pixels, attributeColour, cellHeight, cursorOn);
    // One rectangle for each band of adjacent changed rows, as wide as its
    // changes: the mixer's spinner, its columns and its meters lie apart,
    // and one rectangle around them all was most of the screen each time.
    for (let row = 0; row < rows; ++row) {
      if (dirty[row] === undefined) continue;
      let [left, right] = dirty[row];
      const top = row;
      while (row + 1 < rows && dirty[row + 1] !== undefined) {
        ++row;
        left = Math.min(left, dirty[row][0]);
        right = Math.max(right, dirty[row][1]);
      }
      this.context.putImageData(this.image, 0, 0, left * 8, top * cellHeight,
                                (right - left + 1) * 8, (row - top + 1) * cellHeight);
    }
  }

  // The cursor's lines in the cell's foreground colour. The BIOS shape is
  // given in the 8-line cell of the CGA; taller cells scale it.
  drawCursor(frame, pixels, attributeColour, cellHeight, cursorOn) {
    const start = frame[Frame.cursorStart], end = frame[Frame.cursorEnd];
    const column = frame[Frame.cursorColumn], row = frame[Frame.cursorRow];
    if (!this.showCursor || !cursorOn || (start & 0x20) || start > end || column >= 80 ||
        row >= frame[Frame.rows])
      return;
    const scale = end < 8 && cellHeight > 8 ? cellHeight / 8 : 1;
    const first = Math.floor((start & 0x1f) * scale);
    const last = Math.min(cellHeight - 1, Math.floor(((end & 0x1f) + 1) * scale) - 1);
    const attribute = frame[Frame.body + (row * 80 + column) * 2 + 1];
    const colour = attributeColour[attribute & 15];
    for (let line = first; line <= last; ++line) {
      const at = (row * cellHeight + line) * 640 + column * 8;
      for (let x = 0; x < 8; ++x) pixels[at + x] = colour;
    }
  }
}

function sameRange(a, b, first, end) {
  for (let i = first; i < end; ++i) if (a[i] !== b[i]) return false;
  return true;
}

function eight(component) { return (component << 2) | (component >> 4); }

// The DAC's 256 colours as RGBA words (little-endian: red in the low byte).
function palette32(dac) {
  const colours = new Uint32Array(256);
  for (let i = 0; i < 256; ++i)
    colours[i] = (0xff000000 | (eight(dac[3 * i + 2]) << 16) | (eight(dac[3 * i + 1]) << 8) |
                  eight(dac[3 * i])) >>> 0;
  return colours;
}
