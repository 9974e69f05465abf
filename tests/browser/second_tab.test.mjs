// Two tabs of the same site share one team file: while a game holds it, a second game is refused
// as a second terminal game is, and the first plays on to its record update.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Game, newProfile, startBrowser } from './harness.mjs';

let env;
before(async () => {
  env = await startBrowser();
});
after(() => env?.close());

test('a second tab stops with run-time error 21 while the first holds the file, and starts again once it is free', async () => {
  const profile = await newProfile(env.browser, { localTime: '2024-03-05 10:30:00' });
  const first = await Game.open(profile, env.site.url);
  await first.chooseTeam(7);
  const before = await first.teamFile();

  const second = await Game.open(profile, env.site.url);
  await second.waitText('Press any key to continue');
  await second.press(' ');
  await second.waitText('Run-time error #21');
  await second.waitUntil(({ ended }) => ended, 'the end of the second run');
  assert.ok(second.log.some((line) => line.includes('NFLTEAMS.DAT: in use by another game')), second.log.join('\n'));
  assert.deepEqual(await second.teamFile(), before);

  // The first game still holds the file and leaves through the record update.
  assert.ok((await first.screenText()).includes('QUORVANDELISTRAX - PLAY MENU'));
  await first.press('Escape');
  await first.expectExitWithUpdate();

  await second.startAgain();
  await second.chooseTeam(7);
  assert.deepEqual([...first.errors, ...second.errors], []);
  await profile.close();
});
