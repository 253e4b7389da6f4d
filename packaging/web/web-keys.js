// The page's keyboard: browser key events to the names the simulated PC's
// BIOS keys go by ("F7", "Shift+Tab", "a", "Ctrl+A"), and each physical
// key's make code (scan code set 1) to hold at port 60h while it is down.
"use strict";

const MakeCodes = (() => {
  const codes = {
    Escape: 0x01, Minus: 0x0c, Equal: 0x0d, Backspace: 0x0e, Tab: 0x0f, BracketLeft: 0x1a,
    BracketRight: 0x1b, Enter: 0x1c, ControlLeft: 0x1d, ControlRight: 0x1d, Semicolon: 0x27,
    Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2a, Backslash: 0x2b, Comma: 0x33, Period: 0x34,
    Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37, AltLeft: 0x38, AltRight: 0x38,
    Space: 0x39, CapsLock: 0x3a, NumLock: 0x45, ScrollLock: 0x46, Home: 0x47, ArrowUp: 0x48,
    PageUp: 0x49, NumpadSubtract: 0x4a, ArrowLeft: 0x4b, ArrowRight: 0x4d, NumpadAdd: 0x4e,
    End: 0x4f, ArrowDown: 0x50, PageDown: 0x51, Insert: 0x52, Delete: 0x53, F11: 0x57,
    F12: 0x58, NumpadEnter: 0x1c,
  };
  "1234567890".split("").forEach((d, i) => { codes["Digit" + d] = 0x02 + i; });
  const rows = ["QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"];
  const starts = [0x10, 0x1e, 0x2c];
  rows.forEach((row, r) => row.split("").forEach((l, i) => { codes["Key" + l] = starts[r] + i; }));
  for (let i = 1; i <= 10; ++i) codes["F" + i] = 0x3a + i;
  return codes;
})();

// event.key of the keys the BIOS names.
const NamedKeys = {
  ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right", Home: "Home",
  End: "End", PageUp: "PgUp", PageDown: "PgDn", Insert: "Insert", Delete: "Delete",
  Enter: "Enter", Tab: "Tab", " ": "Space", Backspace: "Backspace", Escape: "Esc",
  F1: "F1", F2: "F2", F3: "F3", F4: "F4", F5: "F5", F6: "F6", F7: "F7", F8: "F8", F9: "F9",
  F10: "F10", F11: "F11", F12: "F12",
};

// The BIOS name of a key with the modifiers held (one at most, as the BIOS's
// function 00h delivers them); null for a lone modifier or a key it has none for.
function biosKeyName(key, code, modifiers) {
  let name = NamedKeys[key];
  if (name === undefined) {
    if (key.length !== 1) return null;
    // With Ctrl or Alt the browser may report another character; the
    // physical key's letter or digit is the one the PC sees.
    if ((modifiers.ctrl || modifiers.alt) && /^(Key[A-Z]|Digit[0-9])$/.test(code))
      name = code.slice(-1).toLowerCase();
    else
      name = key;
    if (modifiers.ctrl) return "Ctrl+" + name.toUpperCase();
    if (modifiers.alt) return "Alt+" + name.toUpperCase();
    return name;
  }
  if (modifiers.ctrl) return "Ctrl+" + name;
  if (modifiers.alt) return "Alt+" + name;
  if (modifiers.shift) return "Shift+" + name;
  return name;
}

// F11 and F12 stand in for combinations the browser keeps for itself, as in
// the terminal: F12 then a key is that key with Ctrl, F11 with Shift; a
// digit after either is an F-key (0 for F10).
class StandIns {
  constructor() { this.prefix = null; }

  // Answers the name to type, "" when the key was a prefix, or name unchanged.
  take(name) {
    if (name === "F11" || name === "F12") {
      this.prefix = name === "F12" ? "Ctrl+" : "Shift+";
      return "";
    }
    if (this.prefix === null) return name;
    const prefix = this.prefix;
    this.prefix = null;
    if (/^[0-9]$/.test(name)) {
      const fkey = "F" + (name === "0" ? 10 : name);
      return prefix === "Ctrl+" ? fkey : "Shift+" + fkey;
    }
    return prefix + (name.length === 1 ? name.toUpperCase() : name);
  }
}

// BIOS shift flags (40:17h) for the modifiers held.
function shiftFlags(modifiers) {
  return (modifiers.shift ? 0x02 : 0) | (modifiers.ctrl ? 0x04 : 0) | (modifiers.alt ? 0x08 : 0);
}
