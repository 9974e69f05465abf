// The page's screen as text (web/site/text.js): the rows the test interface and the clipboard
// give, the rows a screen reader reads, and the title the live region says of a new screen.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { rowsColors, rowsText, screenLines, spokenRows, titleOf } from '../../web/site/text.js';

// Code page 437 as far as the tests draw it: ASCII, the double frame and a shade.
const kGlyphs = Array.from({ length: 256 }, (_, i) => String.fromCharCode(i));
Object.assign(kGlyphs, { 176: '░', 186: '║', 187: '╗', 188: '╝', 200: '╚', 201: '╔', 205: '═' });

// A blank screen with `lines` written at {row, column, text, attr} (0-based).
function screenOf(lines) {
  const cells = new Uint8Array(25 * 80 * 2).map((_, i) => (i % 2 ? 7 : 32));
  for (const { row, column, text, attr = 7 } of lines) {
    [...text].forEach((ch, k) => {
      const code = kGlyphs.indexOf(ch);
      cells[2 * (row * 80 + column + k)] = code;
      cells[2 * (row * 80 + column + k) + 1] = attr;
    });
  }
  return cells;
}

test('rows and colours are 25 lines of 80, blinking and backgrounds marked', () => {
  const cells = screenOf([
    { row: 0, column: 0, text: 'FIRST', attr: 14 },
    { row: 0, column: 10, text: 'BLINK', attr: 128 | 12 },
    { row: 24, column: 75, text: 'BACK', attr: 0x17 },
  ]);
  const text = rowsText(cells, kGlyphs);
  const colors = rowsColors(cells);
  assert.equal(text.length, 25);
  assert.ok(text.every((row) => row.length === 80) && colors.every((row) => row.length === 80));
  assert.equal(text[0].trimEnd(), 'FIRST     BLINK');
  assert.equal(colors[0].slice(0, 15), 'EEEEE77777sssss');
  assert.equal(colors[24].slice(74), '7????7');
  assert.equal(screenLines(cells, kGlyphs).split('\n')[24], ' '.repeat(75) + 'BACK');
});

test('a screen reader gets text without drawing, blank runs as one space', () => {
  const cells = screenOf([
    { row: 2, column: 5, text: '╔═══ DOWN:  2 ════╗' },
    { row: 3, column: 5, text: '║ BALL ON  ░ 35 ║' },
  ]);
  const rows = spokenRows(cells, kGlyphs);
  assert.deepEqual(rows.slice(2, 4), ['DOWN: 2', 'BALL ON 35']);
  assert.equal(rows[0], '');
});

test('a screen is titled by its first framed text, else by its first line', () => {
  const cases = [
    { name: 'framed', lines: [{ row: 1, column: 0, text: 'plain' }, { row: 4, column: 9, text: '║ * Final  Score * ║' }],
      title: '* Final Score *' },
    { name: 'a frame with no letters is no title', lines: [{ row: 1, column: 0, text: '═ 42 ═' }, { row: 3, column: 2, text: 'NEXT LINE' }],
      title: '42' },
    { name: 'unframed', lines: [{ row: 6, column: 3, text: 'Enter  team number' }], title: 'Enter team number' },
    { name: 'blank', lines: [], title: '' },
  ];
  for (const { name, lines, title } of cases) {
    assert.equal(titleOf(screenOf(lines), kGlyphs), title, name);
  }
});
