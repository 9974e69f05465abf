// The whole golden game of the terminal edition (tests/fixtures/golden_game.txt) played in the
// browser: the same frozen time of day, the same keys, compared with the same files in
// tests/fixtures/e2e/games/. Then the team
// file survives a reload and the next run reads it back.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Game, golden, goldenGame, newProfile, readFixtureText, recordsText, startBrowser } from './harness.mjs';

const kGolden = goldenGame();

let env;
before(async () => {
  env = await startBrowser();
});
after(() => env?.close());


test('the golden game shows the same screens and leaves the same team file, which a reload keeps', async () => {
  const profile = await newProfile(env.browser, { localTime: kGolden.time });
  const requested = [];
  profile.on('request', (request) => requested.push(request.url()));
  const game = await Game.open(profile, env.site.url);
  await game.waitText('Press any key to continue');
  assert.equal(await game.terminalDump(), readFixtureText('game/intro.screen'));
  await game.chooseTeam(kGolden.team);
  await game.setFastestSpeed();
  // The same text for screen readers, once the screen has settled.
  await game.page.waitForFunction(
    () => document.getElementById('screen-text').textContent.includes('49ERS BALL ON THEIR OWN 18 YARD LINE'),
    null,
    { timeout: 5000 },
  );

  await game.playGoldenSnaps();
  // The pauses last as on the terminal at the fastest speed, the last play's as the first's:
  // a result stands 600 pause units, and the touchdown's flash and extra point up to the kick's
  // result 7 x 250 + 650 + 2777 + 400 units.
  const unit = 2000 / 4200;
  const seen = await game.seen();
  const standing = (from, until) => {
    const first = seen.findIndex((s, i) => i >= from && s.screen.some(until.start));
    const next = seen.findIndex((s, i) => i > first && !s.screen.some(until.start) && (until.end?.(s) ?? true));
    return { first, next, ms: seen[next].at - seen[first].at };
  };
  let from = 0;
  const results = [];
  for (const snap of kGolden.snaps) {
    const stood = standing(from, { start: (l) => l.includes(snap.message) });
    results.push(stood.ms);
    from = stood.next;
  }
  for (const ms of results) assert.ok(ms >= 600 * unit - 5 && ms <= 600 * unit + 150, `results stood ${results} ms`);
  assert.ok(Math.max(...results) - Math.min(...results) <= 100, `results stood ${results} ms`);
  const touchdown = standing(from, { start: (l) => l.includes('T O U C H D O W N'), end: (s) => s.screen.some((l) => l.includes('GOOD !')) });
  
  const flashToKick = (7 * 250 + 650 + 2777 + 400) * unit;
  const touchdownMs = seen[touchdown.next].at - seen[touchdown.first].at;
  assert.ok(touchdownMs >= flashToKick - 5 && touchdownMs <= flashToKick + 400, `touchdown to the kick ${touchdownMs} ms`);
  // The box's title blinks in colour 7.
  const { colors } = await game.state();
  assert.equal(colors[15].slice(13, 28), 'n'.repeat(15));
  assert.equal(await game.terminalDump(), golden(kGolden.final));
  // On the canvas it goes out and comes back every 250 ms; the steady text beside it stays lit.
  const [title, steady] = await Promise.all([game.litChanges(16, 14, 28, 1600), game.litChanges(16, 36, 50, 1600)]);
  // Sampled once a frame on a machine that may be busy: the mean phase is held close, each one loosely.
  const phases = title.slice(1).map((t, i) => t - title[i]);
  assert.ok(phases.length >= 4, `blink changes at ${title}`);
  const mean = (title.at(-1) - title[0]) / phases.length;
  assert.ok(Math.abs(mean - 250) <= 40, `blink changes at ${title}`);
  for (const phase of phases) assert.ok(Math.abs(phase - 250) <= 120, `blink changes at ${title}`);
  assert.deepEqual(steady, []);

  await game.press(kGolden.answer);
  await game.expectExitWithUpdate();
  assert.ok(await game.page.getByRole('button', { name: 'Start again' }).isVisible());
  const written = await game.teamFile();
  assert.equal(recordsText(written), golden(kGolden.teamFile));

  // A new run in the same profile starts from the intro and reads the record written above.
  await game.reload();
  assert.deepEqual(await game.teamFile(), written);
  await game.chooseTeam(kGolden.team);
  await game.sendAndWait('1', 'UTILITIES MENU');
  await game.sendAndWait('3', 'DISPLAY OPTION MENU');
  await game.sendAndWait('A', 'Current Team:');
  await game.waitText('Press any key to return to Display Menu');
  const screen = await game.screenText();
  assert.match(screen, /Current Team: {2}SAN FRANCISCO 49ers/, screen);
  assert.match(screen, /Wins: +1 +Losses: +0 +Ties: +0/, screen);
  assert.match(screen, /Attempts: +3 /, screen);
  assert.deepEqual([...game.errors, ...game.log], []);
  assert.deepEqual(requested.filter((url) => !url.startsWith(env.site.url)), [], 'a request off the site');
  await profile.close();
});
