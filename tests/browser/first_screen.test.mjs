// The game's first screen, which the build writes and the page paints before the game and the
// page's other modules have loaded: the game's own first present leaves every pixel of it as it
// was, and a key typed before the game or the rest of the page has started reaches the game.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Game, newProfile, startBrowser } from './harness.mjs';

let env;
before(async () => {
  env = await startBrowser();
});
after(() => env?.close());

// A page of the site whose file `held` (the WebAssembly unless named) is held back until
// `release()`.
async function openHeld(profile, heldFile = 'quorvandelistrax.wasm') {
  const page = await profile.newPage();
  let release;
  const held = new Promise((resolve) => (release = resolve));
  await page.route('**/' + heldFile, async (route) => {
    await held;
    await route.continue();
  });
  await page.goto(env.site.url, { waitUntil: 'commit' });
  return { game: new Game(page), release };
}

// The canvas's pixels once the screen's font has drawn the intro's text.
async function introPixels(page) {
  await page.waitForFunction(
    () =>
      window.quorvandelistrax?.screen().some((line) => line.includes('Press any key to continue')) &&
      document.fonts.check('16px QxScreen'),
  );
  return page.evaluate(async () => {
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    return document.querySelector('canvas').toDataURL();
  });
}

test("the intro is painted before the game has started, as the game's first present shows it", async () => {
  const profile = await newProfile(env.browser, { localTime: '2024-03-05 11:30:15' });
  const { game, release } = await openHeld(profile);
  const early = await introPixels(game.page);
  const earlyScreen = await game.dump();
  assert.equal(await game.page.evaluate(() => !!window.Module.calledRun), false);

  release();
  await game.page.waitForFunction(() => window.quorvandelistrax.prompt() === 'any-key');
  assert.equal(await game.dump(), earlyScreen);
  assert.equal(await introPixels(game.page), early);
  await profile.close();
});

test("a key typed before the game, or the page's keyboard, has started is kept for its first wait", async () => {
  // keys.js holds back host.js, and with it the page's keyboard and the game.
  for (const held of ['quorvandelistrax.wasm', 'keys.js']) {
    const profile = await newProfile(env.browser, { localTime: '2024-03-05 11:30:15' });
    const { game, release } = await openHeld(profile, held);
    await introPixels(game.page);
    assert.equal(await game.page.evaluate(() => !!window.qxPage), held !== 'keys.js', held);
    await game.page.keyboard.press(' ');
    release();
    await game.waitText('What team would you like? ');
    assert.deepEqual(game.errors, [], held);
    await profile.close();
  }
});
