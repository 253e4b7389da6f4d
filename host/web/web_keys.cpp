// The page's keyboard: the browser's key events, the key bar's keys and a
// phone keyboard's text, forwarded as the browser reports them; the key
// model (host/front_end/browser_keys.h) turns them into the machine's keys,
// and the run hands them to the machine at its next safe point.
#include "host/front_end/browser_keys.h"
#include "host/sim/monotonic_clock.h"
#include "host/web/web_exports.h"

#include <chrono>
#include <emscripten.h>

namespace {

BrowserKeyboard keyboard;

int Modifiers(int shift, int ctrl, int alt, int altGraph) {
    return (shift ? BrowserShift : 0) | (ctrl ? BrowserCtrl : 0) | (alt ? BrowserAlt : 0) |
           (altGraph ? BrowserAltGraph : 0);
}

uint64_t NowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     MonotonicClock::now().time_since_epoch())
                                     .count());
}

} // namespace

void WebKeysDeliver() {
    keyboard.Deliver(NowMs());
}

void WebKeysClear() {
    keyboard.Clear();
}

extern "C" {

// A KeyboardEvent's code and key, the modifiers it reports (AltGraph as
// getModifierState answers it) and whether it repeats. Each answers
// whether the page is to keep the event from the browser.
EMSCRIPTEN_KEEPALIVE int WebKeyDown(const char* code, const char* key, int shift, int ctrl, int alt,
                                    int altGraph, int repeat) {
    return keyboard.Down(code, key, Modifiers(shift, ctrl, alt, altGraph), repeat != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int WebKeyUp(const char* code, int shift, int ctrl, int alt) {
    return keyboard.Up(code, Modifiers(shift, ctrl, alt, 0)) ? 1 : 0;
}

// A key named as the key scripts name it ("Esc", "Shift+F7", "q"), with
// the modifiers toggled on for it, pressed and released: the key bar's
// and the touch keyboard's.
EMSCRIPTEN_KEEPALIVE int WebKeyTap(const char* name, int shift, int ctrl, int alt) {
    return keyboard.Tap(name, Modifiers(shift, ctrl, alt, 0)) ? 1 : 0;
}

// Text typed with no key of its own (a phone keyboard's input events),
// with the bar's modifiers toggled on for its first key.
EMSCRIPTEN_KEEPALIVE void WebKeyText(const char* text, int shift, int ctrl, int alt) {
    keyboard.Text(text, Modifiers(shift, ctrl, alt, 0));
}

// For the page's checks: how many BIOS codes the machine was given, the
// n-th of them, and the code the key scripts' NAME stands for.
EMSCRIPTEN_KEEPALIVE double WebKeysTypedCount() {
    return static_cast<double>(keyboard.TypedCount());
}

EMSCRIPTEN_KEEPALIVE int WebKeyTypedAt(double n) {
    return keyboard.TypedAt(static_cast<uint64_t>(n));
}

EMSCRIPTEN_KEEPALIVE int WebKeyCodeOfName(const char* name) {
    KeyAction action = KeyModel{}.Press(PressOfName(name));
    return action.kind == KeyAction::Type ? action.code : 0;
}

// The screen lost the focus: every key held is let go.
EMSCRIPTEN_KEEPALIVE void WebKeysLetGo() {
    keyboard.LetGo();
}

} // extern "C"
