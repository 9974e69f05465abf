// The screen's glyphs are all of one size, whatever the canvas's size: the capitals of the intro's
// title reach one height and stand on one baseline, as a line of text does, at window sizes and
// pixel ratios where the cells differ by a pixel.

import { after, before, test } from 'node:test';
import { Game, expectEvenCapitals, kPhoneLandscape, newProfile, startBrowser } from './harness.mjs';

let env;
before(async () => {
  env = await startBrowser();
});
after(() => env?.close());

const kScreens = [
  { name: 'a 1024 x 730 window', viewport: { width: 1024, height: 730 } },
  { name: 'a 1024 x 730 window at pixel ratio 2', viewport: { width: 1024, height: 730 }, deviceScaleFactor: 2 },
  { name: 'a phone held sideways at pixel ratio 3', viewport: kPhoneLandscape, deviceScaleFactor: 3 },
];

test('every capital of a line has the same height and baseline', async () => {
  for (const { name, viewport, deviceScaleFactor = 1 } of kScreens) {
    const profile = await newProfile(env.browser, { localTime: '2024-03-05 11:30:15', viewport, deviceScaleFactor });
    const game = await Game.open(profile, env.site.url);
    await expectEvenCapitals(game, name);
    await profile.close();
  }
});
