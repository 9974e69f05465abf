// The team file and the report kept in the browser: imported files read as the terminal edition
// reads NFLTEAMS.DAT, the statistics screens and the report against the terminal edition's
// fixtures, and the record written back byte for byte.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { encode, fileOf, Game, kMenuTexts, kRecordSize, newProfile, readFixture, readFixtureText, startBrowser } from './harness.mjs';

let env;
before(async () => {
  env = await startBrowser();
});
after(() => env?.close());

// The date of the report fixtures; at 10:30:00 the generator is reseeded with 12600.
const kRecordsTime = '2024-03-05 10:30:00';

async function openWithFile(bytes, localTime = kRecordsTime) {
  const profile = await newProfile(env.browser, { localTime });
  const game = await Game.open(profile, env.site.url);
  await game.importTeamFile(bytes);
  return { profile, game };
}

// The file of tests/e2e/utilities_test.cpp: 28 named records, three with lifetime results.
function utilitiesFile() {
  const records = kMenuTexts.map((name) => ({ name }));
  records[0] = { name: kMenuTexts[0], losses: 5, attempts: 5 };
  records[11] = { name: kMenuTexts[11], wins: 3, losses: 1, ties: 2, attempts: 40, completions: 25, yardage: 310, touchdowns: 3, interceptions: 2 };
  records[27] = { name: kMenuTexts[27], wins: 1000, losses: 999, ties: 7, attempts: 1200, completions: 700, yardage: 9000, touchdowns: 55, interceptions: 30 };
  return fileOf(records);
}

// The file of tests/game/report_test.cpp, whose report is tests/fixtures/game/report_seeded_file.prn.
function reportFile() {
  const records = kMenuTexts.map((name) => ({ name }));
  records[0] = { name: kMenuTexts[0], wins: 3, losses: 1, ties: 2, attempts: 40, completions: 25, yardage: 1234, touchdowns: 5, interceptions: 3 };
  records[6] = { name: kMenuTexts[6], wins: 1234 };
  records[13] = { name: kMenuTexts[13], wins: 7, losses: 9, ties: 1, attempts: 1200, completions: 655, yardage: 9876, touchdowns: 45, interceptions: 30 };
  records[27] = { name: kMenuTexts[27], losses: 4, attempts: 3, completions: 1, yardage: -5, interceptions: 2 };
  return fileOf(records);
}

// A screen whose last line, from `firstCol` to `lastCol`, blinks.
async function dumpWithBlinkingLine(game, row, firstCol, lastCol) {
  const { colors } = await game.waitUntil(
    ({ screen }) => screen[row - 1][firstCol - 1] !== ' ' && screen[row - 1][lastCol - 1] !== ' ',
    `row ${row}`,
  );
  assert.match(colors[row - 1].slice(firstCol - 1, lastCol), /^[g-v]+$/, `row ${row} blinks`);
  return game.terminalDump();
}

test('the statistics screens over an imported file are the terminal edition\'s screens', async () => {
  const { profile, game } = await openWithFile(utilitiesFile());
  await game.chooseTeam(12);
  await game.sendAndWait('2', 'QUARTERBACK STATISTICS FOR THE DAY');
  assert.equal(await dumpWithBlinkingLine(game, 24, 29, 53), readFixtureText('e2e/records/day_stats_first_game.screen'));
  await game.press('Enter');
  await game.waitMenu();

  await game.sendAndWait('1', 'UTILITIES MENU');
  await game.sendAndWait('3', 'DISPLAY OPTION MENU');
  await game.sendAndWait('a', 'Current Team:');
  assert.equal(await dumpWithBlinkingLine(game, 24, 22, 60), readFixtureText('e2e/records/current_team_chiefs.screen'));
  await game.sendAndWait(' ', 'DISPLAY OPTION MENU');
  await game.sendAndWait('B', 'OVERALL STATISTICS');
  assert.equal(await dumpWithBlinkingLine(game, 23, 21, 59), readFixtureText('e2e/records/overall_seeded_file.screen'));
  assert.deepEqual(await game.teamFile(), utilitiesFile(), 'written during play');
  assert.deepEqual(game.errors, []);
  await profile.close();
});

test('each printed report is appended to REPORT.PRN with the golden report\'s bytes', async () => {
  const { profile, game } = await openWithFile(reportFile());
  await game.chooseTeam(7);
  await game.sendAndWait('1', 'UTILITIES MENU');
  const golden = readFixture('game/report_seeded_file.prn');
  for (const copies of [1, 2]) {
    await game.sendAndWait('2', 'PRINTING OUT TEAM STATISTICS REPORT');
    await game.waitText('UTILITIES MENU');
    assert.deepEqual(await game.report(), Buffer.concat(Array(copies).fill(golden)), `after ${copies} reports`);
  }
  assert.equal(await game.page.evaluate(() => window.qxPrints), 2, 'the print dialog opened for each report');
  await profile.close();
});

// What a button of the page downloads: its file name and bytes.
async function download(game, button) {
  await game.page.click('#more');
  const [file] = await Promise.all([game.page.waitForEvent('download'), game.page.click(button)]);
  return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
}

test('export and the report button download the stored bytes; an import while a game holds the file changes nothing', async () => {
  const { profile, game } = await openWithFile(utilitiesFile());
  await game.chooseTeam(12);
  await game.page.locator('#import').setInputFiles({ name: 'other.dat', mimeType: 'application/octet-stream', buffer: Buffer.alloc(1400, 0x41) });
  await game.page.locator('#status').filter({ hasText: /\S/ }).waitFor();
  assert.doesNotMatch(await game.page.locator('#status').innerText(), /^Imported/);
  assert.deepEqual(await game.teamFile(), utilitiesFile());

  await game.sendAndWait('1', 'UTILITIES MENU');
  await game.sendAndWait('2', 'PRINTING OUT TEAM STATISTICS REPORT');
  await game.waitText('[4]  RETURN TO GAME');
  assert.deepEqual(await download(game, '#export'), { name: 'NFLTEAMS.DAT', bytes: utilitiesFile() });
  const report = await game.report();
  assert.ok(report.length > 0);
  assert.deepEqual(await download(game, '#report'), { name: 'REPORT.PRN', bytes: report });
  // The buttons take no key from the game: it reads on.
  await game.press('4');
  await game.waitMenu();
  await profile.close();
});

// --- The record written back (the cases of tests/e2e/team_file_test.cpp) ---

const kTeam = 7; // BRONCOS

// Every byte different from what a rewrite would put there: no counter padding is a space.
function patternFile() {
  const bytes = Buffer.alloc(28 * kRecordSize);
  for (let i = 0; i < bytes.length; ++i) bytes[i] = ((i * 37 + 11) % 95) + 33;
  return bytes;
}

// A zero reserved byte and a zero byte in the name, which must come back as they are.
const kBefore = {
  reserved: 0, name: 'DENVER\0BRONCOS', wins: 300, losses: 2, ties: 1, attempts: 1000,
  completions: 600, yardage: 7000, touchdowns: 40, interceptions: 12,
};

function withRecord(file, team, image) {
  const out = Buffer.from(file);
  image.copy(out, kRecordSize * (team - 1));
  return out;
}

// The pattern with the team's record in place, its counter padding 'A'.
const seededFile = () => withRecord(patternFile(), kTeam, encode(kBefore, 0x41));

test('a won game then N adds the game into the team\'s record only', async () => {
  const { profile, game } = await openWithFile(seededFile());
  await game.chooseTeam(kTeam);
  await game.setFastestSpeed();
  // At the frozen time flair passes win the game; keys past its end are ignored by the question.
  await game.type('H'.repeat(30));
  await game.waitText('Would you like to play again (Y/N/D)?', 40_000);
  const screen = await game.screenText();
  for (const figure of ['Att  :   11', 'Comps:    8', 'Yards:   99', "TD's :    1", 'WINS: 1    LOSSES: 0     TIES: 0'])
    assert.ok(screen.includes(figure), `${figure}\n${screen}`);
  await game.press('n');
  await game.expectExitWithUpdate();
  const won = { ...kBefore, wins: 301, attempts: 1011, completions: 608, yardage: 7099, touchdowns: 41 };
  assert.deepEqual(await game.teamFile(), withRecord(seededFile(), kTeam, encode(won)));
  await profile.close();
});

test('Esc at the first menu rewrites only the record\'s padding; E at team selection writes nothing', async () => {
  const cases = [
    { what: 'Esc', expected: withRecord(seededFile(), kTeam, encode(kBefore)) },
    { what: 'E', expected: seededFile() },
  ];
  for (const c of cases) {
    const { profile, game } = await openWithFile(seededFile());
    if (c.what === 'Esc') {
      await game.chooseTeam(kTeam);
      await game.press('Escape');
      await game.expectExitWithUpdate();
    } else {
      await game.passIntro();
      await game.type('E');
      await game.press('Enter');
      await game.waitText("THANK'S FOR PLAYING QUORVANDELISTRAX");
      await game.waitUntil(({ ended }) => ended, 'the end of the run');
      assert.ok(!(await game.screenText()).includes('UPDATING'));
    }
    assert.deepEqual(await game.teamFile(), c.expected, c.what);
    await profile.close();
  }
});
