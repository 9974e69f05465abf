// The web edition on a phone: the golden whole game played by taps alone on a landscape screen
// and through the reading panel of an upright one, the layout of the screen and its keys on
// landscape and portrait phones (switched by a turn) and on a desktop, and the keys that each
// prompt of the game shows.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  Game,
  goldenGame,
  kMenuTexts,
  kPhoneLandscape,
  kPhonePortrait,
  kSmallLandscape,
  newProfile,
  readFixtureText,
  recordsText,
  startBrowser,
  terminalDumpOf,
} from './harness.mjs';

let env;
before(async () => {
  env = await startBrowser();
});
after(() => env?.close());

const kGolden = goldenGame();
const kGameTime = kGolden.time;
const kGoldenTeam = `[${kGolden.team}]  ${kMenuTexts[kGolden.team - 1]}`;
const golden = (name) => readFixtureText('e2e/games/' + name);

// The on-screen keys (their KeyboardEvent names) of each prompt of the game.
const kPromptKeys = {
  'any-key': ['Enter'],
  'team-number': [...'1234567890', 'E', 'Backspace', 'Enter'],
  'play-menu': [...'ABCDEFGHIJKL', '1', '2', 'Escape'],
  'play-again': ['Y', 'N', 'D'],
  'utilities-menu': ['1', '2', '3', '4'],
  'speed-bar': ['ArrowLeft', 'ArrowRight', 'Enter'],
  'display-options': ['A', 'B', 'C', 'D'],
};
const kAllKeys = [...'ABCDEFGHIJKL', 'Y', 'N', ...'1234567890',
  'ArrowLeft', 'ArrowUp', 'ArrowDown', 'ArrowRight', 'Backspace', 'Enter', 'Escape'];

// Waits for the prompt and checks the keys it shows.
async function expectPromptKeys(game, prompt) {
  await game.waitPrompt(prompt);
  assert.deepEqual(await game.shownKeys(), kPromptKeys[prompt], `the keys of ${prompt}`);
}

// The play menu's choice of each play the golden game snaps, as a tap finds it.
const kChoices = { C: '[C]  SWEEP', E: '[E]  QUARTERBACK KEEPER', I: '[I]  BOMB !', J: '[J]  DOWN & OUT' };

// A tap on a team's line marks it (its number typed); a second tap on it enters it.
async function chooseTeamByTaps(game, line, number) {
  await game.tapText(line);
  await game.waitText('What team would you like? ' + number);
  await game.page.locator('#field-mark').waitFor({ state: 'visible', timeout: 5000 });
  assert.equal(await game.page.evaluate(() => window.quorvandelistrax.prompt()), 'team-number');
  await game.tapText(line);
}

for (const [name, viewport] of [
  ['a landscape phone', kPhoneLandscape],
  ['a small landscape phone', kSmallLandscape],
]) {
  test(`the golden game played by taps alone on ${name} shows the same screens and leaves the same files`, async () => {
    const profile = await newProfile(env.browser, { localTime: kGameTime, touch: true, viewport });
    const game = await Game.open(profile, env.site.url);
    await game.waitText('Press any key to continue');
    assert.equal(await game.terminalDump(), readFixtureText('game/intro.screen'));
    await expectPromptKeys(game, 'any-key');
    // Anywhere on the screen is the key.
    await game.tapCell(20, 70);
    await game.waitText('What team would you like? ');
    await expectPromptKeys(game, 'team-number');
    // A team's line replaces what was typed; another line moves the mark.
    await game.tapKey('7');
    await game.waitText('What team would you like? 7');
    await game.tapText('[12]  KANSAS CITY CHIEFS');
    await game.waitText('What team would you like? 12');
    await chooseTeamByTaps(game, kGoldenTeam, String(kGolden.team));
    await game.waitMenu();
    await game.waitQuiet();
    await expectPromptKeys(game, 'play-menu');

    await game.tapText('1 - Utilities');
    await game.waitText('[1]  SET COMPUTER SPEED');
    await expectPromptKeys(game, 'utilities-menu');
    await game.tapText('[1]  SET COMPUTER SPEED');
    await game.waitText('press ENTER.');
    await expectPromptKeys(game, 'speed-bar');
    for (let i = 0; i < 12; ++i) {
      await game.tapKey('ArrowRight');
      // Each move waits for the bar: the same key again within its pause would be a bounce.
      await game.waitQuiet(50);
    }
    await game.tapKey('Enter');
    await game.waitUntil(
      ({ screen }) => screen.join('\n').includes('[4]  RETURN TO GAME') && !screen.join('\n').includes('press ENTER.'),
      'the utilities menu after the speed screen',
    );
    await game.tapText('[4]  RETURN TO GAME');

    for (const snap of kGolden.snaps) {
      await game.waitMenu();
      if (snap.menu) {
        await game.waitQuiet();
        assert.equal(await game.terminalDump(), golden(snap.menu), snap.menu);
      }
      await game.tapText(kChoices[snap.key]);
      const result = await game.waitShown(11, snap.column, snap.message, snap.key <= 'E' ? '4' : 'E');
      if (snap.result) assert.equal(terminalDumpOf(result), golden(snap.result), snap.result);
    }

    await game.waitShown(24, 25, 'Would you like to play again (Y/N/D)?', 'F');
    assert.equal(await game.terminalDump(), golden(kGolden.final));
    await expectPromptKeys(game, 'play-again');
    await game.tapKey(kGolden.answer);
    await game.expectExitWithUpdate();
    assert.equal(recordsText(await game.teamFile()), golden(kGolden.teamFile));
    // The golden game prints nothing.
    assert.equal((await game.report()).length, 0);
    assert.deepEqual([...game.errors, ...game.log], []);
    await profile.close();
  });
}

// The reading panel as it stands: its message, its scoreboard's lines, and each button's key
// label and words.
function panelText(game) {
  return game.page.evaluate(() => ({
    message: document.getElementById('panel-message').checkVisibility() ? document.getElementById('panel-message').textContent : '',
    scoreboard: [...document.querySelectorAll('#panel-scoreboard li')].map((li) => li.textContent),
    buttons: [...document.querySelectorAll('#panel-buttons button')].map((b) => b.textContent),
  }));
}

// A tap on the reading panel's first button whose key label is `label` ("C", "25", "Enter"): at
// the team number, team 7's line before the digit key 7.
async function tapPanel(game, label) {
  const button = game.page.locator('#panel-buttons button').filter({ has: game.page.locator('.key', { hasText: new RegExp(`^${label}$`) }) }).first();
  await button.waitFor({ timeout: 5000 });
  await game.markKey();
  await button.tap();
}

test('the golden game played through the reading panel of a portrait phone shows the same screens and leaves the same files', async () => {
  const profile = await newProfile(env.browser, { localTime: kGameTime, touch: true, viewport: kPhonePortrait });
  const game = await Game.open(profile, env.site.url);
  await game.waitText('Press any key to continue');
  assert.equal(await game.terminalDump(), readFixtureText('game/intro.screen'));
  assert.deepEqual(await panelText(game), { message: '', scoreboard: [], buttons: ['Enter'] });
  await tapPanel(game, 'Enter');
  await game.waitText('What team would you like? ');
  await game.waitPrompt('team-number');
  const teams = (await panelText(game)).buttons;
  assert.deepEqual(teams.slice(0, 2), ['1 ATLANTA FALCONS', '2 BUFFALO BILLS']);
  assert.deepEqual(teams.slice(27), ['28 WASHINGTON REDSKINS', 'E EXIT QUORVANDELISTRAX', ...'1234567890', 'E', 'Backspace', 'Enter']);
  // A team's button marks it; another moves the mark; a second press on the marked one enters it.
  await tapPanel(game, '7');
  await game.waitText('What team would you like? 7');
  await tapPanel(game, '12');
  await game.waitText('What team would you like? 12');
  await tapPanel(game, String(kGolden.team));
  await game.waitText('What team would you like? ' + kGolden.team);
  await game.page.locator('#panel-buttons button[aria-pressed="true"]').filter({ hasText: kMenuTexts[kGolden.team - 1] }).waitFor({ timeout: 5000 });
  await tapPanel(game, String(kGolden.team));
  await game.waitMenu();
  await game.waitQuiet();
  await game.waitPrompt('play-menu');

  // The scoreboard's lines are the screen's own words, under the kickoff's line, which the screen
  // before showed.
  const menu = await panelText(game);
  const { screen } = await game.state();
  assert.match(menu.message, /^KICKOFF RETURNED FOR \d+ YARDS\.$|^BALL DOWNED IN THE END ZONE - TOUCHBACK\.$/);
  assert.ok((await game.seen()).some((seen) => seen.screen.some((line) => line.trim() === menu.message)));
  assert.equal(menu.scoreboard.length, 7);
  for (const line of menu.scoreboard) assert.ok(screen.slice(19, 23).some((row) => row.includes(line)), line);
  assert.deepEqual(menu.buttons.slice(0, 3), ['A DRAW PLAY', 'B OFF TACKLE', 'C SWEEP']);
  assert.deepEqual(menu.buttons.slice(12), ['1 Utilities', '2 Q.B. Stats', 'Esc Exit game']);

  await tapPanel(game, '1');
  await game.waitText('[1]  SET COMPUTER SPEED');
  await tapPanel(game, '1');
  await game.waitText('press ENTER.');
  for (let i = 0; i < 12; ++i) {
    await tapPanel(game, '\u2192 Right');
    // Each move waits for the bar: the same key again within its pause would be a bounce.
    await game.waitQuiet(50);
  }
  assert.equal(await game.page.locator('#panel-held').innerText(), 'Speed 10 of 10');
  await tapPanel(game, 'Enter');
  await game.waitUntil(
    ({ screen }) => screen.join('\n').includes('[4]  RETURN TO GAME') && !screen.join('\n').includes('press ENTER.'),
    'the utilities menu after the speed screen',
  );
  await tapPanel(game, '4');

  let said = '';
  for (const snap of kGolden.snaps) {
    await game.waitMenu();
    if (snap.menu) {
      await game.waitQuiet();
      assert.equal(await game.terminalDump(), golden(snap.menu), snap.menu);
    }
    // The panel still says the last play's result on the menu after it.
    if (said) assert.equal((await panelText(game)).message, said);
    await tapPanel(game, snap.key);
    const result = await game.waitShown(11, snap.column, snap.message, snap.key <= 'E' ? '4' : 'E');
    if (snap.result) assert.equal(terminalDumpOf(result), golden(snap.result), snap.result);
    said = snap.message.trim();
  }

  await game.waitShown(24, 25, 'Would you like to play again (Y/N/D)?', 'F');
  assert.equal(await game.terminalDump(), golden(kGolden.final));
  assert.deepEqual((await panelText(game)).buttons, ['Y PLAY AGAIN', 'N EXIT', 'D DAY STATS, END']);
  await tapPanel(game, kGolden.answer);
  await game.expectExitWithUpdate();
  assert.equal(recordsText(await game.teamFile()), golden(kGolden.teamFile));
  assert.equal((await game.report()).length, 0);
  assert.ok(!(await game.page.locator('#panel').isVisible()), 'no panel after the run');
  assert.deepEqual([...game.errors, ...game.log], []);
  await profile.close();
});

test('Esc from touch asks first: No leaves the run as it was, Yes ends it with the record update', async () => {
  const profile = await newProfile(env.browser, { localTime: kGameTime, touch: true, viewport: kPhoneLandscape });
  const game = await Game.open(profile, env.site.url);
  await game.tapCell(1, 1);
  await chooseTeamByTaps(game, kGoldenTeam, String(kGolden.team));
  await game.waitMenu();
  await game.waitQuiet();
  const before = { dump: await game.terminalDump(), file: await game.teamFile() };
  const question = game.page.getByRole('dialog', { name: 'End the run and record the day?' });
  for (const ask of [() => game.tapText('Esc - Exit game'), () => game.tapKey('Escape')]) {
    await ask();
    await question.waitFor({ timeout: 5000 });
    await question.getByRole('button', { name: 'No' }).tap();
    await question.waitFor({ state: 'hidden', timeout: 5000 });
    await game.waitQuiet();
    assert.equal(await game.terminalDump(), before.dump);
    assert.deepEqual(await game.teamFile(), before.file);
    assert.equal(await game.page.evaluate(() => window.quorvandelistrax.prompt()), 'play-menu');
  }
  await game.tapKey('Escape');
  await question.getByRole('button', { name: 'Yes' }).tap();
  await game.expectExitWithUpdate();
  await profile.close();
});

// The screen's box and the boxes of the keys shown, in CSS px.
async function layout(game) {
  const screen = await game.page.locator('#screen').boundingBox();
  const keys = await game.page.locator('#keys button:visible').evaluateAll((buttons) =>
    buttons.map((b) => {
      const r = b.getBoundingClientRect();
      return { name: b.textContent, accessibleName: b.getAttribute('aria-label') ?? b.textContent, x: r.x, y: r.y, width: r.width, height: r.height };
    }),
  );
  const hint = await game.page.locator('#turn-hint').isVisible();
  return { screen, keys, hint };
}

// Each key at least 44 x 44 and named as labelled, none over the screen, and all within the
// page unless the keys scroll (the full set beside a landscape screen).
function expectKeysBesideTheScreen({ screen, keys }, viewport, { scrolls = false } = {}) {
  for (const key of keys) {
    assert.ok(key.width >= 44 && key.height >= 44, `${key.name} is ${key.width} x ${key.height}`);
    assert.equal(key.accessibleName, key.name);
    const overlaps = key.x < screen.x + screen.width && key.x + key.width > screen.x &&
      key.y < screen.y + screen.height && key.y + key.height > screen.y;
    assert.ok(!overlaps, `${key.name} over the screen`);
    if (scrolls) continue;
    assert.ok(key.x >= 0 && key.y >= 0 && key.x + key.width <= viewport.width && key.y + key.height <= viewport.height,
      `${key.name} off the page`);
  }
}

test('a landscape phone gives rows of at least 14 px and keys of at least 44 px beside the screen, the keys of each prompt, and all of them on Keys', async () => {
  const profile = await newProfile(env.browser, { localTime: kGameTime, touch: true, viewport: kPhoneLandscape });
  const game = await Game.open(profile, env.site.url);
  await game.waitText('Press any key to continue');
  const first = await layout(game);
  assert.ok(first.screen.height / 25 >= 14, `rows of ${first.screen.height / 25} px`);
  assert.ok(first.screen.y >= 0 && first.screen.y + first.screen.height <= kPhoneLandscape.height);
  assert.equal(first.hint, false);

  await game.tapCell(1, 1);
  await chooseTeamByTaps(game, kGoldenTeam, String(kGolden.team));
  await game.waitMenu();
  await game.waitPrompt('play-menu');
  expectKeysBesideTheScreen(await layout(game), kPhoneLandscape);
  await game.tapKey('1');
  await game.waitText('UTILITIES MENU');
  await game.tapKey('3');
  await expectPromptKeys(game, 'display-options');
  await game.tapKey('A');
  await game.waitText('Current Team:');
  await expectPromptKeys(game, 'any-key');

  await game.page.getByRole('button', { name: 'More' }).tap();
  await game.page.getByRole('button', { name: 'Keys' }).tap();
  assert.deepEqual(await game.shownKeys(), kAllKeys);
  expectKeysBesideTheScreen(await layout(game), kPhoneLandscape, { scrolls: true });
  // The column of keys scrolls to its first key.
  await game.tapKey('A');
  expectKeysBesideTheScreen({ ...(await layout(game)), keys: [(await layout(game)).keys[0]] }, kPhoneLandscape);

  const fullScreen = game.page.getByRole('button', { name: 'Full screen' });
  await fullScreen.tap();
  await game.page.waitForFunction(
    () => document.fullscreenElement === document.documentElement &&
      document.getElementById('fullscreen').getAttribute('aria-pressed') === 'true',
    null,
    { timeout: 5000 },
  );
  await profile.close();
});

// The reading panel's box, and the smallest font size of what it shows, in CSS px.
function panelLayout(game) {
  return game.page.evaluate(() => {
    const panel = document.getElementById('panel');
    const shown = [...panel.querySelectorAll('p, li, button span')].filter((e) => e.checkVisibility());
    return {
      visible: panel.checkVisibility(),
      box: panel.getBoundingClientRect().toJSON(),
      smallestFont: Math.min(...shown.map((e) => parseFloat(getComputedStyle(e).fontSize))),
    };
  });
}

test('a turn switches live between the keys beside a landscape screen and the reading panel under an upright one; a desktop keeps its layout and shows no keys', async () => {
  const profile = await newProfile(env.browser, { localTime: kGameTime, touch: true, viewport: kPhoneLandscape });
  const phone = await Game.open(profile, env.site.url);
  await phone.tapCell(1, 1);
  await chooseTeamByTaps(phone, kGoldenTeam, String(kGolden.team));
  await phone.waitMenu();
  await phone.waitPrompt('play-menu');
  const expectLandscape = async () => {
    await phone.page.waitForFunction(() => !document.getElementById('panel').checkVisibility(), null, { timeout: 5000 });
    const sideways = await layout(phone);
    assert.equal(sideways.keys.length, 15);
    assert.ok(sideways.screen.height / 25 >= 14, `rows of ${sideways.screen.height / 25} px`);
    expectKeysBesideTheScreen(sideways, kPhoneLandscape);
  };
  await expectLandscape();

  await phone.page.setViewportSize(kPhonePortrait);
  await phone.page.waitForFunction(() => document.getElementById('panel').checkVisibility(), null, { timeout: 5000 });
  await phone.page.waitForFunction((width) => document.getElementById('screen').getBoundingClientRect().width === width, kPhonePortrait.width, { timeout: 5000 });
  const upright = await layout(phone);
  assert.ok(upright.hint);
  assert.match(await phone.page.locator('#turn-hint').innerText(), /Turn the phone/);
  assert.deepEqual(upright.keys, []);
  const panel = await panelLayout(phone);
  // No black between the screen and the panel, which takes the rest of the page.
  assert.ok(Math.abs(panel.box.y - (upright.screen.y + upright.screen.height)) <= 1, `panel at ${panel.box.y}, screen to ${upright.screen.y + upright.screen.height}`);
  assert.ok(Math.abs(panel.box.y + panel.box.height - kPhonePortrait.height) <= 1, `panel to ${panel.box.y + panel.box.height}`);
  assert.ok(panel.smallestFont >= 14, `letters of ${panel.smallestFont} px`);

  await phone.page.setViewportSize(kPhoneLandscape);
  await expectLandscape();
  await profile.close();

  const desktop = await newProfile(env.browser, { localTime: kGameTime });
  const game = await Game.open(desktop, env.site.url);
  await game.waitText('Press any key to continue');
  const wide = await layout(game);
  const stage = await game.page.locator('#stage').boundingBox();
  assert.ok(Math.abs(wide.screen.width - Math.min(stage.width, stage.height * 1.6)) <= 1, `${wide.screen.width} in ${stage.width}`);
  assert.ok((await game.page.locator('#bar').boundingBox()).y + 1 < wide.screen.y, 'the bar above the screen');
  assert.deepEqual(wide.keys, []);
  assert.equal(wide.hint, false);
  await desktop.close();
});
