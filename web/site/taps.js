// Taps on the screen: the choices it draws are tap targets, and at a prompt that takes any key
// a tap elsewhere is Enter.
import {COLUMNS, ROWS} from './screen.js';

const PRESS_MS = 150;

// A choice the screen draws as "[X]  TEXT", or as one of the play menu's lines at the top left.
const CHOICE = /\[([A-Z0-9]{1,2})\]  \S+(?: \S+)*/g;
const MENU_LINES = [['1 - Utilities', '1'], ['2 - Q.B. Stats', '2'], ['Esc - Exit game', 'Escape']];

// The tap targets of the screen's `rows`: {row, first, last} 0-based cells and the keys a tap
// types; at the team number a choice's label is typed and entered, after `typed` Backspaces.
export function tapTargets(rows, prompt, typed) {
  const targets = [];
  rows.forEach((line, row) => {
    for (const match of line.matchAll(CHOICE)) {
      const label = [...match[1]];
      const keys = prompt === 'team-number' ? [...Array(typed).fill('Backspace'), ...label, 'Enter'] : label;
      targets.push({row, first: match.index, last: match.index + match[0].length - 1, keys});
    }
    for (const [text, key] of MENU_LINES) {
      if (line.startsWith(text)) targets.push({row, first: 0, last: text.length - 1, keys: [key]});
    }
  });
  return targets;
}

// The target of `targets` under cell (row, column): on its row, with a cell to spare at each
// end, else on the row above or below.
export function targetAt(targets, row, column) {
  for (const r of [row, row - 1, row + 1]) {
    const hit = targets.find((t) => t.row === r && column >= t.first - 1 && column <= t.last + 1);
    if (hit) return hit;
  }
  return null;
}

// Taps on `canvas`, typed through `send`; `rows()` is the screen's text and `typed()` what the
// team number's line holds. `pressMark` shows briefly which cells a tap took.
export function attachTaps({canvas, pressMark, run, rows, typed, send}) {
  let pressTimer = 0;

  function showPress(row, first, last, height = 1) {
    const box = canvas.getBoundingClientRect();
    const cellWidth = box.width / COLUMNS;
    const cellHeight = box.height / ROWS;
    Object.assign(pressMark.style, {
      left: first * cellWidth + 'px', top: row * cellHeight + 'px',
      width: (last - first + 1) * cellWidth + 'px', height: height * cellHeight + 'px',
    });
    pressMark.hidden = false;
    clearTimeout(pressTimer);
    pressTimer = setTimeout(() => (pressMark.hidden = true), PRESS_MS);
  }

  canvas.addEventListener('click', (event) => {
    if (run.ended) return;
    const box = canvas.getBoundingClientRect();
    const column = Math.floor(((event.clientX - box.left) / box.width) * COLUMNS);
    const row = Math.floor(((event.clientY - box.top) / box.height) * ROWS);
    if (row < 0 || row >= ROWS || column < 0 || column >= COLUMNS) return;
    const target = targetAt(tapTargets(rows(), run.prompt, typed()), row, column);
    if (target) {
      showPress(target.row, target.first, target.last);
      for (const key of target.keys) send(key, 0);
    } else if (run.prompt === 'any-key') {
      showPress(0, 0, COLUMNS - 1, ROWS);
      send('Enter', 0);
    }
  });
}
