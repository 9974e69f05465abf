// The box lines, blocks and shades of code page 437 as rectangles of whole device pixels, so
// that a line meets the next cell's line without a gap at any cell size. Used by screen.js; also
// loaded by tests/web/shapes_test.mjs.

// Box drawing codes 179-218: the arms up, down, left and right, 0 none, 1 single, 2 double.
const BOX_ARMS = [
  '1100', '1110', '1120', '2210', '0210', '0120', '2220', '2200', '0220', '2020', // 179-188
  '2010', '1020', '0110', '1001', '1011', '0111', '1101', '0011', '1111', '1102', // 189-198
  '2201', '2002', '0202', '2022', '0222', '2202', '0022', '2222', '1022', '2011', // 199-208
  '0122', '0211', '2001', '1002', '0102', '0201', '2211', '1122', '1010', '0101', // 209-218
];

// The arms of a box drawing code, or null for any other code.
export function boxArms(code) {
  if (code < 179 || code > 218) return null;
  const [up, down, left, right] = BOX_ARMS[code - 179].split('').map(Number);
  return {up, down, left, right};
}

// The shape of `code` in the cell [x0, x1) x [y0, y1): rectangles [x0, y0, x1, y1] painted in
// order, each in the foreground ('fg') or the background ('bg') at an opacity. The cell's
// background is already painted. Null when the code is a glyph of the font.
export function shapeOf(code, x0, y0, x1, y1) {
  const w = x1 - x0;
  const h = y1 - y0;
  const paint = [];
  const fill = (color, xa, ya, xb, yb, alpha = 1) => paint.push({color, alpha, rect: [xa, ya, xb, yb]});
  if (code >= 176 && code <= 178) {
    fill('fg', x0, y0, x1, y1, (code - 175) / 4);
    return paint;
  }
  if (code >= 219 && code <= 223) {
    const halfW = x0 + Math.floor(w / 2);
    const halfH = y0 + Math.floor(h / 2);
    const areas = {
      219: [x0, y0, x1, y1], 220: [x0, halfH, x1, y1], 221: [x0, y0, halfW, y1],
      222: [halfW, y0, x1, y1], 223: [x0, y0, x1, halfH],
    };
    fill('fg', ...areas[code]);
    return paint;
  }
  const arms = boxArms(code);
  if (!arms) return null;
  const {up, down, left, right} = arms;
  const t = Math.max(1, Math.round(Math.min(w / 8, h / 16)));
  const d = t;
  const cx = x0 + Math.floor((w - t) / 2);
  const cy = y0 + Math.floor((h - t) / 2);
  const vertical = Math.max(up, down);
  const horizontal = Math.max(left, right);
  // A double line is a band three lines wide with its middle line taken out again; where two
  // double lines meet, the vertical band covers the crossing and the middle lines cut it into
  // corners.
  if (horizontal === 2) {
    if (left) fill('fg', x0, cy - d, cx + t, cy + d + t);
    if (right) fill('fg', cx, cy - d, x1, cy + d + t);
  }
  if (vertical === 2) {
    const over = horizontal === 2 ? d : 0;
    if (up) fill('fg', cx - d, y0, cx + d + t, cy + t + over);
    if (down) fill('fg', cx - d, cy - over, cx + d + t, y1);
  }
  if (horizontal === 2) {
    if (left) fill('bg', x0, cy, cx + t, cy + t);
    if (right) fill('bg', cx, cy, x1, cy + t);
  }
  if (vertical === 2) {
    if (up) fill('bg', cx, y0, cx + t, cy + t);
    if (down) fill('bg', cx, cy, cx + t, y1);
  }
  // A single line stops at the near line of a double T; at a double corner it runs to the
  // cell's middle, where the double band already reaches its far line.
  if (horizontal === 1) {
    const stops = vertical === 2 && up && down;
    const a = left ? x0 : stops ? cx + d : cx;
    const b = right ? x1 : stops ? cx - d + t : cx + t;
    fill('fg', a, cy, b, cy + t);
  }
  if (vertical === 1) {
    const stops = horizontal === 2 && left && right;
    const a = up ? y0 : stops ? cy + d : cy;
    const b = down ? y1 : stops ? cy - d + t : cy + t;
    fill('fg', cx, a, cx + t, b);
  }
  return paint;
}
