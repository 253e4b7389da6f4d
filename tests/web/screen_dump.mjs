// Screen dumps (the TVSD format of dos/tools/screen_dump_format.h) and how a
// text screen drawn from their cells compares with a picture of it.
const Header = 16;
const TextBuffer = 32768;

export function readDump(bytes) {
  if (bytes.length < Header + TextBuffer + 768 || String.fromCharCode(...bytes.slice(0, 4)) !== "TVSD")
    throw new Error(`not a screen dump (${bytes.length} bytes)`);
  return {
    rows: bytes[4],
    mode: bytes[7],
    cells: bytes.slice(Header, Header + TextBuffer),
    dac: bytes.slice(Header + TextBuffer, Header + TextBuffer + 768),
  };
}

export function rowText(dump, row) { // 0-based, as CP437 bytes mapped to codes
  let text = "";
  for (let column = 0; column < 80; ++column)
    text += String.fromCharCode(dump.cells[(row * 80 + column) * 2]);
  return text;
}

export function rowAttributes(dump, row) {
  const attributes = [];
  for (let column = 0; column < 80; ++column)
    attributes.push(dump.cells[(row * 80 + column) * 2 + 1]);
  return attributes;
}

// The attribute controller's power-on palette: colour n to DAC entry.
const AttributePalette = [0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63];

function colour(dump, index) {
  const entry = AttributePalette[index] * 3;
  return [0, 1, 2].map((i) => (dump.dac[entry + i] << 2) | (dump.dac[entry + i] >> 4));
}

function near(pixels, offset, rgb) {
  return Math.abs(pixels[offset] - rgb[0]) <= 12 && Math.abs(pixels[offset + 1] - rgb[1]) <= 12 &&
         Math.abs(pixels[offset + 2] - rgb[2]) <= 12;
}

const Blank = new Set([0x00, 0x20, 0xff]);
const Solid = new Set([0xdb]);

// Compares a picture of a text screen (RGBA, width x height) with a dump's
// cells, cell by cell and without a font: every pixel of a cell must be its
// foreground or its background colour, a blank has no foreground pixel, a
// solid block no background pixel and any other character both. Attribute
// bit 7 may mean a bright background or blinking: either reading passes.
// Answers the cells that do not fit, as "row:column".
export function textPictureMismatches(dump, pixels, width, height) {
  const cellWidth = width / 80;
  const cellHeight = height / dump.rows;
  if (!Number.isInteger(cellWidth) || !Number.isInteger(cellHeight))
    return [`picture ${width}x${height} does not hold 80x${dump.rows} cells`];
  const mismatches = [];
  for (let row = 0; row < dump.rows; ++row) {
    for (let column = 0; column < 80; ++column) {
      const character = dump.cells[(row * 80 + column) * 2];
      const attribute = dump.cells[(row * 80 + column) * 2 + 1];
      const readings = [[attribute & 15, attribute >> 4], [attribute & 15, (attribute >> 4) & 7]];
      if (attribute & 0x80)
        readings.push([(attribute >> 4) & 7, (attribute >> 4) & 7]); // blinked off
      const fits = readings.some(([fgIndex, bgIndex]) => {
        const fg = colour(dump, fgIndex);
        const bg = colour(dump, bgIndex);
        const same = fg.every((v, i) => Math.abs(v - bg[i]) <= 12);
        let fgCount = 0, bgCount = 0, other = 0;
        for (let y = row * cellHeight; y < (row + 1) * cellHeight; ++y) {
          for (let x = column * cellWidth; x < (column + 1) * cellWidth; ++x) {
            const offset = (y * width + x) * 4;
            const isFg = near(pixels, offset, fg), isBg = near(pixels, offset, bg);
            if (isFg) ++fgCount;
            if (isBg) ++bgCount;
            if (!isFg && !isBg) ++other;
          }
        }
        if (other > 0)
          return false;
        if (same)
          return true;
        if (Blank.has(character))
          return fgCount === 0;
        if (Solid.has(character))
          return bgCount === 0;
        return fgCount > 0 && bgCount > 0;
      });
      if (!fits) {
        let seen = "";
        if (mismatches.length === 0) { // what the first cell that does not fit holds
          const found = new Set();
          for (let y = row * cellHeight; y < (row + 1) * cellHeight; ++y)
            for (let x = column * cellWidth; x < (column + 1) * cellWidth; ++x) {
              const o = (y * width + x) * 4;
              found.add(`${pixels[o]},${pixels[o + 1]},${pixels[o + 2]}`);
            }
          seen = ` (character ${character.toString(16)}h, attribute ${attribute.toString(16)}h: ` +
                 `wanted ${colour(dump, attribute & 15)} on ${colour(dump, attribute >> 4)}, ` +
                 `holds ${[...found].join(" ")})`;
        }
        mismatches.push(`${row + 1}:${column + 1}${seen}`);
      }
    }
  }
  return mismatches;
}
