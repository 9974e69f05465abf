// Taps on the screen: the choices the game lists are tap targets, and at a prompt that takes any
// key a tap elsewhere is Enter.
import {COLUMNS, ROWS} from './screen.js';

const PRESS_MS = 150;

// The tap targets of the screen's `choices` (as the game lists them): {row, first, last} 0-based
// cells and the keys a tap types. At a prompt that is a field a choice replaces what the field
// holds and is entered.
export function tapTargets(choices, kind, field) {
  return choices.map(({keys, row, first, last}) => ({
    row: row - 1, first: first - 1, last: last - 1,
    keys: kind === 'field' ? [...Array([...field].length).fill('Backspace'), ...keys, 'Enter'] : keys,
  }));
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

// Taps on `canvas` at the choices of `run`, typed through `send`. `pressMark` shows briefly which
// cells a tap took.
export function attachTaps({canvas, pressMark, run, send}) {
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
    const kind = run.prompts[run.prompt]?.kind;
    const target = targetAt(tapTargets(run.choices, kind, run.field), row, column);
    if (target) {
      showPress(target.row, target.first, target.last);
      for (const key of target.keys) send(key, 0);
    } else if (run.prompt === 'any-key') {
      showPress(0, 0, COLUMNS - 1, ROWS);
      send('Enter', 0);
    }
  });
}
