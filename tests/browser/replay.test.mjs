// Replays on the page: the golden game played here is recorded as the very code the terminal
// edition records for it (tests/fixtures/replay/golden_game.code), kept in the site's storage and
// shown on a card, while a run that chose no team is neither; a terminal recording opened as
// #replay=CODE plays back to the terminal's golden screens without touching the stored files;
// the drive of the day is the same at any time of day.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Game, goldenGame, keys, newProfile, readFixtureText, startBrowser, terminalDumpOf } from './harness.mjs';

const kGolden = goldenGame();
const goldenCode = readFixtureText('replay/golden_game.code').trim();
const golden = (name) => readFixtureText('e2e/games/' + name);

let env;
before(async () => {
  env = await startBrowser();
});
after(() => env?.close());

test('the golden game is recorded as the terminal records it, kept, and shown on its card', async () => {
  const profile = await newProfile(env.browser, { localTime: kGolden.time });
  const game = await Game.open(profile, env.site.url);
  await game.chooseTeam(kGolden.team);
  await game.setFastestSpeed();
  for (const { key } of kGolden.snaps) {
    await game.waitMenu();
    await game.press(key);
    await game.waitUntil(({ screen }) => !screen[0].startsWith('1 - Utilities'), 'the play');
  }
  await game.waitShown(24, 25, 'Would you like to play again (Y/N/D)?', 'F');
  await game.press(kGolden.answer);
  await game.expectExitWithUpdate();
  await game.page.waitForFunction(() => window.quorvandelistrax.card() !== '', null, { timeout: 5000 });

  assert.deepEqual(await game.page.evaluate(() => window.quorvandelistrax.replays()), [goldenCode]);
  const card = await game.page.locator('#card').textContent();
  assert.match(card, /^QUORVANDELISTRAX run of 2024-03-05\n49ERS won 43-42, 6 plays, 0:47 left\n/);
  assert.ok(card.includes('\u{1F7E9}\u{1F7E9}\u{1F7E5}\u{1F7E9}\u{1F7E9}\u{1F3C8}\n'), card);
  assert.ok(card.endsWith(`Watch it: ${env.site.url}#replay=${goldenCode}\nPlay this drive: ${env.site.url}#play=${goldenCode}\n`), card);
  const panel = game.page.locator('#end-panel');
  assert.ok(await panel.getByRole('button', { name: 'Copy' }).isVisible());
  assert.equal(await panel.getByRole('link', { name: 'Watch the replay' }).getAttribute('href'), `/#replay=${goldenCode}`);
  const kept = panel.locator('#kept-list a');
  await panel.getByText('Last runs').click();
  await kept.first().waitFor();
  assert.deepEqual(await kept.evaluateAll((links) => links.map((link) => link.getAttribute('href'))), [`/#replay=${goldenCode}`]);
  assert.match(await kept.first().textContent(), /^Watch 49ERS won 43-42, \S/);
  assert.deepEqual([...game.errors, ...game.log], []);
  await profile.close();
});

test('a run that chose no team shows no card and keeps no code', async () => {
  const profile = await newProfile(env.browser, { localTime: kGolden.time });
  const game = await Game.open(profile, env.site.url);
  await game.passIntro();
  await game.type('E');
  await game.press(keys.enter);
  await game.waitUntil(({ ended }) => ended, 'the end of the run');
  // The page is told of a recorded run right after the end, within the same turn of the game.
  await game.page.waitForTimeout(500);
  assert.equal(await game.page.evaluate(() => window.quorvandelistrax.card()), '');
  assert.deepEqual(await game.page.evaluate(() => window.quorvandelistrax.replays()), []);
  assert.ok(await game.page.locator('#kept-runs').isHidden());
  assert.deepEqual([...game.errors, ...game.log], []);
  await profile.close();
});

test('a terminal recording plays back to the golden screens and touches no stored file', async () => {
  const profile = await newProfile(env.browser, { localTime: '2030-06-01 08:00:00' });
  const game = await Game.open(profile, `${env.site.url}#replay=${goldenCode}`);
  assert.equal(await game.page.title(), 'QUORVANDELISTRAX - REPLAY');
  await game.page.getByRole('button', { name: 'Fast' }).click();
  await game.waitUntil(({ ended }) => ended, 'the end of the replay', 60_000);
  const shown = (await game.seen()).map(terminalDumpOf);
  let at = 0;
  for (const name of kGolden.screens) {
    const found = shown.indexOf(golden(name), at);
    assert.ok(found >= at, `${name} not shown in order`);
    at = found;
  }
  assert.match(await game.page.locator('#end-text').textContent(), /It was a replay: no stored file was touched\./);
  assert.equal((await game.teamFile()).length, 0);
  assert.deepEqual(await game.page.evaluate(() => window.quorvandelistrax.replays()), []);
  assert.ok(await game.page.locator('#kept-runs').isHidden());
  assert.deepEqual([...game.errors, ...game.log], []);
  await profile.close();
});

test('a replay can be held, ends on Esc, and a damaged code says why', async () => {
  const profile = await newProfile(env.browser, { localTime: kGolden.time });
  const game = await Game.open(profile, `${env.site.url}#replay=${goldenCode}`);
  await game.waitText('Press any key to continue');
  await game.page.getByRole('button', { name: 'Pause' }).click();
  await game.page.waitForTimeout(1500);
  assert.ok((await game.screenText()).includes('Press any key to continue'), 'held at the intro');
  await game.page.keyboard.press(keys.esc);
  await game.waitUntil(({ ended }) => ended, 'the end of the replay');

  // Stop ends it as Esc does, held or not; the toggles show their pressed state.
  const stopped = await Game.open(profile, `${env.site.url}#replay=${goldenCode}`);
  await stopped.waitText('Press any key to continue');
  const fast = stopped.page.getByRole('button', { name: 'Fast' });
  await fast.click();
  assert.equal(await fast.getAttribute('aria-pressed'), 'true');
  await stopped.page.getByRole('button', { name: 'Stop' }).click();
  await stopped.waitUntil(({ ended }) => ended, 'the end of the stopped replay');

  const damaged = await Game.open(profile, `${env.site.url}#replay=${goldenCode.slice(0, 30)}`);
  await damaged.waitUntil(({ ended }) => ended, 'the refusal');
  assert.match(await damaged.page.locator('#end-text').textContent(), /damaged replay code: its checksum does not match/);
  await profile.close();
});

test('the drive of the day plays alike at two times of day', async () => {
  const menus = [];
  for (const localTime of ['2026-12-22 06:00:00', '2026-12-22 21:30:09']) {
    const profile = await newProfile(env.browser, { localTime });
    const game = await Game.open(profile, env.site.url);
    // The button names the run in the address, and the page reloads to start it.
    await Promise.all([
      game.page.waitForEvent('load'),
      game.page.getByRole('button', { name: 'Drive of the day' }).click(),
    ]);
    await game.page.waitForURL(/#daily$/);
    await game.waitReady();
    await game.chooseTeam(3);
    menus.push(await game.terminalDump());
    await profile.close();
  }
  assert.equal(menus[0], menus[1]);
});

test('#play= takes on a shared run: its drive and its team, with the player\'s own keys', async () => {
  const profile = await newProfile(env.browser, { localTime: '2027-02-01 18:00:00' });
  const game = await Game.open(profile, `${env.site.url}#play=${goldenCode}`);
  await game.waitText('Press any key to continue');
  await game.press(' ');
  await game.waitMenu();
  await game.waitQuiet();
  // The golden game's first menu, but for the colour of the blank cells the speed screen left.
  const glyphs = (dump) => dump.split('\n').slice(0, 25).join('\n');
  assert.equal(glyphs(await game.terminalDump()), glyphs(readFixtureText('e2e/games/' + kGolden.snaps[0].menu)));
  assert.deepEqual([...game.errors, ...game.log], []);
  await profile.close();
});

test('the drive of the day goes by the browser\'s own date', async () => {
  // 20:00 in Los Angeles is already the next day in UTC.
  const profile = await newProfile(env.browser, { localTime: '2026-12-22 04:00:00', timezoneId: 'America/Los_Angeles' });
  const game = await Game.open(profile, `${env.site.url}#daily`);
  await game.chooseTeam(3);
  await game.press(keys.esc);
  await game.page.waitForFunction(() => window.quorvandelistrax.card() !== '', null, { timeout: 10000 });
  const card = await game.page.evaluate(() => window.quorvandelistrax.card());
  assert.match(card, /^QUORVANDELISTRAX drive of the day 2026-12-21\nBEARS unfinished 36-42, 0 plays/);
  await profile.close();
});
