// The screens the page is tried on (Playwright's context options), and
// where the page's screen lies on them.

// A phone held upright and turned, a tablet, a common laptop.
export const Phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                       isMobile: true, hasTouch: true };
export const PhoneLandscape = { ...Phone, viewport: { width: 844, height: 390 } };
export const Tablet = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2,
                        isMobile: true, hasTouch: true };
export const Laptop = { viewport: { width: 1366, height: 768 } };

// The screen's box, the window's, how far the page is scrolled and where
// the heading stands.
export async function screenBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    const h = document.querySelector("h1").getBoundingClientRect();
    return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, width: r.width,
             height: r.height, viewWidth: innerWidth, viewHeight: innerHeight, scrollY,
             headingTop: h.top, ratio: devicePixelRatio,
             pixels: document.getElementById("screen").width };
  });
}

// The screen seen whole, the heading above it, nothing scrolled.
export function seenWhole(box) {
  return box.scrollY === 0 && box.top >= 0 && box.left >= 0 && box.bottom <= box.viewHeight + 0.5 &&
    box.right <= box.viewWidth + 0.5 && box.headingTop >= 0;
}
