// The page's screen as text (web/site/text.js): the rows the test interface and the clipboard
// give, the rows a screen reader reads, the title the live region says of a new screen, and what
// it says of each change.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { changeSaid, rowsColors, rowsText, screenLines, spokenRows, titleOf } from '../../web/site/text.js';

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

test('the live region says the lines that changed, a new screen by its title and prompt, and a game\'s result in place of its lines', () => {
  // Spoken rows as spokenRows gives them: the play menu after a play, its result on row 10.
  const menu = Array(25).fill('');
  Object.assign(menu, { 3: 'QUORVANDELISTRAX - PLAY MENU', 5: 'A - DRAW PLAY', 6: 'B - TRAP', 18: 'DOWN: 2 YARDS TO GO: 3',
    19: 'BALL ON THEIR OWN 39 TIME: 1:29', 20: '49ERS SCORE: 36 COMPUTER SCORE: 42' });
  const withResult = Object.assign([...menu], { 10: 'SWEEP GOOD FOR A 21 YARD GAIN' });
  const errorLine = Object.assign([...menu], { 24: 'Run-time error #21 at address 0B3C:0044' });
  const final = Array(25).fill('');
  Object.assign(final, { 3: 'MAY I CALL YOU JOE ?', 15: '* Final Score * Number of plays', 17: '49ERS: 43', 23: 'Would you like to play again (Y/N/D)?' });
  const says = 'Choose a play, A to L';
  const cases = [
    { name: 'a play\'s result', rows: withResult, spoken: menu, options: { title: 'QUORVANDELISTRAX - PLAY MENU', says, choiceRows: new Set([5, 6]) },
      said: 'SWEEP GOOD FOR A 21 YARD GAIN' },
    { name: 'a run-time error\'s line', rows: errorLine, spoken: menu, options: { title: '', says: '', choiceRows: new Set() },
      said: 'Run-time error #21 at address 0B3C:0044' },
    { name: 'nothing changed', rows: menu, spoken: menu, options: { title: 'QUORVANDELISTRAX - PLAY MENU', says, choiceRows: new Set([5, 6]) },
      said: '' },
    { name: 'a new screen that lists choices: its other lines, the scoreboard, between title and prompt', rows: menu, spoken: [],
      options: { title: 'QUORVANDELISTRAX - PLAY MENU', says, choiceRows: new Set([5, 6]) },
      said: 'QUORVANDELISTRAX - PLAY MENU. DOWN: 2 YARDS TO GO: 3. BALL ON THEIR OWN 39 TIME: 1:29. 49ERS SCORE: 36 COMPUTER SCORE: 42. ' + says },
    { name: 'a new screen that lists none: its title and prompt', rows: menu, spoken: [],
      options: { title: 'QUORVANDELISTRAX - PLAY MENU', says, choiceRows: new Set() },
      said: 'QUORVANDELISTRAX - PLAY MENU. ' + says },
  ];
  for (const result of ['FALCONS won 43-42', 'BEARS lost 30-36', 'JETS tied 21-21']) {
    cases.push({ name: result, rows: final, spoken: withResult,
      options: { title: '* Final Score *', says: 'Play again? Y, N or D', choiceRows: new Set([23]), result },
      said: `${result}. Play again? Y, N or D` });
  }
  for (const { name, rows, spoken, options, said } of cases) {
    assert.equal(changeSaid(rows, spoken, options), said, name);
  }
});
