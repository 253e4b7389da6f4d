// What a DOS command tail can hold, for the parameters field and the
// address: printable ASCII, at most 126 characters, none that COMMAND.COM
// would take for itself (redirection, pipes, variables). Answers the reason
// a text is refused, or "" when it is a tail.
"use strict";

const DosTailLimit = 126;
const DosTailForbidden = { "<": "redirection", ">": "redirection", "|": "a pipe",
                           "%": "a variable" };

function dosTailProblem(text) {
  // By whole characters: an emoji is one character, not half a UTF-16 pair.
  const characters = Array.from(text);
  if (characters.length > DosTailLimit)
    return `it is ${characters.length} characters long; a DOS command tail holds at most ${DosTailLimit}`;
  for (let i = 0; i < characters.length; ++i) {
    const c = characters[i];
    const code = c.codePointAt(0);
    if (code === 10 || code === 13)
      return `character ${i + 1} is a line break, which would end the command line`;
    if (code < 32 || code > 126)
      return `character ${i + 1} (U+${code.toString(16).toUpperCase().padStart(4, "0")}) ` +
             "is not printable ASCII, the only characters a DOS command tail can hold";
    if (DosTailForbidden[c] !== undefined)
      return `character ${i + 1} ("${c}") would be ${DosTailForbidden[c]} to DOS`;
  }
  return "";
}
