// The box lines and blocks of web/site/shapes.js drawn into pixel grids: every line meets the
// next cell's at every cell size, and the double-line joints come out as corners.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { boxArms, shapeOf } from '../../web/site/shapes.js';

const kBoxCodes = Array.from({ length: 40 }, (_, i) => 179 + i);

// Cells side by side (`widths`) or one above the other (`heights`), drawn into one grid of
// 0 (background) and 1 (foreground).
function draw(codes, widths, heights) {
  const width = widths.reduce((a, b) => a + b, 0);
  const height = heights.reduce((a, b) => a + b, 0);
  const grid = Array.from({ length: height }, () => new Array(width).fill(0));
  let y0 = 0;
  codes.forEach((row, r) => {
    let x0 = 0;
    row.forEach((code, c) => {
      const x1 = x0 + widths[c];
      const y1 = y0 + heights[r];
      for (const { color, rect } of shapeOf(code, x0, y0, x1, y1) ?? []) {
        const [xa, ya, xb, yb] = rect;
        assert.ok(xa >= x0 && xb <= x1 && ya >= y0 && yb <= y1, `code ${code} paints outside its cell`);
        for (let y = ya; y < yb; ++y) for (let x = xa; x < xb; ++x) grid[y][x] = color === 'fg' ? 1 : 0;
      }
      x0 = x1;
    });
    y0 += heights[r];
  });
  return grid;
}

const column = (grid, x) => grid.map((row) => row[x]).join('');
const runs = (line) => (line.match(/1+/g) ?? []).length;

// Cell sizes the page lays out: VGA's 8 x 16, fractional layouts whose neighbours differ by a
// pixel, and large ones with thicker lines.
const kSizes = [
  [8, 16, 8],
  [10, 21, 11],
  [7, 15, 8],
  [13, 26, 12],
  [24, 48, 25],
];

test('a line leaving one cell enters the next at the same pixels', () => {
  for (const [w, h, w2] of kSizes) {
    for (const a of kBoxCodes) {
      for (const b of kBoxCodes) {
        const armsA = boxArms(a);
        const armsB = boxArms(b);
        if (armsA.right && armsA.right === armsB.left) {
          const grid = draw([[a, b]], [w, w2], [h]);
          const out = column(grid, w - 1);
          assert.equal(out, column(grid, w), `${a} then ${b} at ${w}x${h}`);
          assert.equal(runs(out), armsA.right, `${a} leaves with ${armsA.right} lines`);
        }
        if (armsA.down && armsA.down === armsB.up) {
          const grid = draw([[a], [b]], [w], [h, h]);
          const out = grid[h - 1].join('');
          assert.equal(out, grid[h].join(''), `${a} above ${b} at ${w}x${h}`);
          assert.equal(runs(out), armsA.down, `${a} leaves downwards with ${armsA.down} lines`);
        }
      }
    }
  }
});

test('a side without an arm stays empty', () => {
  for (const [w, h] of kSizes) {
    for (const code of kBoxCodes) {
      const { up, down, left, right } = boxArms(code);
      const grid = draw([[code]], [w], [h]);
      const edges = { up: grid[0].join(''), down: grid[h - 1].join(''),
                      left: column(grid, 0), right: column(grid, w - 1) };
      for (const [side, arm] of Object.entries({ up, down, left, right })) {
        if (!arm) assert.equal(runs(edges[side]), 0, `${code} has no ${side} arm at ${w}x${h}`);
      }
    }
  }
});

function picture(codes) {
  const grid = draw(codes, [4, 4, 4], [8, 8, 8]);
  return grid.map((row) => row.map((v) => (v ? '#' : '.')).join(''));
}

// Nine joints in cells of 4 x 8: each line of a double pair turns its own corner; a single line
// meeting a double one ends on its far line at a corner and on its near line at a T.
test('double lines meet in corners and cross as four corners', () => {
  // ╔╦╗ ╠╬╣ ╚╩╝
  assert.deepEqual(picture([[201, 203, 187], [204, 206, 185], [200, 202, 188]]), [
    '............',
    '............',
    '###########.',
    '#.........#.',
    '#.###.###.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.###.###.#.',
    '#.........#.',
    '#.###.###.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.###.###.#.',
    '#.........#.',
    '###########.',
    '............',
    '............',
    '............',
  ]);
});

test('single lines meet double ones at their far line in a corner and their near line in a T', () => {
  // ╓╥╖ ╟╫╢ ╙╨╜
  assert.deepEqual(picture([[214, 210, 183], [199, 215, 182], [211, 208, 189]]), [
    '............',
    '............',
    '............',
    '###########.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#######.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '#.#.#.#.#.#.',
    '###########.',
    '............',
    '............',
    '............',
    '............',
  ]);
  // ╒╤╕ ╞╪╡ ╘╧╛
  assert.deepEqual(picture([[213, 209, 184], [198, 216, 181], [212, 207, 190]]), [
    '............',
    '............',
    '.#########..',
    '.#.......#..',
    '.#########..',
    '.#...#...#..',
    '.#...#...#..',
    '.#...#...#..',
    '.#...#...#..',
    '.#...#...#..',
    '.#########..',
    '.#...#...#..',
    '.#########..',
    '.#...#...#..',
    '.#...#...#..',
    '.#...#...#..',
    '.#...#...#..',
    '.#...#...#..',
    '.#########..',
    '.#.......#..',
    '.#########..',
    '............',
    '............',
    '............',
  ]);
});

test('blocks fill their part of the cell and shades cover all of it', () => {
  const parts = { 219: '#### ####', 220: '.... ####', 223: '#### ....', 221: '##.. ##..', 222: '..## ..##' };
  for (const [code, expected] of Object.entries(parts)) {
    const grid = draw([[Number(code)]], [4], [2]);
    assert.equal(grid.map((row) => row.map((v) => (v ? '#' : '.')).join('')).join(' '), expected, code);
  }
  for (const code of [176, 177, 178]) {
    const [{ rect, alpha }] = shapeOf(code, 3, 5, 11, 21);
    assert.deepEqual(rect, [3, 5, 11, 21]);
    assert.equal(alpha, (code - 175) / 4);
  }
  assert.equal(shapeOf(65, 0, 0, 8, 16), null);
});
