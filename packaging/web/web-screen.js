// The simulated PC's monitor on a canvas: the module draws its picture
// (host/web/web_screen.cpp: the monitor model's text cells with the VGA
// character generator, or the graphic mode's pixels, dark while the
// monitor sleeps) and says which rectangles changed; this puts them on the
// canvas as they are and paints the border colour around it, on a canvas
// of its own behind: the clip markers flash the border with the meters,
// and a style change would lay out, paint and composite the page anew
// each time, where a canvas is only handed to the compositor.
"use strict";

class Screen {
  constructor(canvas, borderCanvas, font) {
    this.canvas = canvas;
    this.border = borderCanvas.getContext("2d", { alpha: false, desynchronized: true });
    // A low-latency canvas is shown as it is drawn, without a commit of
    // the page's compositor each time: that commit cost more than the
    // drawing while the meters move.
    this.context = canvas.getContext("2d", { desynchronized: true });
    this.font = font;
    this.fonts = new Set(); // the modules that hold the font
    this.drawn = null;      // the module whose picture the canvas shows
    this.draws = 0;         // the draws that changed the canvas
  }

  // Draws what changed of the module's screen at the page's time NOW
  // (the blink phases go by it); answers whether it drew.
  draw(module, now) {
    if (!this.fonts.has(module)) {
      const pointer = module._WebFontBuffer(this.font.length);
      if (pointer === 0) throw new Error("the font does not fit the screen");
      module.HEAPU8.set(this.font, pointer);
      this.fonts.add(module);
    }
    const count = module._WebDraw(now, this.drawn === module ? 0 : 1);
    this.drawn = module;
    const border = "#" + module._WebDrawBorder().toString(16).padStart(6, "0");
    if (border !== this.borderShown) {
      this.border.fillStyle = border;
      this.border.fillRect(0, 0, 1, 1);
      this.borderShown = border;
    }
    if (count === 0) return false;
    const width = module._WebDrawWidth(), height = module._WebDrawHeight();
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
    }
    const pixels = new Uint8ClampedArray(module.HEAPU8.buffer, module._WebDrawPixels(),
                                         width * height * 4);
    const image = new ImageData(pixels, width, height);
    const rects = new Int32Array(module.HEAPU8.buffer, module._WebDrawRects(), count * 4);
    for (let i = 0; i < count; ++i)
      this.context.putImageData(image, 0, 0, rects[4 * i], rects[4 * i + 1], rects[4 * i + 2],
                                rects[4 * i + 3]);
    ++this.draws;
    return true;
  }

  // Whether the module shows a graphic mode (drawn as the browser paints).
  graphics(module) { return module._WebDrawGraphics() === 1; }
}
