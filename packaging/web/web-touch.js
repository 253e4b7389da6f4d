// Typing without a keyboard of the PC's kind: the phone's or tablet's own
// keyboard types into a field laid over the screen, and the key bar has
// what such a keyboard lacks (Esc, the F-keys, the arrows...), with Shift,
// Alt and Ctrl that apply to the next key typed or tapped. A phone's
// keyboard reports its keys as "Unidentified", so what it typed is read
// from the field's text, never from its key events.
"use strict";

// What the field holds between keys: a Backspace needs something to delete.
const TypingSentinel = "__";

class TouchKeys {
  // keys: { tap(name, modifiers), text(text, modifiers), press(code),
  //         release(code), refocus(element that had the focus as the bar
  //         was touched) }; the module makes the machine's keys of them.
  constructor(field, bar, keys) {
    this.field = field;
    this.keys = keys;
    this.toggles = {};
    // A tap on the bar brings the phone's keyboard back only if it was up.
    this.focusedBefore = null;
    bar.addEventListener("pointerdown", () => { this.focusedBefore = document.activeElement; }, true);
    for (const button of bar.querySelectorAll("button[data-modifier]")) {
      this.toggles[button.dataset.modifier] = button;
      button.addEventListener("click", () => {
        button.setAttribute("aria-pressed", String(button.getAttribute("aria-pressed") !== "true"));
        this.keys.refocus(this.focusedBefore);
        this.focusedBefore = null;
      });
    }
    for (const button of bar.querySelectorAll("button[data-key]")) this.barKey(button);
    this.reset();
    field.addEventListener("input", (event) => { if (!event.isComposing) this.typed(event); });
    field.addEventListener("compositionend", () => this.typed({ inputType: "insertText" }));
  }

  takeModifiers() {
    const modifiers = {};
    for (const [name, toggle] of Object.entries(this.toggles)) {
      modifiers[name] = toggle.getAttribute("aria-pressed") === "true";
      toggle.setAttribute("aria-pressed", "false");
    }
    return modifiers;
  }

  tap(name) { this.keys.tap(name, this.takeModifiers()); }

  text(text) { this.keys.text(text, this.takeModifiers()); }

  // A bar key is a key: down while the finger or the button is, typed
  // once on its click, and the focus goes back to the screen after it. (A
  // click from the keyboard, Enter or Space on the button, has no pointer:
  // its tap is the whole key.)
  barKey(button) {
    const code = button.dataset.code;
    let down = false;
    const release = () => {
      if (!down) return;
      down = false;
      this.keys.release(code);
    };
    button.addEventListener("pointerdown", () => {
      down = true;
      this.keys.press(code);
    });
    for (const event of ["pointerup", "pointercancel", "pointerleave"])
      button.addEventListener(event, release);
    button.addEventListener("contextmenu", (event) => event.preventDefault());
    button.addEventListener("click", () => {
      this.tap(button.dataset.key);
      this.keys.refocus(this.focusedBefore);
      this.focusedBefore = null;
    });
  }

  reset() {
    this.field.value = TypingSentinel;
    this.field.setSelectionRange(TypingSentinel.length, TypingSentinel.length);
  }

  // What the touch keyboard did to the field, as keys.
  typed(event) {
    const value = this.field.value;
    if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
      this.text("\n");
    } else if (value.length < TypingSentinel.length) {
      for (let i = value.length; i < TypingSentinel.length; ++i) this.tap("Backspace");
    } else {
      this.text(value.startsWith(TypingSentinel) ? value.slice(TypingSentinel.length) : value);
    }
    this.reset();
  }
}
