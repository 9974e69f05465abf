// The screen as text: its rows as the test interface and the clipboard give them, its rows as a
// screen reader reads them, the live region that says what changed, and copying.
import {COLUMNS, ROWS} from './screen.js';

const SETTLE_MS = 150;
// More changed lines than this make a new screen, announced by its title and prompt.
const NEW_SCREEN_LINES = 4;

// Each row's glyphs as Unicode, 80 characters a row.
export function rowsText(cells, glyphs) {
  const rows = [];
  for (let r = 0; r < ROWS; ++r) {
    let line = '';
    for (let c = 0; c < COLUMNS; ++c) line += glyphs[cells[2 * (r * COLUMNS + c)]];
    rows.push(line);
  }
  return rows;
}

// Each row's colours as the fixtures write them: 0-F, g-v blinking, ? on a background.
export function rowsColors(cells) {
  const steady = '0123456789ABCDEF';
  const blinking = 'ghijklmnopqrstuv';
  const rows = [];
  for (let r = 0; r < ROWS; ++r) {
    let line = '';
    for (let c = 0; c < COLUMNS; ++c) {
      const attr = cells[2 * (r * COLUMNS + c) + 1];
      line += attr & 0x70 ? '?' : (attr & 128 ? blinking : steady)[attr & 15];
    }
    rows.push(line);
  }
  return rows;
}

// The screen's 25 lines with their trailing blanks trimmed, as the clipboard gets them.
export function screenLines(cells, glyphs) {
  return rowsText(cells, glyphs).map((line) => line.trimEnd()).join('\n');
}

// Box lines, blocks, shades and the square: drawing, not text.
function isDrawing(code) {
  return (code >= 176 && code <= 223) || code === 254;
}

// Each row as text for a screen reader: its drawing a blank, blank runs one space.
export function spokenRows(cells, glyphs) {
  const rows = [];
  for (let r = 0; r < ROWS; ++r) {
    let line = '';
    for (let c = 0; c < COLUMNS; ++c) {
      const code = cells[2 * (r * COLUMNS + c)];
      line += isDrawing(code) ? ' ' : glyphs[code];
    }
    rows.push(line.replace(/\s+/g, ' ').trim());
  }
  return rows;
}

// A screen's title: the first text framed by drawing on both sides, else its first line.
export function titleOf(cells, glyphs) {
  for (let r = 0; r < ROWS; ++r) {
    const codes = Array.from({length: COLUMNS}, (_, c) => cells[2 * (r * COLUMNS + c)]);
    const text = codes.map((code) => (isDrawing(code) ? '\0' : glyphs[code])).join('');
    const framed = text.match(/\0[^\0]*[A-Za-z][^\0]*\0/);
    if (framed) return framed[0].replace(/\0/g, '').replace(/\s+/g, ' ').trim();
  }
  return spokenRows(cells, glyphs).find((line) => line) || '';
}

// What the live region says of a screen that changed: the lines that changed; for a new screen
// its title, and what its prompt takes (`says`). A new screen that lists choices (`choiceRows`,
// 0-based) says its other lines as well, between the two: after a play the scoreboard. At the end
// of a game, the game's `result` ("49ERS won 43-42") takes the place of the screen's lines.
export function changeSaid(rows, spoken, {title, says, choiceRows, result = ''}) {
  if (result) return [result, says].filter(Boolean).join('. ');
  const lines = rows.filter((line, r) => line && line !== spoken[r]);
  if (lines.length <= NEW_SCREEN_LINES) return lines.join('. ');
  const told = choiceRows.size ? rows.filter((line, r) => line && line !== title && !choiceRows.has(r)) : [];
  return [title, ...told, says].filter(Boolean).join('. ');
}

// The live region `announcer` and the readable copy `screenText` of `screen`; `says()` is what
// the live region says of the prompt in force, `held()` what it says of the setting the prompt
// holds (said when it changes), `choices()` the choices the screen lists. The host calls
// changed() after every present that changed the screen, and gameEnded() with the game's words
// for a game's end, said with the next screen (the final score box).
export function createLiveText({announcer, screenText, screen, says, held, choices}) {
  // The cleaned lines last announced, by row, the setting last said, and the game's result not
  // yet said.
  let spoken = [];
  let heldSaid = '';
  let result = '';
  let textTimer = 0;

  function announce(text) {
    announcer.textContent = '';
    if (text) setTimeout(() => (announcer.textContent = text), 0);
  }

  // What changed since the last announcement; the screen's text for reading.
  function settle() {
    const rows = spokenRows(screen.cells, screen.glyphs());
    screenText.textContent = rows.join('\n').trim();
    const said = changeSaid(rows, spoken, {
      title: titleOf(screen.cells, screen.glyphs()),
      says: says(),
      choiceRows: new Set(choices().map((choice) => choice.row - 1)),
      result,
    });
    result = '';
    spoken = rows;
    const setting = held();
    const news = setting !== heldSaid ? setting : '';
    heldSaid = setting;
    return [said, news].filter(Boolean).join('. ');
  }

  // Once the screen has settled, what changed goes to the live region.
  function changed() {
    clearTimeout(textTimer);
    textTimer = setTimeout(() => announce(settle()), SETTLE_MS);
  }

  function readScreen() {
    announce(spokenRows(screen.cells, screen.glyphs()).filter((line) => line).join('\n'));
  }

  // The end of the run: what the screen had still to say (a run-time error's line), then `text`.
  function ended(text) {
    clearTimeout(textTimer);
    announce([settle(), text].filter(Boolean).join('. '));
  }

  function gameEnded(text) {
    result = text;
  }

  return {announce, changed, readScreen, ended, gameEnded};
}

function hasSelection() {
  const selection = document.getSelection();
  return selection !== null && !selection.isCollapsed && selection.toString() !== '';
}

// Copying with nothing selected copies the screen's lines.
export function attachCopy(screen) {
  document.addEventListener('copy', (event) => {
    if (hasSelection()) return;
    event.clipboardData.setData('text/plain', screenLines(screen.cells, screen.glyphs()));
    event.preventDefault();
  });
}
