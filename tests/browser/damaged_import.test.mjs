// Damaged team files brought in through the import control: cut at various lengths, random bytes,
// too long. Every screen that reads the file still shows whole, the run goes on to its record
// update, and only the team's record is written back.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { fileOf, Game, kMenuTexts, kRecordSize, newProfile, startBrowser } from './harness.mjs';

let env;
before(async () => {
  env = await startBrowser();
});
after(() => env?.close());

// A small generator of its own so that the random files are the same in every run.
function randomBytes(length, seed) {
  const bytes = Buffer.alloc(length);
  let state = seed >>> 0;
  for (let i = 0; i < length; ++i) {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    bytes[i] = state >>> 24;
  }
  return bytes;
}

const full = fileOf(kMenuTexts.map((name) => ({ name, wins: 3, losses: 1, ties: 2, attempts: 40, completions: 25, yardage: 900, touchdowns: 5, interceptions: 3 })));

const cases = [
  ...[0, 1, 21, 49, 50, 51, 699, 1390, 1399].map((length) => ({ what: `cut at ${length}`, bytes: full.subarray(0, length) })),
  ...[1, 2, 3].map((seed) => ({ what: `random 1400 bytes, seed ${seed}`, bytes: randomBytes(1400, seed) })),
  { what: 'random 3000 bytes', bytes: randomBytes(3000, 4) },
];

// The bytes of the counter fields that carry no value: written back as spaces.
const kPadding = [23, 26, 29, 32, 33, 36, 37, 40, 41, 42, 43, 46, 49];

// The record as the game writes it back after a run with no game finished: the bytes read (zero
// past the end of the file) with the padding of its counters made spaces.
function rewritten(bytes, team) {
  const image = Buffer.alloc(kRecordSize);
  bytes.subarray(kRecordSize * (team - 1), kRecordSize * team).copy(image);
  for (const i of kPadding) image[i] = 0x20;
  return image;
}

function expectWhole({ screen, colors, ended }, what) {
  assert.equal(screen.length, 25, what);
  assert.equal(colors.length, 25, what);
  for (const line of [...screen, ...colors]) assert.equal([...line].length, 80, `${what}: ${line}`);
  assert.equal(ended, false, `${what}: the run ended\n${screen.join('\n')}`);
}

// Each file in a profile of its own, a few at a time: most of a run is the game's pauses.
describe('every screen that reads the file shows whole over a damaged imported file', { concurrency: 4 }, () => {
  for (const [index, c] of cases.entries()) {
    it(c.what, async () => {
      const team = (index % 28) + 1;
      const profile = await newProfile(env.browser, { localTime: '2024-03-05 10:30:00' });
      const game = await Game.open(profile, env.site.url);
      await game.importTeamFile(c.bytes);
      await game.chooseTeam(team);
      expectWhole(await game.state(), 'menu');
      await game.sendAndWait('1', 'UTILITIES MENU');
      await game.sendAndWait('3', 'DISPLAY OPTION MENU');
      for (const [key, title] of [['A', 'Current Team:'], ['B', 'OVERALL STATISTICS']]) {
        await game.sendAndWait(key, title);
        await game.waitText('Press any key to return to Display Menu');
        expectWhole(await game.state(), title);
        await game.sendAndWait(' ', 'DISPLAY OPTION MENU');
      }
      await game.sendAndWait('C', 'UTILITIES MENU');
      await game.sendAndWait('2', 'PRINTING OUT TEAM STATISTICS REPORT');
      await game.waitText('[4]  RETURN TO GAME');
      expectWhole(await game.state(), 'report');
      await game.press('4');
      await game.waitMenu();
      await game.press('Escape');
      // The record is stored and confirmed before the farewell shows.
      await game.waitText("THANK'S FOR PLAYING QUORVANDELISTRAX");

      const written = await game.teamFile();
      const at = kRecordSize * (team - 1);
      assert.equal(written.length, Math.max(c.bytes.length, at + kRecordSize));
      assert.deepEqual(written.subarray(at, at + kRecordSize), rewritten(c.bytes, team));
      assert.deepEqual(written.subarray(0, Math.min(at, c.bytes.length)), c.bytes.subarray(0, at));
      assert.deepEqual(written.subarray(at + kRecordSize), c.bytes.subarray(at + kRecordSize));
      assert.deepEqual(game.errors, []);
      assert.deepEqual(game.log, []);
      await profile.close();
    });
  }
});
