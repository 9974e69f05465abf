// The screen's glyphs are all of one size, whatever the canvas's size: the capitals of the intro's
// title reach one height and stand on one baseline, as a line of text does, at window sizes and
// pixel ratios where the cells differ by a pixel.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Game, kPhoneLandscape, newProfile, startBrowser } from './harness.mjs';

let env;
before(async () => {
  env = await startBrowser();
});
after(() => env?.close());

const kTitleRow = 3;
const kTitleColumn = 22;

// For each capital of the title row: its column, and the topmost and bottommost canvas rows of
// its ink (pixels brighter than half white).
function capitalsInk([row, column]) {
  const canvas = document.querySelector('canvas');
  const { width, height } = canvas;
  const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
  const line = window.quorvandelistrax.screen()[row - 1];
  const y0 = Math.round(((row - 1) * height) / 25);
  const y1 = Math.round((row * height) / 25);
  const found = [];
  for (let c = column - 1; c < 80; ++c) {
    if (!/[A-Z]/.test(line[c])) continue;
    const x0 = Math.round((c * width) / 80);
    const x1 = Math.round(((c + 1) * width) / 80);
    let top = null;
    let bottom = null;
    for (let y = y0; y < y1; ++y) {
      for (let x = x0; x < x1; ++x) {
        if (pixels[4 * (y * width + x)] > 128) {
          top ??= y;
          bottom = y;
          break;
        }
      }
    }
    found.push({ letter: line[c], column: c + 1, top, bottom });
  }
  return found;
}

const kScreens = [
  { name: 'a 1024 x 730 window', viewport: { width: 1024, height: 730 } },
  { name: 'a 1024 x 730 window at pixel ratio 2', viewport: { width: 1024, height: 730 }, deviceScaleFactor: 2 },
  { name: 'a phone held sideways at pixel ratio 3', viewport: kPhoneLandscape, deviceScaleFactor: 3 },
];

// Capitals drawn with a flat top and foot: round and pointed ones overshoot by design.
const kFlat = /[BDEFHIKLMNPRTZ]/;

test('every capital of a line has the same height and baseline', async () => {
  for (const { name, viewport, deviceScaleFactor = 1 } of kScreens) {
    const profile = await newProfile(env.browser, { localTime: '2024-03-05 11:30:15', viewport, deviceScaleFactor });
    const game = await Game.open(profile, env.site.url);
    await game.waitText('Press any key to continue');
    await game.page.waitForFunction(() => document.fonts.check('16px QxScreen'));
    await game.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const capitals = await game.page.evaluate(capitalsInk, [kTitleRow, kTitleColumn]);
    assert.equal(capitals.map((c) => c.letter).join(''), 'WELCOMETOVARNHOLTSQUORVANDELISTRAX', name);
    const extents = (letters) => new Set(letters.map((c) => `${c.top}-${c.bottom}`));
    assert.equal(extents(capitals.filter((c) => kFlat.test(c.letter))).size, 1, `${name}: ${JSON.stringify(capitals)}`);
    for (const letter of new Set(capitals.map((c) => c.letter))) {
      assert.equal(extents(capitals.filter((c) => c.letter === letter)).size, 1, `${name}: every ${letter} alike`);
    }
    await profile.close();
  }
});
