// The keyboard in the browser: extended keys reach the game as the PC gives them (code 0 and a
// scan code), the function keys but F1 stay the browser's, and on a touch screen the on-screen key row
// plays the golden game of the terminal edition.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { dumpOf, Game, goldenGame, kPhoneLandscape, newProfile, readFixtureText, recordsText, startBrowser } from './harness.mjs';

let env;
before(async () => {
  env = await startBrowser();
});
after(() => env?.close());

const kGolden = goldenGame();

// Every extended key, and the other keys below code 32 that the game reads and ignores. As plain
// characters their scan codes would be letters of the play menu (Up 72 is "H"). F1 is the help.
const kExtended = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown',
  'Insert', 'Delete'];
const kIgnored = [...kExtended, 'Tab', 'Escape'];
// The browser's own keys (F5 reloads: see the intro's test below).
const kBrowserKeys = ['F2', 'F3', 'F4', 'F6', 'F7', 'F8', 'F9', 'F10', 'F11', 'F12'];

// Down, distance, clock and the ball line.
const scoreboard = async (game) => (await game.state()).screen.slice(18, 23).join('\n');

test('extended keys type nothing at the team question and run no play at the menu; the page takes the keys the game reads and no others', async () => {
  const profile = await newProfile(env.browser, { localTime: kGolden.time });
  const game = await Game.open(profile, env.site.url);
  // Whether the page kept each key from the browser, seen after the page's own handlers.
  await game.page.evaluate(() => {
    window.qxPrevented = {};
    window.addEventListener('keydown', (e) => (window.qxPrevented[e.key] = e.defaultPrevented));
  });
  const url = game.page.url();
  await game.passIntro();
  await game.type('2');
  for (const key of kIgnored) await game.press(key);
  await game.type('9');
  await game.press('Backspace');
  await game.type('5');
  const { screen, cursor } = await game.waitText('What team would you like? 25');
  assert.ok(screen[22].startsWith('What team would you like? 25 ', 27), screen[22]);
  assert.deepEqual(cursor, { row: 23, column: 56, visible: true });
  await game.press('Enter');
  await game.waitMenu();
  await game.waitQuiet();
  const before = await scoreboard(game);
  assert.match(before, /49ERS BALL ON THEIR OWN 18 YARD LINE/);

  for (const key of kExtended) await game.press(key);
  await game.sendAndWait('1', 'UTILITIES MENU');
  await game.press('4');
  await game.waitMenu();
  await game.waitQuiet();
  assert.equal(await scoreboard(game), before, 'a play ran');
  assert.equal(game.page.url(), url);

  // The page takes the keys the game reads; the browser keeps the others (Tab moves the focus).
  for (const key of kBrowserKeys) await game.press(key);
  await game.waitQuiet();
  assert.equal(await scoreboard(game), before, 'a play ran');
  const prevented = await game.page.evaluate(() => window.qxPrevented);
  const taken = [...kIgnored, 'Backspace', 'Enter', '1', '2', '4', '5', '9', ' '].filter((k) => k !== 'Tab');
  const left = ['Tab', ...kBrowserKeys].map((k) => [k, false]);
  assert.deepEqual(prevented, { ...Object.fromEntries(taken.map((k) => [k, true])), ...Object.fromEntries(left) });
  assert.deepEqual(game.errors, []);
  await profile.close();
});

test('a bar button pressed with the mouse or from the keyboard leaves the next Enter and Space to the game', async () => {
  const profile = await newProfile(env.browser, { localTime: kGolden.time });
  const game = await Game.open(profile, env.site.url);
  await game.page.evaluate(() => {
    window.qxClicks = [];
    document.addEventListener('click', (e) => window.qxClicks.push(e.target.id), true);
  });
  await game.waitText('Press any key to continue');
  await game.useTool('export');
  await game.sendAndWait('Enter', 'What team would you like? ');
  // Shift+Tab from the screen reaches the last button of the bar; Space presses it.
  await game.press('Shift+Tab');
  await game.press(' ');
  await game.type('25');
  await game.press('Enter');
  await game.waitMenu();
  assert.deepEqual(await game.page.evaluate(() => window.qxClicks), ['more', 'export', 'more']);
  assert.equal(await game.page.locator('#more').getAttribute('aria-expanded'), 'true');
  await profile.close();
});

test('Help and ? show the same keys of the prompt over the screen, and the next key gives it back', async () => {
  const profile = await newProfile(env.browser, { localTime: kGolden.time });
  const game = await Game.open(profile, env.site.url);
  await game.waitText('Press any key to continue');
  const help = game.page.getByRole('button', { name: 'Help' });
  assert.ok(await help.isDisabled(), 'Help at "Press any key", where ? is any key');
  await game.chooseTeam(25);
  await game.waitQuiet();
  const menu = await game.dump();
  const menuBack = (state) => dumpOf(state) === menu;
  assert.ok(await help.isEnabled());
  await help.click();
  await game.waitText('KEYS AT THE PLAY MENU');
  const shown = await game.waitQuiet();
  assert.equal(await game.page.evaluate(() => window.quorvandelistrax.prompt()), 'help');
  await game.press('A');
  await game.waitUntil(menuBack, 'the menu back');
  await game.press('?');
  await game.waitText('KEYS AT THE PLAY MENU');
  assert.equal(await game.waitQuiet(), shown);
  await game.press('Escape');
  await game.waitUntil(menuBack, 'the menu back');
  assert.equal(await game.waitQuiet(), menu, 'the key that closed the help was taken');
  assert.deepEqual(game.errors, []);
  await profile.close();
});

test('the speed screen moves its bar on the arrows and on no other extended key', async () => {
  const profile = await newProfile(env.browser, { localTime: kGolden.time });
  const game = await Game.open(profile, env.site.url);
  await game.chooseTeam(25);
  await game.sendAndWait('1', 'UTILITIES MENU');
  await game.sendAndWait('1', 'press ENTER.');
  for (const key of ['ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowLeft']) await game.press(key);
  for (const key of kExtended.filter((k) => k !== 'ArrowLeft' && k !== 'ArrowRight')) await game.press(key);
  assert.equal(await game.waitQuiet(), readFixtureText('game/speed_four_right_one_left.screen'));
  await profile.close();
});

// Held sideways: upright, the reading panel stands in for the keys (phone.test.mjs).
test('the on-screen keys of a touch screen play the golden game', async () => {
  const profile = await newProfile(env.browser, { localTime: kGolden.time, touch: true, viewport: kPhoneLandscape });
  const game = await Game.open(profile, env.site.url);
  const keyRow = game.page.locator('#keys');
  const tap = async (name) => {
    const button = keyRow.locator(`button[data-key="${name}"]`);
    await button.waitFor({ timeout: 5000 });
    await game.markKey();
    await button.tap();
  };
  const tapAndWait = async (name, text) => {
    await tap(name);
    await game.waitText(text);
  };

  await game.waitText('Press any key to continue');
  await tapAndWait('Enter', 'What team would you like? ');
  for (const name of [...String(kGolden.team), 'Enter']) await tap(name);
  await game.waitMenu();
  await tapAndWait('1', 'UTILITIES MENU');
  await tapAndWait('1', 'press ENTER.');
  for (let i = 0; i < 12; ++i) await tap('ArrowRight');
  await tapAndWait('Enter', '[4]  RETURN TO GAME');
  await tap('4');
  for (const { key: play } of kGolden.snaps) {
    await game.waitMenu();
    await game.waitQuiet();
    await tap(play);
    await game.waitSeen(({ screen }) => !screen[3].includes('PLAY MENU'), `the result of ${play}`);
  }
  await game.waitText('Would you like to play again (Y/N/D)?');
  assert.equal(await game.terminalDump(), readFixtureText('e2e/games/' + kGolden.final));
  await tap(kGolden.answer);
  await game.expectExitWithUpdate();
  assert.equal(recordsText(await game.teamFile()), readFixtureText('e2e/games/' + kGolden.teamFile));
  assert.deepEqual(game.errors, []);
  await profile.close();
});

test('Ctrl+C and Cmd+C never reach the game; Ctrl+Pause at the play menu is an ordinary key; during a pause it ends the run at the next character written and writes nothing', async () => {
  const profile = await newProfile(env.browser, { localTime: kGolden.time });
  const game = await Game.open(profile, env.site.url);
  await game.waitText('Press any key to continue');
  for (const copy of ['Control+C', 'Meta+C']) await game.page.keyboard.press(copy);
  await game.page.waitForTimeout(300);
  assert.equal(await game.page.evaluate(() => window.quorvandelistrax.prompt()), 'any-key');
  assert.ok((await game.state()).screen.join('\n').includes('Press any key to continue'));
  await game.chooseTeam(25);
  const before = await game.teamFile();
  await game.press('Control+Pause');
  await game.sendAndWait('1', 'UTILITIES MENU');
  await game.press('Escape');
  await game.waitMenu();
  await game.waitQuiet();

  // The sweep's result stays for 600 x 7 pause counts: the break typed meanwhile ends the run at
  // the next character written, the first of the play menu drawn on the cleared screen.
  await game.press('C');
  await game.waitShown(11, 26, 'SWEEP GOOD FOR A 21 YARD GAIN', '4');
  await game.press('Control+Pause');
  const { screen } = await game.waitUntil(({ ended }) => ended, 'the end of the run');
  assert.deepEqual(screen, Array(25).fill(' '.repeat(80)));
  assert.ok(await game.page.getByRole('button', { name: 'Start again' }).isVisible());
  assert.deepEqual(await game.teamFile(), before);
  assert.deepEqual([...game.errors, ...game.log], []);
  await profile.close();
});

test('F5 at the intro is the browser\'s reload, not any key', async () => {
  const profile = await newProfile(env.browser, { localTime: kGolden.time });
  const game = await Game.open(profile, env.site.url);
  await game.waitText('Press any key to continue');
  const prevented = game.page.evaluate(() => new Promise((resolve) => {
    window.addEventListener('keydown', (e) => resolve(e.defaultPrevented), { once: true });
  }));
  await game.press('F5');
  assert.equal(await prevented, false);
  await game.waitQuiet();
  assert.equal(await game.page.evaluate(() => window.quorvandelistrax.prompt()), 'any-key');
  await game.sendAndWait(' ', 'What team would you like? ');
  await profile.close();
});
