// The keys Tavlin and the demo read, by the names the key scripts give
// them, and the way each is typed on a touch screen alone: the bar's
// keys, or the phone's own keyboard (any printable character, Enter and
// Backspace), with the bar's Shift, Alt or Ctrl before it.

// Tavlin's mixer and CD player, its oscilloscope and dB meter; letters as
// a phone's keyboard types them.
export const BiosKeys = [
  "1", "2", "3", "4", "5", "6", "Enter", "Tab", "Space",
  "a", "s", "d", "f", "g", "h", "z", "x", "c", "v", "b", "n", "m", "o", "+", "-", "/",
  "Ctrl+A", "Ctrl+B", "Backspace", "Ctrl+Backspace", "Ctrl+R", "Ctrl+L", "Ctrl+O",
  "p", "Ctrl+P", "q", "Ctrl+Q", "Ctrl+S", ",", ".", "!", "@", "#", "$", "%", "^", "&",
  "*", "(", ")", "_", "<", ">", "\\", "|", "Esc",
  "F1", "F2", "F3", "F4", "F5", "Shift+F5", "F6", "Shift+F6", "F7", "Shift+F7", "F8",
  "Shift+F8", "F9", "F10", "Shift+F10",
  "Up", "Down", "PgUp", "PgDn", "Home", "End", "Left", "Right", "Insert", "Delete",
  "Alt+F", "Alt+0", "Alt+R", "Alt+1", "Alt+2", "Alt+3", "Alt+4", "Alt+5", "Alt+6", "Alt+7",
  "Alt+8", "Alt+9", "Ctrl+Left", "Ctrl+Right", "Alt+P", "Ctrl+PgDn", "Ctrl+PgUp",
  "`", "~",
];

// The demo's keys, watched at port 60h while they are down (make codes).
export const PortKeys = [{ name: "Esc held", code: "Escape", make: 0x01 },
                         { name: "` held", code: "Backquote", make: 0x29 }];

const Modifiers = { "Shift+": "shift", "Ctrl+": "ctrl", "Alt+": "alt" };

// How NAME is typed by touch on a page whose bar holds BAR (its keys'
// names): { modifier, bar } for a bar key, { modifier, typed } for a
// character typed, { modifier, edit } for Enter or Backspace from the
// phone's keyboard; null when touch cannot type it.
export function touchRoute(name, bar) {
  let modifier = null;
  let key = name;
  for (const [prefix, which] of Object.entries(Modifiers))
    if (name.length > prefix.length && name.startsWith(prefix)) {
      modifier = which;
      key = name.slice(prefix.length);
    }
  if (bar.includes(key)) return { modifier, bar: key };
  if (key === "Space") return { modifier, typed: " " };
  if (key === "Enter") return { modifier, edit: "insertLineBreak" };
  if (key === "Backspace") return { modifier, edit: "deleteContentBackward" };
  if (key.length === 1 && key >= " " && key <= "~")
    return { modifier, typed: modifier === null ? key : key.toLowerCase() };
  return null;
}

// What a phone's keyboard does in the field it types into: a key event
// that names no key ("Unidentified", as Android's report theirs), then the
// field's text changed and an input event saying how.
export async function phoneKeyboard(page, { typed, edit }) {
  await page.evaluate(({ typed, edit }) => {
    const field = document.getElementById("typing");
    field.dispatchEvent(new KeyboardEvent("keydown", { key: "Unidentified", keyCode: 229, bubbles: true }));
    if (typed !== undefined) {
      field.value += typed;
      field.dispatchEvent(new InputEvent("input", { inputType: "insertText", data: typed, bubbles: true }));
    } else {
      if (edit === "deleteContentBackward") field.value = field.value.slice(0, -1);
      else field.value += "\n";
      field.dispatchEvent(new InputEvent("input", { inputType: edit, bubbles: true }));
    }
    field.dispatchEvent(new KeyboardEvent("keyup", { key: "Unidentified", keyCode: 229, bubbles: true }));
  }, { typed, edit });
}

export const barButton = (key) => `#key-bar button[data-key=${JSON.stringify(key)}]`;

// Types ROUTE by touch: taps on the bar, the phone's keyboard in the field.
export async function typeByTouch(page, route) {
  if (route.modifier !== null)
    await page.tap(`#key-bar button[data-modifier="${route.modifier}"]`);
  if (route.bar !== undefined) await page.tap(barButton(route.bar));
  else await phoneKeyboard(page, route);
}

// The BIOS codes the machine was given for what BODY typed: they reach it
// at the run's next safe point, so this waits for the first and a little
// after it for any more.
export async function typedDuring(page, body, sleep) {
  const before = await page.evaluate(() => window.tavlinPage.keysTypedCount());
  await body();
  for (let waited = 0; waited < 2000; waited += 20) {
    if (await page.evaluate(() => window.tavlinPage.keysTypedCount()) > before) break;
    await sleep(20);
  }
  await sleep(60);
  return page.evaluate((count) => window.tavlinPage.keysTyped(count), before);
}

// Every key both programs read, typed by touch on PAGE (a touch screen's,
// Tavlin running): answers the keys that reached the machine as that key
// and those that did not.
export async function touchEveryKey(page, sleep) {
  const bar = await page.evaluate(() =>
    [...document.querySelectorAll("#key-bar button[data-key]")].map((b) => b.dataset.key));
  const codes = await page.evaluate(() =>
    Object.fromEntries([...document.querySelectorAll("#key-bar button[data-code]")]
      .map((b) => [b.dataset.code, true])));
  const reached = [], missed = [];
  for (const name of BiosKeys) {
    const route = touchRoute(name, bar);
    if (route === null) { missed.push(`${name} (no way by touch)`); continue; }
    // Esc ends Tavlin: the next key finds it started again.
    await page.evaluate(async () => {
      if (!window.tavlinPage.running())
        await window.tavlinPage.start("tavlin", { machine: ["--state=none", "--input=silence"],
                                                 parameters: "", keepState: false });
    });
    const wanted = await page.evaluate((name) => window.tavlinPage.keyCode(name), name);
    const typed = await typedDuring(page, () => typeByTouch(page, route), sleep);
    if (wanted !== 0 && typed.length === 1 && typed[0] === wanted) reached.push(name);
    else missed.push(`${name} (wanted ${wanted}, typed ${JSON.stringify(typed)})`);
    await sleep(20);
  }
  // The demo's port keys: a bar key held shows its make code (checked end
  // to end by the demo's Esc in the page test).
  for (const key of PortKeys)
    (codes[key.code] ? reached : missed).push(key.name);
  return { reached, missed, total: BiosKeys.length + PortKeys.length };
}
