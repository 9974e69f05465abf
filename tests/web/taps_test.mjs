// The hit rule of the page's taps (web/site/taps.js): the nearest choice within a thumb's reach,
// nothing on a tie or far from every choice; and what a tap types at a field.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { choiceAt, markedChoice, tapKeys, TOUCH_RADIUS } from '../../web/site/taps.js';

// Three teams' lines, one above the other, and a second column beside the first; the play-again
// letters, a cell apart.
const kTeams = [
  { keys: ['7'], text: 'DENVER BRONCOS', row: 13, first: 14, last: 32 },
  { keys: ['8'], text: 'DETRIOT LIONS', row: 14, first: 14, last: 31 },
  { keys: ['9'], text: 'GREEN BAY PACKERS', row: 15, first: 14, last: 35 },
  { keys: ['2', '2'], text: 'PITTSBURGH STEELERS', row: 14, first: 46, last: 71 },
];
const kAnswers = ['Y', 'N', 'D'].map((key, i) => ({ keys: [key], text: key, row: 24, first: 55 + 2 * i, last: 55 + 2 * i }));

// Cell sizes of the screen at 844 x 390, 667 x 375 and upright at 390 x 844, in CSS px.
const kCells = [
  { name: 'landscape', width: 7.8, height: 15.6 },
  { name: 'small landscape', width: 7.5, height: 15 },
  { name: 'portrait', width: 4.875, height: 9.75 },
];

// The point `rows` rows below and `columns` columns right of the middle of `choice`'s first cell.
function near(choice, cell, rows, columns = 0) {
  return [(choice.first - 0.5 + columns) * cell.width, (choice.row - 0.5 + rows) * cell.height];
}

test('a tap up to 0.45 row off a choice takes it; midway between two takes nothing', () => {
  for (const cell of kCells) {
    const take = (x, y) => choiceAt(kTeams, x, y, cell.width, cell.height)?.text ?? null;
    const lions = kTeams[1];
    for (const rows of [-0.45, -0.3, 0, 0.3, 0.45]) {
      for (const columns of [-1, 0, 8, lions.last - lions.first]) {
        assert.equal(take(...near(lions, cell, rows, columns)), 'DETRIOT LIONS', `${cell.name} ${rows} rows ${columns} columns`);
      }
    }
    assert.equal(take(...near(lions, cell, 0.5)), null, `${cell.name} midway below`);
    assert.equal(take(...near(lions, cell, -0.5)), null, `${cell.name} midway above`);
    // Midway between two choices of a row, and a little nearer each.
    const pair = [{ keys: ['A'], text: 'LEFT', row: 5, first: 10, last: 12 }, { keys: ['B'], text: 'RIGHT', row: 5, first: 16, last: 18 }];
    const y = 4.5 * cell.height;
    const between = (x) => choiceAt(pair, x * cell.width, y, cell.width, cell.height)?.text ?? null;
    assert.deepEqual([between(13.5), between(13), between(14)], [null, 'LEFT', 'RIGHT'], `${cell.name} between two`);
    assert.equal(take(...near(kTeams[3], cell, 0, -2)), 'PITTSBURGH STEELERS', cell.name);
  }
});

test('a tap beyond the touch radius of every choice takes nothing; single letters a cell apart each take their own', () => {
  const cell = kCells[0];
  const [x, y] = near(kTeams[0], cell, 0);
  assert.equal(choiceAt(kTeams, x, y - TOUCH_RADIUS - 0.1, cell.width, cell.height), null);
  assert.equal(choiceAt(kTeams, x, y - TOUCH_RADIUS + 0.1, cell.width, cell.height)?.text, 'DENVER BRONCOS');
  assert.equal(choiceAt([], x, y, cell.width, cell.height), null);
  for (const answer of kAnswers) {
    assert.equal(choiceAt(kAnswers, ...near(answer, cell, 0.4), cell.width, cell.height), answer);
  }
  assert.equal(choiceAt(kAnswers, ...near(kAnswers[0], cell, 0, 1), cell.width, cell.height), null);
});

test('at a field a tap marks its choice by typing it, and enters it when it is marked', () => {
  const cases = [
    { field: '', choice: kTeams[0], keys: ['7'] },
    { field: '12', choice: kTeams[0], keys: ['Backspace', 'Backspace', '7'] },
    { field: '7', choice: kTeams[0], keys: ['Enter'] },
    { field: '7', choice: kTeams[3], keys: ['Backspace', '2', '2'] },
    { field: '\u00e9', choice: kTeams[1], keys: ['Backspace', '8'] },
  ];
  for (const { field, choice, keys } of cases) {
    assert.deepEqual(tapKeys(choice, 'field', field), keys, `${field} then ${choice.text}`);
  }
  assert.deepEqual(tapKeys(kTeams[3], 'one-key', '7'), ['2', '2']);
  assert.equal(markedChoice(kTeams, 'field', '22'), kTeams[3]);
  assert.equal(markedChoice(kTeams, 'field', '2'), null);
  assert.equal(markedChoice(kTeams, 'one-key', '7'), null);
});
