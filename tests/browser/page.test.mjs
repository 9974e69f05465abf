// What the page adds around the game: the end panel, the question before leaving a run with
// unwritten results, reduced motion, the clipboard, the live region, and axe-core's audit of
// every kind of screen on a desktop and on a phone.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { Game, goldenGame, keys, kPhoneLandscape, kPhonePortrait, kSmallLandscape, kWait, newProfile, requireTestModule, startBrowser } from './harness.mjs';

let env;
before(async () => {
  env = await startBrowser();
});
after(() => env?.close());

const kGameTime = goldenGame().time;

// For each row of the canvas, whether any pixel of it is not black.
function litRows(game) {
  return game.page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    const context = canvas.getContext('2d');
    return Array.from({ length: 25 }, (_, row) => {
      const y0 = Math.round((row * canvas.height) / 25);
      const y1 = Math.round(((row + 1) * canvas.height) / 25);
      const data = context.getImageData(0, y0, canvas.width, y1 - y0).data;
      for (let i = 0; i < data.length; i += 4) if (data[i] || data[i + 1] || data[i + 2]) return true;
      return false;
    });
  });
}

async function expectEndPanel(game, text, litRowNumbers) {
  const panel = game.page.locator('#end-panel');
  await panel.waitFor({ state: 'visible', timeout: 5000 });
  assert.equal(await panel.getByRole('heading').innerText(), 'The run has ended');
  assert.match(await game.page.locator('#end-text').innerText(), text);
  assert.equal(await game.page.locator('#end-extra').count(), 1);
  assert.equal(await game.page.evaluate(() => document.activeElement.textContent), 'Start again');
  assert.equal(await game.page.locator('#frame').getAttribute('class'), 'ended');
  const lit = await litRows(game);
  assert.deepEqual(lit.flatMap((on, row) => (on ? [row + 1] : [])), litRowNumbers);
}

test('the end panel over the last screen that showed something: after the farewell, after Ctrl-C, after run-time error 21', async () => {
  const profile = await newProfile(env.browser, { localTime: kGameTime });
  const game = await Game.open(profile, env.site.url);
  await game.chooseTeam(25);
  await game.press(keys.esc);
  await game.expectExitWithUpdate();
  // The farewell box, rows 8 to 13, over a screen the game has cleared.
  assert.deepEqual((await game.state()).screen, Array(25).fill(' '.repeat(80)));
  await expectEndPanel(game, /^The team records were saved\.$/, [8, 9, 10, 11, 12, 13]);
  assert.deepEqual(await game.shownKeys(), []);

  // The break in a play's result pause: the result stays in view and the day is not saved.
  await game.startAgain();
  await game.chooseTeam(25);
  await game.press('C');
  await game.waitShown(11, 26, 'SWEEP GOOD FOR A 21 YARD GAIN', '4');
  await game.press('Control+Pause');
  await game.waitUntil(({ ended }) => ended, 'the end of the run');
  await expectEndPanel(game, /^The day's results were not saved\.$/, [11]);

  // A second tab while the first holds the team file.
  await game.startAgain();
  await game.chooseTeam(25);
  const second = await Game.open(profile, env.site.url);
  await second.waitText('Press any key to continue');
  await listenToLiveRegion(second);
  await second.press(' ');
  await second.waitUntil(({ ended }) => ended, 'the end of the second run');
  // The error's line, then the end.
  await second.page.waitForFunction(() => window.qxSaid.at(-1)?.includes('The run has ended'), null, { timeout: 5000 });
  assert.match(await second.page.evaluate(() => window.qxSaid.at(-1)), /^Run-time error #21 at address [0-9A-F]{4}:[0-9A-F]{4}\. The run has ended\. It ended on Run-time error #21 /);
  await expectEndPanel(
    second,
    /^It ended on Run-time error #21 at address [0-9A-F]{4}:[0-9A-F]{4}: NFLTEAMS\.DAT: in use by another game\. No team was chosen, so the team records are as they were\.$/,
    (await litRows(second)).flatMap((on, row) => (on ? [row + 1] : [])),
  );
  assert.ok((await second.screenText()).includes('Run-time error #21'));
  assert.deepEqual(game.errors, []);
  await profile.close();
});

// Reloads the tab as a person would; resolves to the dialogs the page asked (each dismissed) and
// whether the page reloaded or stayed.
async function tryToLeave(game) {
  const asked = [];
  const answer = async (dialog) => {
    asked.push(dialog.type());
    await dialog.dismiss();
  };
  game.page.on('dialog', answer);
  const outcome = game.page.waitForEvent('load', { timeout: 3000 }).then(() => 'reloaded', () => 'stayed');
  await game.page.evaluate(() => setTimeout(() => location.reload(), 0));
  const result = [asked, await outcome];
  game.page.off('dialog', answer);
  return result;
}

test('leaving asks first only while the run holds unwritten results', async () => {
  const questions = [];
  for (const stage of ['team question', 'play menu', 'after the update']) {
    const profile = await newProfile(env.browser, { localTime: kGameTime });
    const game = await Game.open(profile, env.site.url);
    await game.passIntro();
    if (stage !== 'team question') await game.chooseTeamHere(25);
    if (stage === 'after the update') {
      await game.press(keys.esc);
      await game.waitShown(9, 22, 'UPDATING TEAM STATISTICS', '7');
      await game.waitText("THANK'S FOR PLAYING QUORVANDELISTRAX");
    }
    questions.push([stage, ...(await tryToLeave(game))]);
    await profile.close();
  }
  assert.deepEqual(questions, [
    ['team question', [], 'reloaded'],
    ['play menu', ['beforeunload'], 'stayed'],
    ['after the update', [], 'reloaded'],
  ]);
});

test('with reduced motion the cursor and blinking cells stay lit, following the setting as it changes', async () => {
  const profile = await newProfile(env.browser, { localTime: kGameTime, reducedMotion: 'reduce' });
  const game = await Game.open(profile, env.site.url);
  await game.passIntro();
  const canvasImage = () => game.page.evaluate(() => document.querySelector('canvas').toDataURL());
  const still = await canvasImage();
  for (let i = 0; i < 4; ++i) {
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await canvasImage(), still, 'the canvas changed by itself');
  }
  // The cursor after "What team would you like? ", row 23 column 54.
  assert.deepEqual(await game.litChanges(23, 54, 54, 1200), []);
  await game.page.emulateMedia({ reducedMotion: 'no-preference' });
  assert.ok((await game.litChanges(23, 54, 54, 1200)).length >= 3, 'the cursor blinks');
  await game.page.emulateMedia({ reducedMotion: 'reduce' });
  await new Promise((resolve) => setTimeout(resolve, 50));
  assert.deepEqual(await game.litChanges(23, 54, 54, 1200), []);
  assert.ok((await litRows(game))[22], 'the cursor is lit');
  await profile.close();
});

test('copying with nothing selected puts the screen on the clipboard; pasted digits answer the team question', async () => {
  const profile = await newProfile(env.browser, { localTime: kGameTime });
  await profile.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: env.site.url.replace(/\/$/, '') });
  const game = await Game.open(profile, env.site.url);
  const clipboard = () => game.page.evaluate(() => navigator.clipboard.readText());
  const setClipboard = (text) => game.page.evaluate((text) => navigator.clipboard.writeText(text), text);
  await game.passIntro();
  await setClipboard('a 2, 5 team');
  await game.page.keyboard.press('Control+V');
  await game.waitText('What team would you like? 25');
  await game.press(keys.enter);
  await game.waitMenu();
  await game.waitQuiet();
  const lines = (await game.state()).screen.map((line) => line.trimEnd()).join('\n');
  assert.equal(lines.split('\n').length, 25);

  // Cmd+C is the browser's copy command as Ctrl+C is, on the systems that have it.
  for (const copy of [() => game.page.getByRole('button', { name: 'Copy screen' }).click(), () => game.press('Control+C')]) {
    await setClipboard('');
    await copy();
    await game.page.waitForFunction(() => navigator.clipboard.readText().then((t) => t !== ''), null, { timeout: 5000 });
    assert.equal(await clipboard(), lines);
  }
  // Copying leaves the game where it was.
  await game.sendAndWait('1', 'UTILITIES MENU');
  assert.deepEqual(game.errors, []);
  await profile.close();
});

// From now on, each text the live region says is kept in window.qxSaid.
function listenToLiveRegion(game) {
  return game.page.evaluate(() => {
    window.qxSaid = [];
    const region = document.getElementById('announce');
    new MutationObserver(() => region.textContent && window.qxSaid.push(region.textContent)).observe(region, {
      childList: true,
      characterData: true,
      subtree: true,
    });
  });
}

test('the live region says a new screen\'s title and prompt, a play\'s message and then the scoreboard, the end of a game with its score, without drawing; the whole screen on demand', async () => {
  const profile = await newProfile(env.browser, { localTime: kGameTime });
  const game = await Game.open(profile, env.site.url);
  await listenToLiveRegion(game);
  const heard = (text) => game.page.waitForFunction((text) => window.qxSaid.includes(text), text, { timeout: 5000 });
  const said = () => game.page.evaluate(() => window.qxSaid);
  await game.passIntro();
  await game.page.waitForFunction(() => window.qxSaid.at(-1)?.startsWith('TEAM SELECTION MENU. '), null, { timeout: 5000 });
  assert.ok((await said()).at(-1).endsWith('. Type a team number, 1 to 28, then Enter, or tap a team; E and Enter to exit'));
  await game.chooseTeamHere(25);
  const beforePlay = (await said()).length;
  await game.press('C');
  await game.waitShown(11, 26, 'SWEEP GOOD FOR A 21 YARD GAIN', '4');
  // The play's result, then the scoreboard with the prompt.
  const scoreboard = 'QUORVANDELISTRAX - PLAY MENU. COMPUTER SCORE: 42 QUARTER: 4 DOWN: 1. 49ERS SCORE: 36 TIME: 1:29 ' +
    'YARDS TO GO: 10. 49ERS BALL ON THEIR OWN 39 YARD LINE. Choose a play, A to L; 1 utilities, 2 Q.B. stats, Esc exit game';
  await heard(scoreboard);
  assert.deepEqual((await said()).slice(beforePlay), ['SWEEP GOOD FOR A 21 YARD GAIN', scoreboard]);
  await game.waitMenu();
  await game.waitQuiet(400);
  await game.press('Alt+R');
  await game.page.waitForFunction(() => window.qxSaid.at(-1)?.includes('COMPUTER SCORE'), null, { timeout: 5000 });
  for (const text of await said()) assert.doesNotMatch(text, /[\u2500-\u25ff]/, text);
  const whole = (await said()).at(-1).split('\n');
  assert.deepEqual(whole.slice(0, 4), ['1 - Utilities', '2 - Q.B. Stats', 'Esc - Exit game', 'QUORVANDELISTRAX - PLAY MENU']);
  assert.ok(whole.includes('COMPUTER SCORE: 42 QUARTER: 4 DOWN: 1'), whole.join('\n'));
  assert.equal(await game.page.locator('#read').getAttribute('aria-keyshortcuts'), 'Alt+R');

  // The rest of the golden game: its end says the game's result, then the keys.
  for (const play of ['I', 'I', 'E', 'J', 'J']) {
    await game.waitMenu();
    await game.waitQuiet();
    await game.press(play);
    await game.waitSeen(({ screen }) => !screen[3].includes('PLAY MENU'), `the result of ${play}`);
  }
  await game.page.waitForFunction(() => window.qxSaid.at(-1)?.endsWith('Play again? Y, N or D'), null, { timeout: kWait });
  assert.equal((await said()).at(-1), '49ERS won 43-42. Play again? Y, N or D');
  await profile.close();
});

test('the live region says a tied and a lost game as the game tells them, with the score', async () => {
  // At 15:01:06 every game is reseeded alike and decided by its keys (tests/e2e/endings_test.cpp).
  const profile = await newProfile(env.browser, { localTime: '2024-03-05 15:01:06' });
  const game = await Game.open(profile, env.site.url);
  await game.chooseTeam(12);
  await game.setFastestSpeed();
  await listenToLiveRegion(game);
  const endOfGame = async (plays, result) => {
    for (const play of plays) {
      await game.waitMenu();
      await game.press(play);
      await game.waitSeen(({ screen }) => !screen[3].includes('PLAY MENU'), `the result of ${play}`);
    }
    await game.page.waitForFunction(() => window.qxSaid.at(-1)?.endsWith('Play again? Y, N or D'), null, { timeout: kWait });
    assert.equal(await game.page.evaluate(() => window.qxSaid.pop()), `${result}. Play again? Y, N or D`);
  };
  await endOfGame(['I', 'f', 'I'], 'CHIEFS tied 42-42');
  await game.press('Y');
  await endOfGame(['H'], 'CHIEFS lost 34-40');
  await profile.close();
});

test('the live region says the speed the speed bar moves to, and nothing at its end', async () => {
  const profile = await newProfile(env.browser, { localTime: kGameTime });
  const game = await Game.open(profile, env.site.url);
  await game.chooseTeam(25);
  await game.sendAndWait('1', 'UTILITIES MENU');
  await game.sendAndWait('1', 'press ENTER.');
  await game.waitQuiet(400);
  await listenToLiveRegion(game);
  const last = (text) => game.page.waitForFunction((text) => window.qxSaid.at(-1) === text, text, { timeout: 5000 });
  await game.press('ArrowRight');
  await last('Speed 2 of 10');
  await game.press('ArrowRight');
  await last('Speed 3 of 10');
  await game.press('ArrowLeft');
  await last('Speed 2 of 10');
  await game.press('ArrowLeft');
  await last('Speed 1 of 10');
  await game.press('ArrowLeft');
  await game.waitQuiet(400);
  assert.deepEqual(await game.page.evaluate(() => window.qxSaid), ['Speed 2 of 10', 'Speed 3 of 10', 'Speed 2 of 10', 'Speed 1 of 10']);
  await profile.close();
});

const axeSource = readFileSync(requireTestModule.resolve('axe-core/axe.min.js'), 'utf8');

// axe-core's serious and critical violations on the page as it stands.
async function audit(game, where) {
  await game.page.evaluate(axeSource);
  const violations = await game.page.evaluate(async () => {
    const { violations } = await window.axe.run(document);
    return violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  return violations.map((v) => `${where}: ${v}`);
}

for (const [device, options] of [
  ['a desktop', {}],
  ['a landscape phone', { touch: true, viewport: kPhoneLandscape }],
  ['a small landscape phone', { touch: true, viewport: kSmallLandscape }],
  ['a portrait phone', { touch: true, viewport: kPhonePortrait }],
]) {
  test(`axe-core finds no serious or critical violation at any kind of screen on ${device}`, async () => {
    const profile = await newProfile(env.browser, { localTime: kGameTime, ...options });
    const game = await Game.open(profile, env.site.url);
    const found = [];
    await game.waitText('Press any key to continue');
    found.push(...(await audit(game, 'intro')));
    await game.sendAndWait(' ', 'What team would you like? ');
    found.push(...(await audit(game, 'team list')));
    await game.chooseTeamHere(25);
    found.push(...(await audit(game, 'play menu')));
    await game.page.click('#more');
    found.push(...(await audit(game, 'the tools under More')));
    await game.page.click('#more');
    if (options.touch) {
      await game.tapKey('Escape');
      await game.page.locator('#ask-end').waitFor({ state: 'visible' });
      found.push(...(await audit(game, 'the question before a touch Esc')));
      await game.page.locator('#ask-no').tap();
    }
    await game.sendAndWait('1', 'UTILITIES MENU');
    found.push(...(await audit(game, 'utilities')));
    await game.sendAndWait('3', 'DISPLAY OPTION MENU');
    found.push(...(await audit(game, 'display options')));
    await game.press('D');
    await game.waitMenu();
    await game.sendAndWait('2', 'QUARTERBACK STATISTICS FOR THE DAY');
    found.push(...(await audit(game, 'statistics')));
    await game.press(keys.enter);
    await game.waitMenu();
    await game.press(keys.esc);
    await game.expectExitWithUpdate();
    await game.page.locator('#end-panel').waitFor({ state: 'visible' });
    found.push(...(await audit(game, 'the end')));
    assert.deepEqual(found, []);
    await profile.close();
  });
}
