// What every engine plays as Chromium does (see engines.mjs): the golden whole game, with its
// team file kept over a reload; a reload of the kept site with the server gone; the screen's
// glyphs of one size; the address, the first key and the browser's own keys around a drive of
// the day. webkit.test.mjs and firefox.test.mjs run them, one engine each.

import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { launchEngine, serveWithInit } from './engines.mjs';
import {
  Game,
  expectEvenCapitals,
  frozenDate,
  golden,
  goldenGame,
  kWait,
  readFixtureText,
  recordsText,
  siteDir,
} from './harness.mjs';

const kGolden = goldenGame();

// Presses the end panel's button `id` and waits for the page it loads, at address `hash`, to
// show its intro. The old page may go while it is asked.
async function startFromEndPanel(game, id, hash) {
  await game.page.evaluate((id) => setTimeout(() => document.getElementById(id).click(), 0), id);
  const deadline = Date.now() + kWait;
  for (;;) {
    const started = await game.page
      .evaluate((hash) => location.hash === hash && window.quorvandelistrax?.ended() === false, hash)
      .catch(() => false);
    if (started) break;
    assert.ok(Date.now() < deadline, `no new run at "${hash}"`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  await game.waitText('Press any key to continue');
}

export function engineTests(name) {
  let engine;
  let site;
  // Every profile is closed after its test, passed or failed: WebKitWebDriver holds one at a time.
  let profiles = [];
  const newProfile = async (options) => {
    const profile = await engine.newProfile(options);
    profiles.push(profile);
    return profile;
  };
  before(async () => {
    [engine, site] = await Promise.all([launchEngine(name), serveWithInit()]);
  });
  afterEach(async () => {
    await Promise.all(profiles.map((profile) => profile.close()));
    profiles = [];
  });
  after(async () => {
    await engine?.close();
    await site?.close();
  });

  test('the golden game shows the golden screens and leaves the golden team file, which a reload keeps', async () => {
    const profile = await newProfile({ localTime: kGolden.time });
    const game = await Game.open(profile, site.url);
    await game.waitText('Press any key to continue');
    assert.equal(await game.terminalDump(), readFixtureText('game/intro.screen'));
    await game.chooseTeam(kGolden.team);
    await game.setFastestSpeed();
    assert.equal(await game.terminalDump(), golden('menu_first.screen'));
    await game.playGoldenSnaps();
    assert.equal(await game.terminalDump(), golden(kGolden.final));
    await game.press(kGolden.answer);
    await game.expectExitWithUpdate();
    const written = await game.teamFile();
    assert.equal(recordsText(written), golden(kGolden.teamFile));

    await game.reload();
    assert.deepEqual(await game.teamFile(), written);
    await game.chooseTeam(kGolden.team);
    await game.sendAndWait('1', 'UTILITIES MENU');
    await game.sendAndWait('3', 'DISPLAY OPTION MENU');
    await game.sendAndWait('A', 'Current Team:');
    const screen = await game.screenText();
    assert.match(screen, /Wins: +1 +Losses: +0 +Ties: +0/, screen);
    assert.deepEqual([...game.errors, ...game.log], []);
  });

  test('with the server gone, a reload loads the kept site, which plays', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'qx-engine-'));
    cpSync(siteDir, folder, { recursive: true });
    const server = await serveWithInit(folder);
    try {
      // A frozen clock: at some times of day the opening kickoff is run back and no menu shows.
      const profile = await newProfile({ localTime: kGolden.time });
      const game = await Game.open(profile, server.url);
      await game.page.waitForFunction(
        async () => !!navigator.serviceWorker.controller && (await caches.keys()).length === 1,
        null,
        { timeout: kWait },
      );
      await server.close();
      await game.reload();
      assert.equal(await game.page.evaluate(() => Date.now()), frozenDate(kGolden.time).getTime());
      await game.chooseTeam(25);
    } finally {
      await server.close();
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test('a #daily address and Drive of the day leave the first Enter to the game and F5, F11, F12 to the browser; Start again plays a normal run', async () => {
    const profile = await newProfile({ localTime: kGolden.time });
    const game = await Game.open(profile, site.url + '#daily');
    await game.waitText('Press any key to continue');
    await game.page.evaluate(() => {
      window.qxPrevented = {};
      window.addEventListener('keydown', (e) => (window.qxPrevented[e.key] = e.defaultPrevented));
    });
    for (const key of ['F5', 'F11', 'F12']) await game.press(key);
    assert.deepEqual(await game.page.evaluate(() => window.qxPrevented), { F5: false, F11: false, F12: false });
    await game.sendAndWait('Enter', 'What team would you like? ');
    await game.chooseTeamHere(3);
    await game.press('Escape');
    await game.waitUntil(({ ended }) => ended, 'the end of the run');
    assert.match(await game.page.evaluate(() => window.quorvandelistrax.card()), /drive of the day/);

    await startFromEndPanel(game, 'restart', '');
    await game.chooseTeam(3);
    await game.press('Escape');
    await game.waitUntil(({ ended }) => ended, 'the end of the normal run');
    assert.match(await game.page.evaluate(() => window.quorvandelistrax.card()), /run of /);

    await startFromEndPanel(game, 'restart-daily', '#daily');
    await game.sendAndWait('Enter', 'What team would you like? ');
  });

  test('every capital of a line has the same height and baseline', async () => {
    const profile = await newProfile({ viewport: { width: 1024, height: 730 } });
    await expectEvenCapitals(await Game.open(profile, site.url), `${engine.name} at 1024 x 730`);
  });
}
