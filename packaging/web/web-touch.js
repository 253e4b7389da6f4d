// Typing without a keyboard of the PC's kind: the phone's or tablet's own
// keyboard types into a field laid over the screen, and the key bar has
// what such a keyboard lacks (Esc, the F-keys, the arrows...), with Shift,
// Alt and Ctrl that apply to the next key typed or tapped. A phone's
// keyboard reports its keys as "Unidentified", so what it typed is read
// from the field's text, never from its key events.
"use strict";

// What the field holds between keys: a Backspace needs something to delete.
const TypingSentinel = "__";
// The make code of a tapped bar key stays at port 60h at least this long,
// so a program that looks there once a frame sees it.
const ShortestTapMs = 100;

// The BIOS name of NAME with the bar's modifiers (one at most, as the
// BIOS's function 00h delivers them): Ctrl and Alt take a letter's capital.
function withModifiers(name, modifiers) {
  const key = name.length === 1 ? name.toUpperCase() : name;
  if (modifiers.ctrl) return "Ctrl+" + key;
  if (modifiers.alt) return "Alt+" + key;
  // A typed character comes shifted already.
  if (modifiers.shift && name.length > 1) return "Shift+" + name;
  return name;
}

// One character typed on a touch keyboard, as the BIOS names it.
function characterName(character) {
  if (character === " ") return "Space";
  if (character === "\n" || character === "\r") return "Enter";
  return character;
}

class TouchKeys {
  // keys: { type(name) -> BIOS code, press(code), release(code),
  //         refocus(element that had the focus as the bar was touched) }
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

  type(name) { return this.keys.type(withModifiers(name, this.takeModifiers())); }

  // A bar key is a key: down while the finger or the button is, typed
  // once on its click, and the focus goes back to the screen after it.
  barKey(button) {
    const code = button.dataset.code;
    let downAt = null;
    const release = () => {
      if (downAt === null) return;
      const left = ShortestTapMs - (performance.now() - downAt);
      downAt = null;
      setTimeout(() => { if (downAt === null) this.keys.release(code); }, Math.max(0, left));
    };
    button.addEventListener("pointerdown", () => {
      downAt = performance.now();
      this.keys.press(code);
    });
    for (const event of ["pointerup", "pointercancel", "pointerleave"])
      button.addEventListener(event, release);
    button.addEventListener("contextmenu", (event) => event.preventDefault());
    button.addEventListener("click", (event) => {
      // A click from the keyboard (Enter or Space on the button) has no
      // pointer: its make code shows for a tap's time.
      if (downAt === null && event.detail === 0) {
        downAt = performance.now();
        this.keys.press(code);
        release();
      }
      this.type(button.dataset.key);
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
      this.type("Enter");
    } else if (value.length < TypingSentinel.length) {
      for (let i = value.length; i < TypingSentinel.length; ++i) this.type("Backspace");
    } else {
      const added = value.startsWith(TypingSentinel) ? value.slice(TypingSentinel.length) : value;
      for (const character of added) this.type(characterName(character));
    }
    this.reset();
  }
}
