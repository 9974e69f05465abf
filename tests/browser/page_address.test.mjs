// What the page does of its own: the address always names the run, Start again offers a normal
// run and the drive of the day, a focus the page gives the screen draws no outline over it, and
// Install shows while the browser offers to install the page.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Game, goldenGame, keys, newProfile, startBrowser } from './harness.mjs';

let env;
before(async () => {
  env = await startBrowser();
});
after(() => env?.close());

const kGolden = goldenGame();

// The run ended by Esc at the first menu of team 3.
async function endRun(game) {
  await game.chooseTeam(3);
  await game.press(keys.esc);
  await game.page.locator('#end-panel').waitFor();
}

test('Start again after a drive of the day plays a normal run; the panel\'s Drive of the day plays the daily', async () => {
  const profile = await newProfile(env.browser, { localTime: kGolden.time });
  const game = await Game.open(profile, env.site.url + '#daily');
  await endRun(game);
  await game.startAgain();
  assert.equal(new URL(game.page.url()).hash, '');
  await endRun(game);
  await Promise.all([
    game.page.waitForEvent('load'),
    game.page.locator('#restart-daily').click(),
  ]);
  await game.waitReady();
  assert.equal(new URL(game.page.url()).hash, '#daily');
  await endRun(game);
  assert.match(await game.page.evaluate(() => window.quorvandelistrax.card()), /drive of the day/);
  await profile.close();
});

test('an address the game does not read is dropped: a normal run shows no hash', async () => {
  const profile = await newProfile(env.browser, { localTime: kGolden.time });
  for (const hash of ['#dailyx', '#nothing']) {
    const game = await Game.open(profile, env.site.url + hash);
    assert.equal(new URL(game.page.url()).hash, '', hash);
    await game.page.close();
  }
  await profile.close();
});

test('the screen shows no outline after the page focused it, and one after Tab brought the focus back', async () => {
  const profile = await newProfile(env.browser, { localTime: kGolden.time });
  const game = await Game.open(profile, env.site.url);
  await game.waitText('Press any key to continue');
  const outline = () => game.page.evaluate(() => {
    const screen = document.getElementById('screen');
    return [document.activeElement === screen, getComputedStyle(screen).outlineStyle];
  });
  assert.deepEqual(await outline(), [true, 'none']);
  await game.page.keyboard.press('Shift+Tab');
  await game.page.keyboard.press('Tab');
  assert.deepEqual(await outline(), [true, 'solid']);
  await profile.close();
});

test('Install shows while the browser offers to install, and its press asks the browser once', async () => {
  const profile = await newProfile(env.browser, { localTime: kGolden.time });
  const game = await Game.open(profile, env.site.url);
  const install = game.page.locator('#install');
  assert.equal(await install.isVisible(), false);
  await game.page.evaluate(() => {
    const offer = new Event('beforeinstallprompt', { cancelable: true });
    window.qxPrompted = 0;
    offer.prompt = () => ++window.qxPrompted;
    window.dispatchEvent(offer);
  });
  await install.waitFor();
  const box = await install.boundingBox();
  assert.ok(box.height >= 24, `${box.height}`);
  await install.click();
  assert.equal(await game.page.evaluate(() => window.qxPrompted), 1);
  assert.equal(await install.isVisible(), false);
  await profile.close();
});
