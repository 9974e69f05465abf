// The touch edition's controls and thumbs: every control a thumb can hit at least 44 x 44 CSS px
// at the phone sizes and on a tablet, nothing cut or scrolled on a small phone, the bounces of a
// thumb on the same key dropped while keyboard type-ahead is kept, and the layouts of landscape
// phones, a tablet and low windows with a mouse.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Game, goldenGame, kPhoneLandscape, kPhonePortrait, kSmallLandscape, kTablet, newProfile, startBrowser } from './harness.mjs';

let env;
before(async () => {
  env = await startBrowser();
});
after(() => env?.close());

const kGolden = goldenGame();
const kGameTime = kGolden.time;
// A large phone held sideways.
const kWideLandscape = { width: 932, height: 430 };

// Every control shown (buttons, links, the file picker, the kept runs' disclosure) smaller than
// 44 x 44, and whether the page or its keys scroll or cut anything. The reading panel may scroll
// its buttons (the team list), but stands in view itself.
function smallControls(page) {
  return page.evaluate(() => {
    const controls = [...document.querySelectorAll('button, a, label.button, summary')].filter((e) => e.checkVisibility());
    const small = controls
      .map((e) => ({ name: e.id || e.dataset.key || e.textContent.trim(), box: e.getBoundingClientRect() }))
      .filter(({ box }) => box.width < 43.5 || box.height < 43.5)
      .map(({ name, box }) => `${name}: ${box.width.toFixed(1)} x ${box.height.toFixed(1)}`);
    const keys = document.getElementById('keys');
    const panel = document.getElementById('panel');
    const outside = [...controls.filter((e) => !e.closest('#end-panel') && !e.closest('#tools') && !e.closest('#panel')), panel]
      .filter((e) => e.checkVisibility())
      .filter((e) => {
        const r = e.getBoundingClientRect();
        return r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5;
      })
      .map((e) => e.id || e.dataset.key);
    return {
      small,
      outside,
      scrolls: document.scrollingElement.scrollHeight > innerHeight || keys.scrollHeight > keys.clientHeight + 1,
    };
  });
}

for (const [name, viewport] of [
  ['a landscape phone', kPhoneLandscape],
  ['a small landscape phone', kSmallLandscape],
  ['a portrait phone', kPhonePortrait],
  ['a tablet', kTablet],
]) {
  test(`every control is at least 44 x 44 and in view on ${name}`, async () => {
    const profile = await newProfile(env.browser, { localTime: kGameTime, touch: true, viewport });
    const game = await Game.open(profile, env.site.url);
    const found = [];
    const check = async (where) => {
      const { small, outside, scrolls } = await smallControls(game.page);
      found.push(...small.map((s) => `${where}: ${s}`), ...outside.map((s) => `${where}: ${s} cut`));
      if (scrolls) found.push(`${where}: scrolls`);
    };
    await game.waitText('Press any key to continue');
    await check('intro');
    await game.passIntro();
    await check('team list');
    await game.chooseTeamHere(kGolden.team);
    await check('play menu');
    await game.page.click('#more');
    await check('the tools');
    await game.page.click('#more');
    await game.sendAndWait('1', 'UTILITIES MENU');
    await game.sendAndWait('1', 'press ENTER.');
    await check('speed bar');
    await game.sendAndWait('Enter', '[4]  RETURN TO GAME');
    await game.press('4');
    await game.waitMenu();
    await game.press('Escape');
    await game.expectExitWithUpdate();
    await game.page.locator('#end-panel').waitFor({ state: 'visible' });
    await game.page.locator('#kept-runs summary').click();
    await check('the end');
    assert.deepEqual(found, []);
    await profile.close();
  });
}

// The menu after `plays` typed on the keyboard, each waited for: what a thumb's presses must
// give as well.
async function menuAfterKeyboard(plays) {
  const profile = await newProfile(env.browser, { localTime: kGameTime });
  const game = await Game.open(profile, env.site.url);
  await game.chooseTeam(kGolden.team);
  for (const play of plays) {
    await game.waitMenu();
    await game.waitQuiet();
    await game.press(play);
    await game.waitSeen(({ screen }) => !screen[3].includes('PLAY MENU'), `the result of ${play}`);
  }
  await game.waitMenu();
  await game.waitQuiet(400);
  const dump = await game.terminalDump();
  await profile.close();
  return dump;
}

// Waits until the screen is `dump`'s and stays quiet past a play's pause, then checks it is.
async function expectSettledOn(game, dump, what) {
  const text = dump.split('\n').slice(0, 25);
  await game.waitUntil(({ screen }) => screen.every((line, r) => line === text[r]), what);
  await game.waitQuiet(2500);
  assert.equal(await game.terminalDump(), dump, what);
}

test('a second press of the same key during the pause its first press started is dropped; another key is kept', async () => {
  const cases = [
    { presses: ['C', 'C'], gap: 120, plays: ['C'] },
    { presses: ['C', 'C'], gap: 400, plays: ['C'] },
    { presses: ['C', 'I'], gap: 120, plays: ['C', 'I'] },
  ];
  const expected = new Map();
  for (const plays of [['C'], ['C', 'I'], ['C', 'C']]) expected.set(plays.join(''), await menuAfterKeyboard(plays));
  for (const { presses, gap, plays } of cases) {
    const profile = await newProfile(env.browser, { localTime: kGameTime, touch: true, viewport: kPhoneLandscape });
    const game = await Game.open(profile, env.site.url);
    await game.chooseTeam(kGolden.team);
    await game.waitQuiet();
    for (const [i, press] of presses.entries()) {
      if (i) await game.page.waitForTimeout(gap);
      await game.tapKey(press);
    }
    await expectSettledOn(game, expected.get(plays.join('')), `${presses.join(', ')} ${gap} ms apart`);
    await profile.close();
  }

  // On the keyboard both presses are kept: the second runs at the next menu.
  const profile = await newProfile(env.browser, { localTime: kGameTime });
  const game = await Game.open(profile, env.site.url);
  await game.chooseTeam(kGolden.team);
  await game.waitQuiet();
  await game.press('C');
  await game.page.waitForTimeout(120);
  await game.press('C');
  await expectSettledOn(game, expected.get('CC'), 'C, C typed ahead');
  await profile.close();
});

test('a #daily address leaves the first key to the game: Enter leaves the intro', async () => {
  const profile = await newProfile(env.browser, { localTime: kGameTime });
  const game = await Game.open(profile, env.site.url + '#daily');
  await game.waitText('Press any key to continue');
  assert.notEqual(await game.page.evaluate(() => document.activeElement?.tagName), 'BUTTON');
  await game.sendAndWait('Enter', 'What team would you like? ');
  await profile.close();
});

test('in landscape the end panel shows the card, Copy, Watch and Last runs without a scroll', async () => {
  const profile = await newProfile(env.browser, { localTime: kGameTime, touch: true, viewport: kPhoneLandscape });
  const game = await Game.open(profile, env.site.url);
  await game.chooseTeam(kGolden.team);
  await game.tapKey('Escape');
  await game.page.getByRole('button', { name: 'Yes' }).tap();
  await game.page.locator('#kept-runs:not([hidden])').waitFor();
  const { scrolls, hidden } = await game.page.evaluate(() => {
    const panel = document.getElementById('end-panel');
    const parts = ['#card', '#end-extra button', '#end-extra a', '#kept-runs summary'];
    return {
      scrolls: panel.scrollHeight > panel.clientHeight + 1,
      hidden: parts.filter((selector) => {
        const box = document.querySelector(selector).getBoundingClientRect();
        return box.top < 0 || box.bottom > innerHeight + 0.5;
      }),
    };
  });
  assert.deepEqual({ scrolls, hidden }, { scrolls: false, hidden: [] });
  await profile.close();
});

// The screen's box and the keys' on the play menu.
async function layoutAtMenu(options, { fullKeys = false } = {}) {
  const profile = await newProfile(env.browser, { localTime: kGameTime, ...options });
  const game = await Game.open(profile, env.site.url);
  await game.chooseTeam(kGolden.team);
  if (fullKeys) await game.useTool('keys-toggle');
  const boxes = await game.page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    return { screen: box('screen'), keys: box('keys'), scrolls: document.scrollingElement.scrollHeight > innerHeight };
  });
  await profile.close();
  return boxes;
}

test('a touch tablet puts the keys under a screen across the width, with rows of at least 24 px', async () => {
  const { screen, keys, scrolls } = await layoutAtMenu({ touch: true, viewport: kTablet });
  assert.ok(screen.height / 25 >= 24 && screen.width >= 0.9 * kTablet.width, JSON.stringify(screen));
  assert.ok(keys.top >= screen.bottom && keys.bottom <= kTablet.height + 0.5, JSON.stringify(keys));
  assert.equal(scrolls, false);
});

test('a wider landscape phone gets a wider side column, which takes the room the screen leaves, and nothing is cut or scrolled', async () => {
  const columns = [];
  for (const viewport of [kWideLandscape, kPhoneLandscape, kSmallLandscape]) {
    const where = `${viewport.width} x ${viewport.height}`;
    const profile = await newProfile(env.browser, { localTime: kGameTime, touch: true, viewport });
    const game = await Game.open(profile, env.site.url);
    await game.chooseTeam(kGolden.team);
    await game.waitQuiet();
    const { screen, column } = await game.page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
      return { screen: box('screen'), column: { ...box('bar'), bottom: box('keys').bottom } };
    });
    assert.ok(column.left >= screen.right - 0.5 && Math.abs(screen.width + column.width - viewport.width) <= 1,
      `${where}: the screen ${JSON.stringify(screen)}, the column ${JSON.stringify(column)}`);
    // The screen takes the height wherever the column's least width leaves it room to.
    if (viewport !== kSmallLandscape) assert.equal(Math.round(screen.height), viewport.height, where);
    const { outside, scrolls } = await smallControls(game.page);
    assert.deepEqual({ outside, scrolls }, { outside: [], scrolls: false }, where);
    columns.push(column.width);
    await profile.close();
  }
  assert.ok(columns[0] > columns[1] && columns[1] >= columns[2], `columns of ${columns.join(', ')} px`);
});

test('a low window with a mouse and Keys on shows the screen as large as a touch phone of its size does, the keys beside it', async () => {
  for (const viewport of [kPhoneLandscape, kSmallLandscape]) {
    const where = `${viewport.width} x ${viewport.height}`;
    const touch = await layoutAtMenu({ touch: true, viewport });
    const { screen, keys, scrolls } = await layoutAtMenu({ viewport }, { fullKeys: true });
    assert.deepEqual(screen, touch.screen, where);
    assert.ok(keys.left >= screen.right - 0.5, `${where}: ${JSON.stringify(keys)}`);
    assert.equal(scrolls, false, where);
  }
});
