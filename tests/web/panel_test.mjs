// The reading panel's buttons (web/site/panel.js): a button for each choice with the game's words
// and for each other key its prompt takes; a field's choices marked, then entered.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { panelButtons } from '../../web/site/panel.js';

const kPrompts = {
  'any-key': { kind: 'any-key', keys: ['Enter'] },
  'team-number': { kind: 'field', keys: [...'1234567890', 'E', 'Backspace', 'Enter'] },
  'play-menu': { kind: 'one-key', keys: [...'ABCDEFGHIJKL', '1', '2', 'Escape'] },
  'speed-bar': { kind: 'one-key', keys: ['ArrowLeft', 'ArrowRight', 'Enter'] },
};

const choice = (keys, text) => ({ keys, text, row: 1, first: 1, last: 1 });
const kMenu = [
  choice(['1'], 'Utilities'),
  choice(['2'], 'Q.B. Stats'),
  choice(['Escape'], 'Exit game'),
  ...[...'ABCDEFGHIJKL'].map((key) => choice([key], `PLAY ${key}`)),
];
// As the screen lists them: down the first column, then the second, then the exit.
const kTeams = [choice(['7'], 'DENVER BRONCOS'), choice(['2', '1'], 'NEW YORK JETS'), choice(['E'], 'EXIT'), choice(['1', '2'], 'KANSAS CITY CHIEFS')];

// Each button as "label words -> keys", marked ones with a star, apart ones with a bar.
const shown = (buttons) =>
  buttons.map(({ keys, label, words, marked, apart }) =>
    `${apart ? '| ' : ''}${label}${words ? ' ' + words : ''} -> ${keys.join(' ')}${marked ? ' *' : ''}`);

test('a menu shows its plays, then its other lines, Esc last and apart, each with the game\'s words', () => {
  assert.deepEqual(shown(panelButtons('play-menu', kPrompts, kMenu, '')), [
    ...[...'ABCDEFGHIJKL'].map((key) => `${key} PLAY ${key} -> ${key}`),
    '1 Utilities -> 1',
    '2 Q.B. Stats -> 2',
    '| Esc Exit game -> Escape',
  ]);
});

test('the keys a prompt takes that no choice stands for are buttons of their own', () => {
  const cases = [
    { prompt: 'any-key', choices: [], expected: ['Enter -> Enter'] },
    { prompt: 'speed-bar', choices: [], expected: ['\u2190 Left -> ArrowLeft', '\u2192 Right -> ArrowRight', 'Enter -> Enter'] },
    { prompt: 'unknown', choices: [], expected: [] },
  ];
  for (const { prompt, choices, expected } of cases) assert.deepEqual(shown(panelButtons(prompt, kPrompts, choices, '')), expected, prompt);
});

test('at a field the choices go by number, and a team\'s press replaces what is typed with its number, and the marked team\'s press enters it', () => {
  const digits = [...'1234567890', 'E', 'Backspace', 'Enter'].map((name) => `${name} -> ${name}`);
  const cases = [
    { field: '', teams: ['7 DENVER BRONCOS -> 7', '12 KANSAS CITY CHIEFS -> 1 2', '21 NEW YORK JETS -> 2 1', 'E EXIT -> E'] },
    { field: '7', teams: ['7 DENVER BRONCOS -> Enter *', '12 KANSAS CITY CHIEFS -> Backspace 1 2', '21 NEW YORK JETS -> Backspace 2 1', 'E EXIT -> Backspace E'] },
    { field: '21', teams: ['7 DENVER BRONCOS -> Backspace Backspace 7', '12 KANSAS CITY CHIEFS -> Backspace Backspace 1 2', '21 NEW YORK JETS -> Enter *', 'E EXIT -> Backspace Backspace E'] },
    { field: '2', teams: ['7 DENVER BRONCOS -> Backspace 7', '12 KANSAS CITY CHIEFS -> Backspace 1 2', '21 NEW YORK JETS -> Backspace 2 1', 'E EXIT -> Backspace E'] },
  ];
  for (const { field, teams } of cases) {
    assert.deepEqual(shown(panelButtons('team-number', kPrompts, kTeams, field)), [...teams, ...digits], `field "${field}"`);
  }
});
