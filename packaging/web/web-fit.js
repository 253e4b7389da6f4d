// The screen's size on the page: the largest 4:3 picture (as a VGA monitor
// shows every mode) that fits the window across and down below what comes
// before it, so it is seen whole without scrolling, on a phone held either
// way as on a laptop; by whole device pixels across where that loses
// little, so the characters' columns stay sharp. "Full screen" gives the
// machine (the screen and the key bar) the whole display.
"use strict";

const ScreenAspect = 4 / 3;
const SmallestScreenWidth = 240;
// Whole pixels across are taken while they keep this much of the width:
// at one device pixel a canvas pixel an uneven scale shows most.
const WholePixelShare = { one: 0.7, more: 0.95 };

class ScreenFit {
  constructor(canvas, frame, machine, bar, button) {
    this.canvas = canvas;
    this.frame = frame;
    this.machine = machine;
    this.bar = bar;
    this.button = button;
    const refit = () => this.fit();
    for (const event of ["resize", "orientationchange"]) window.addEventListener(event, refit);
    if (window.visualViewport) window.visualViewport.addEventListener("resize", refit);
    document.addEventListener("fullscreenchange", () => {
      this.button.setAttribute("aria-pressed", String(this.fullscreen()));
      this.fit();
    });
    // A text of another length above the screen moves it; a graphic mode
    // gives the canvas another size of its own.
    new ResizeObserver(refit).observe(document.querySelector("header"));
    new MutationObserver(refit).observe(canvas, { attributes: true,
                                                  attributeFilter: ["width", "height"] });
    button.hidden = !document.fullscreenEnabled;
    button.addEventListener("click", () => this.toggleFullscreen());
    this.fit();
  }

  fullscreen() { return document.fullscreenElement === this.machine; }

  async toggleFullscreen() {
    try {
      if (this.fullscreen()) await document.exitFullscreen();
      else await this.machine.requestFullscreen({ navigationUI: "hide" });
    } catch (error) { /* the browser said no: the page stays as it is */ }
  }

  // The room the picture has: the frame's width, and the window's height
  // below the frame's top (the key bar's height too in full screen).
  room() {
    const style = getComputedStyle(this.frame);
    const across = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const down = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    const height = window.visualViewport ? window.visualViewport.height : window.innerHeight;
    const width = this.frame.clientWidth - across;
    if (this.fullscreen())
      return { width, height: this.machine.clientHeight - this.bar.offsetHeight - down };
    const top = this.frame.getBoundingClientRect().top + window.scrollY;
    return { width, height: height - top - down };
  }

  fit() {
    const room = this.room();
    let width = Math.min(room.width, room.height * ScreenAspect);
    width = Math.max(width, Math.min(room.width, SmallestScreenWidth));
    const ratio = window.devicePixelRatio || 1;
    const whole = Math.floor(width * ratio / this.canvas.width);
    const share = whole === 1 ? WholePixelShare.one : WholePixelShare.more;
    if (whole >= 1 && whole * this.canvas.width >= share * width * ratio)
      width = whole * this.canvas.width / ratio;
    const height = Math.round(width / ScreenAspect * ratio) / ratio;
    this.canvas.style.width = `${width}px`;
    this.canvas.style.height = `${height}px`;
  }
}
