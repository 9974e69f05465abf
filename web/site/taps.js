// Taps on the screen: a tap takes the choice the game lists nearest to it, within a thumb's
// reach; at a prompt that takes any key a tap elsewhere is Enter. At a field (the team number)
// a tap marks its choice by typing it into the field, and a second tap on the marked choice
// enters it.
import {COLUMNS, ROWS} from './screen.js';

const PRESS_MS = 150;
// How far from a choice a tap still takes it, in CSS px.
export const TOUCH_RADIUS = 22;
// Two choices nearer to a tap than this to each other's distance are a tie.
const TIE_PX = 0.5;

// How far the point (x, y) is from `choice` on a screen of cells `width` x `height`: across, from
// its cells; down, from its row's middle line.
function distance(choice, x, y, width, height) {
  const left = (choice.first - 1) * width;
  const right = choice.last * width;
  const dx = x < left ? left - x : x > right ? x - right : 0;
  const dy = y - (choice.row - 0.5) * height;
  return Math.hypot(dx, dy);
}

// The choice a tap at (x, y) CSS px from the screen's top left takes, on cells of `width` x
// `height`: the nearest within `radius`; null when none is, or when two are as near.
export function choiceAt(choices, x, y, width, height, radius = TOUCH_RADIUS) {
  const near = choices.map((choice) => ({choice, d: distance(choice, x, y, width, height)}))
                   .filter(({d}) => d <= radius)
                   .sort((a, b) => a.d - b.d);
  if (!near.length || (near.length > 1 && near[1].d - near[0].d < TIE_PX)) return null;
  return near[0].choice;
}

// The keys a tap on `choice` types at a prompt of `kind`. At a field: the choice replaces what
// the field holds, and when it already holds it, Enter.
export function tapKeys(choice, kind, field) {
  if (kind !== 'field') return choice.keys;
  if (field === choice.keys.join('')) return ['Enter'];
  return [...Array([...field].length).fill('Backspace'), ...choice.keys];
}

// The choice a field's text marks: the one it holds.
export function markedChoice(choices, kind, field) {
  if (kind !== 'field' || !field) return null;
  return choices.find((choice) => choice.keys.join('') === field) ?? null;
}

// Taps on `canvas` at the choices of `run`, handed as one press to `press(keys)`. `pressMark`
// shows briefly which cells a tap took, `fieldMark` the choice a field holds.
export function attachTaps({canvas, pressMark, fieldMark, run, press}) {
  let pressTimer = 0;

  function place(mark, row, first, last, height = 1) {
    const box = canvas.getBoundingClientRect();
    const cellWidth = box.width / COLUMNS;
    const cellHeight = box.height / ROWS;
    Object.assign(mark.style, {
      left: first * cellWidth + 'px', top: row * cellHeight + 'px',
      width: (last - first + 1) * cellWidth + 'px', height: height * cellHeight + 'px',
    });
    mark.hidden = false;
  }

  function showPress(row, first, last, height) {
    place(pressMark, row, first, last, height);
    clearTimeout(pressTimer);
    pressTimer = setTimeout(() => (pressMark.hidden = true), PRESS_MS);
  }

  canvas.addEventListener('click', (event) => {
    if (run.ended) return;
    const box = canvas.getBoundingClientRect();
    const x = event.clientX - box.left;
    const y = event.clientY - box.top;
    if (x < 0 || y < 0 || x >= box.width || y >= box.height) return;
    const kind = run.prompts[run.prompt]?.kind;
    const choice = choiceAt(run.choices, x, y, box.width / COLUMNS, box.height / ROWS);
    if (choice) {
      showPress(choice.row - 1, choice.first - 1, choice.last - 1);
      press(tapKeys(choice, kind, run.field));
    } else if (kind === 'any-key') {
      showPress(0, 0, COLUMNS - 1, ROWS);
      press(['Enter']);
    }
  });

  return {
    // After every present: marks the choice the field holds, if any.
    update() {
      const marked = run.ended ? null : markedChoice(run.choices, run.prompts[run.prompt]?.kind, run.field);
      if (marked) place(fieldMark, marked.row - 1, marked.first - 1, marked.last - 1);
      else fieldMark.hidden = true;
    },
  };
}
