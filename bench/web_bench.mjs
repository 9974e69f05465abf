// Measures the web edition in headless Chromium and prints the figures for bench/RESULTS.md:
// the site's gzipped size (each file at gzip's level 9, and as its .gz form is sent), the bytes a
// first visit moves through ./play-web's server, the first screen after navigation, the tab's CPU
// share while it waits at the team number and at the play menu, a key to its screen (also on a
// phone), and the 600 x 7 pause after a play's result; the first screen and the keys also with
// the CPU slowed 4 times (CDP Emulation.setCPUThrottlingRate).
// Run by bench/web.sh over the sites named in QX_BENCH_SITES ("name=folder,name=folder"; default
// the one in build/web or QX_WEB_SITE), each measured in turn in the same browser.

import { spawn } from 'node:child_process';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { connect, createServer as createNetServer } from 'node:net';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';
import { Game, goldenGame, kPhoneLandscape, keptFiles, launchBrowser, newProfile, serveSite, siteDir } from '../tests/browser/harness.mjs';

const kRuns = Number(process.env.QX_BENCH_RUNS ?? 10);
const kIdleSeconds = Number(process.env.QX_BENCH_IDLE ?? 10);
const kSlowdown = 4;
const kGameTime = goldenGame().time;
const kSites = (process.env.QX_BENCH_SITES ?? `now=${siteDir}`).split(',').map((entry) => {
  const [name, dir] = entry.split('=');
  return { name, dir };
});

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const spread = (values, digits = 1) =>
  `${median(values).toFixed(digits)} (${Math.min(...values).toFixed(digits)}-${Math.max(...values).toFixed(digits)})`;

// The site's files: the worker and the files it keeps (so that a file an earlier build left in
// the folder is not counted).
function siteFiles(dir) {
  return ['sw.js', ...keptFiles(dir)].map((file) => join(dir, file));
}

// The site's tree's own scripts/serve-site.py (./play-web's server) over the site, behind a
// loopback proxy that counts the bytes it sends to the browser. Resolves to
// { url, moved(), close() }.
async function servePlayWeb(dir) {
  const server = spawn('python3', [join(dir, '../../scripts/serve-site.py'), dir, '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const exited = new Promise((resolve) => server.on('exit', resolve));
  const upstream = await new Promise((resolve) => {
    server.stdout.on('data', (chunk) => {
      const found = String(chunk).match(/127\.0\.0\.1:(\d+)/);
      if (found) resolve(Number(found[1]));
    });
  });
  let moved = 0;
  const proxy = createNetServer((client) => {
    const origin = connect(upstream, '127.0.0.1');
    origin.on('data', (chunk) => (moved += chunk.length));
    client.pipe(origin).pipe(client);
    client.on('error', () => origin.destroy());
    origin.on('error', () => client.destroy());
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${proxy.address().port}/`,
    moved: () => moved,
    close: async () => {
      proxy.close();
      server.kill();
      await exited;
    },
  };
}

// Bytes sent by ./play-web's server to a first visit, until the service worker has kept the
// build and the page has been quiet for a second.
async function firstVisitBytes(browser, dir) {
  const server = await servePlayWeb(dir);
  try {
    const profile = await newProfile(browser);
    const page = await profile.newPage();
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration?.active?.state === 'activated' && (await caches.keys()).length === 1;
    }, null, { timeout: 30_000 });
    let before = -1;
    while (before !== server.moved()) {
      before = server.moved();
      await page.waitForTimeout(1000);
    }
    await profile.close();
    return server.moved();
  } finally {
    await server.close();
  }
}

// Each file's size, gzipped at level 9 and as sent to a browser that takes gzip: the build's .gz
// form beside it, or the file itself where it has none.
function siteSize(dir) {
  const rows = siteFiles(dir).map((path) => {
    const bytes = readFileSync(path);
    const sent = existsSync(`${path}.gz`) ? statSync(`${path}.gz`).size : bytes.length;
    return { file: relative(dir, path), raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length, sent };
  });
  rows.sort((a, b) => b.gzip - a.gzip);
  const total = rows.reduce(
    (sum, r) => ({ raw: sum.raw + r.raw, gzip: sum.gzip + r.gzip, sent: sum.sent + r.sent }),
    { raw: 0, gzip: 0, sent: 0 },
  );
  return { rows, total };
}

// The CPU slowed `rate` times for the page (1: as it is).
async function slowDown(page, rate) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
}

// Logs the time from the start of navigation to the first animation frame in which the intro's
// text is on the page's screen, in the screen's font. The page looks for itself, so that nothing
// from outside runs in it meanwhile.
function logFirstScreen() {
  const frame = () => {
    const shown = window.quorvandelistrax?.screen?.().some((line) => line.includes('Press any key to continue'));
    if (shown && document.fonts.check('16px QxScreen')) console.log(`first screen ${performance.now()}`);
    else requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

async function loggedFirstScreen(page, load) {
  const logged = page.waitForEvent('console', {
    predicate: (message) => message.text().startsWith('first screen '),
    timeout: 30_000,
  });
  await load();
  return Number((await logged).text().split(' ').pop());
}

// The first screen of a first visit (a fresh profile each run) and, in one more profile, of
// visits after a first one: reloads, answered by the service worker where the site has one.
async function firstScreens(browser, url, rate) {
  const first = [];
  for (let i = 0; i < kRuns; ++i) {
    const profile = await newProfile(browser);
    const page = await profile.newPage();
    await slowDown(page, rate);
    await page.addInitScript(logFirstScreen);
    first.push(await loggedFirstScreen(page, () => page.goto(url, { waitUntil: 'commit' })));
    await profile.close();
  }
  const profile = await newProfile(browser);
  const page = await profile.newPage();
  await page.addInitScript(logFirstScreen);
  await loggedFirstScreen(page, () => page.goto(url, { waitUntil: 'commit' }));
  await page.waitForLoadState('load');
  await page.waitForTimeout(500);
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !registration || !!navigator.serviceWorker.controller;
  });
  await slowDown(page, rate);
  const again = [];
  for (let i = 0; i < kRuns; ++i) {
    again.push(await loggedFirstScreen(page, () => page.reload({ waitUntil: 'commit' })));
    await page.waitForLoadState('load');
  }
  await profile.close();
  return { first, again };
}

// Starts recording every screen the game hands the page (its present() calls, where the canvas
// is drawn) and every animation frame that first shows a change; `qxBench.changes` holds the
// time and the screen's text of each, `qxBench.keys` the time of each key event.
async function watchScreen(page) {
  await page.evaluate(() => {
    const qx = window.quorvandelistrax;
    window.qxBench = { changes: [], keys: [] };
    let presented = qx.screen().join('\n');
    const present = qxPage.present;
    qxPage.present = (...args) => {
      present(...args);
      const now = qx.screen().join('\n');
      if (now !== presented) window.qxBench.changes.push({ at: performance.now(), screen: now });
      presented = now;
    };
    let framed = presented;
    const frame = (t) => {
      const now = qx.screen().join('\n');
      if (now !== framed) window.qxBench.changes.push({ at: t, screen: now, frame: true });
      framed = now;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    window.addEventListener('keydown', (e) => window.qxBench.keys.push(e.timeStamp), { capture: true });
  });
}

// The tab's main-thread busy time and the renderer's CPU time over kIdleSeconds where it waits.
async function idle(browser, game) {
  const cdp = await game.page.context().newCDPSession(game.page);
  await cdp.send('Performance.enable');
  const browserCdp = await browser.newBrowserCDPSession();
  const rendererCpu = async () => {
    const { processInfo } = await browserCdp.send('SystemInfo.getProcessInfo');
    return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
  };
  const metric = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const get = (name) => metrics.find((m) => m.name === name).value;
    return { task: get('TaskDuration'), script: get('ScriptDuration'), at: get('Timestamp') };
  };
  const m0 = await metric();
  const c0 = await rendererCpu();
  await new Promise((resolve) => setTimeout(resolve, kIdleSeconds * 1000));
  const m1 = await metric();
  const c1 = await rendererCpu();
  const wall = m1.at - m0.at;
  return {
    task: (100 * (m1.task - m0.task)) / wall,
    script: (100 * (m1.script - m0.script)) / wall,
    cpu: (100 * (c1 - c0)) / wall,
  };
}

// From a key's event to the first moment (`screen`), and to the first frame (`frame`), that
// shows a screen which holds `wanted.holds` or differs from `wanted.differs`. The key comes to
// a page that has been quiet for 300 ms (its screen's text for screen readers, 150 ms after a
// change, written), and nothing reads the page until half a second after it.
async function keyToScreen(game, key, wanted) {
  const shows = (text) => (wanted.holds ? text.includes(wanted.holds) : text !== wanted.differs);
  await game.waitQuiet(300);
  const [seenBefore, keysBefore] = await game.page.evaluate(() => [
    window.qxBench.changes.length,
    window.qxBench.keys.length,
  ]);
  await game.page.keyboard.press(key);
  await new Promise((resolve) => setTimeout(resolve, 500));
  await game.waitUntil(({ screen }) => shows(screen.join('\n')), `the screen after ${key}`);
  return game.page.evaluate(
    ([seenBefore, keysBefore, wanted]) => {
      const shows = (text) => (wanted.holds ? text.includes(wanted.holds) : text !== wanted.differs);
      const pressed = window.qxBench.keys[keysBefore];
      const shown = window.qxBench.changes.slice(seenBefore).filter((c) => shows(c.screen));
      const first = (frame) => shown.find((c) => !!c.frame === frame).at - pressed;
      return { frame: first(true), screen: first(false) };
    },
    [seenBefore, keysBefore, wanted],
  );
}

// From the first moment a play's result shows to the next screen, when that is the play menu
// (a play that ends the drive goes on to other screens and gives no sample).
async function resultPause(game, key) {
  const seenBefore = await game.page.evaluate(() => window.qxBench.changes.length);
  await game.press(key);
  await game.waitUntil(({ screen }) => !screen[3].includes('PLAY MENU'), 'a play result');
  await game.waitUntil(({ screen }) => screen[3].includes('PLAY MENU') || screen.join('').includes('(Y/N/D)'), 'the next menu', 30_000);
  await game.waitQuiet(200);
  return game.page.evaluate((seenBefore) => {
    const drawn = window.qxBench.changes.slice(seenBefore).filter((c) => !c.frame);
    const shown = drawn.findIndex((c) => !c.screen.includes('PLAY MENU'));
    const next = drawn[shown + 1];
    return next?.screen.includes('PLAY MENU') ? next.at - drawn[shown].at : null;
  }, seenBefore);
}

// Key to screen at the play menu ("1" to the utilities and Esc back) and on the polling speed
// screen (the right arrow grows the bar), with the CPU slowed `rate` times.
async function keys(game, rate) {
  await slowDown(game.page, rate);
  const menu = { frame: [], screen: [] };
  const speed = { frame: [], screen: [] };
  for (let i = 0; i < kRuns; ++i) {
    const shown = await keyToScreen(game, '1', { holds: 'UTILITIES MENU' });
    menu.frame.push(shown.frame);
    menu.screen.push(shown.screen);
    await game.press('Escape');
    await game.waitMenu();
    await game.waitQuiet(100);
  }
  await game.sendAndWait('1', 'UTILITIES MENU');
  await game.sendAndWait('1', 'press ENTER.');
  await game.waitQuiet(100);
  for (let i = 0; i < Math.min(kRuns, 9); ++i) {
    const shown = await keyToScreen(game, 'ArrowRight', { differs: await game.screenText() });
    speed.frame.push(shown.frame);
    speed.screen.push(shown.screen);
  }
  for (let i = 0; i < 9; ++i) await game.press('ArrowLeft');
  await game.press('Enter');
  await game.waitText('[4]  RETURN TO GAME');
  await game.sendAndWait('4', 'PLAY MENU');
  await game.waitMenu();
  await game.waitQuiet(100);
  await slowDown(game.page, 1);
  return { menu, speed };
}

async function measure(browser, site) {
  const server = await serveSite(site.dir);
  try {
    const figures = { size: siteSize(site.dir), first: {}, keys: {} };
    for (const rate of [1, kSlowdown]) figures.first[rate] = await firstScreens(browser, server.url, rate);
    figures.requests = [...new Set(server.requests)];

    figures.moved = await firstVisitBytes(browser, site.dir);

    // The team number on the browser's own clock as well: the frozen clock is a timer of
    // Playwright's in the page, whose tasks count as the page's.
    const unfrozen = await newProfile(browser);
    const unfrozenGame = await Game.open(unfrozen, server.url, { record: false });
    await unfrozenGame.passIntro();
    await unfrozenGame.waitQuiet(500);
    figures.idleTeamUnfrozen = await idle(browser, unfrozenGame);
    await unfrozen.close();

    const profile = await newProfile(browser, { localTime: kGameTime });
    const game = await Game.open(profile, server.url, { record: false });
    await game.passIntro();
    await game.waitQuiet(500);
    figures.idleTeam = await idle(browser, game);
    await game.chooseTeamHere(25);
    await game.waitQuiet(500);
    figures.idle = await idle(browser, game);
    await watchScreen(game.page);
    // The start speed (7) is not one the speed screen offers: the pauses are taken before it.
    figures.pauses = [];
    for (let play = 0; play < 8 && figures.pauses.length < 4; ++play) {
      const ms = await resultPause(game, 'C');
      if (ms !== null) figures.pauses.push(ms);
      if ((await game.screenText()).includes('(Y/N/D)')) break;
    }
    for (const rate of [1, kSlowdown]) figures.keys[rate] = await keys(game, rate);
    await profile.close();

    // A phone held sideways at pixel ratio 3.
    const phone = await newProfile(browser, { localTime: kGameTime, touch: true, viewport: kPhoneLandscape });
    const phoneGame = await Game.open(phone, server.url, { record: false });
    await phoneGame.chooseTeam(25);
    await watchScreen(phoneGame.page);
    figures.phoneKeys = await keys(phoneGame, kSlowdown);
    await phone.close();
    return figures;
  } finally {
    await server.close();
  }
}

const browser = await launchBrowser();
const results = [];
try {
  for (const site of kSites) results.push({ ...site, figures: await measure(browser, site) });
} finally {
  await browser.close();
}

const kib = (bytes) => `${bytes} (${(bytes / 1024).toFixed(1)} KiB)`;
const rows = [
  ['Site, every file gzipped at level 9 (bytes)', (f) => kib(f.size.total.gzip)],
  ["Site, every file's .gz form as sent (the file itself where it has none) (bytes)", (f) => kib(f.size.total.sent)],
  ['Site, every file as served (bytes)', (f) => kib(f.size.total.raw)],
  ["Bytes moved by a first visit through ./play-web's server", (f) => kib(f.moved)],
  ['The same, times the gzipped site', (f) => (f.moved / f.size.total.gzip).toFixed(2)],
  ['First screen after navigation (ms)', (f) => spread(f.first[1].first)],
  [`First screen, CPU slowed ${kSlowdown} times (ms)`, (f) => spread(f.first[kSlowdown].first)],
  ['First screen of a visit after the first (ms)', (f) => spread(f.first[1].again)],
  [`The same, CPU slowed ${kSlowdown} times (ms)`, (f) => spread(f.first[kSlowdown].again)],
  ['Play menu "1" to the utilities: drawn (ms)', (f) => spread(f.keys[1].menu.screen)],
  ['Play menu "1" to the utilities: frame (ms)', (f) => spread(f.keys[1].menu.frame)],
  [`The same, CPU slowed ${kSlowdown} times: drawn (ms)`, (f) => spread(f.keys[kSlowdown].menu.screen)],
  [`The same, CPU slowed ${kSlowdown} times: frame (ms)`, (f) => spread(f.keys[kSlowdown].menu.frame)],
  [`Phone 844 x 390 at pixel ratio 3, CPU slowed ${kSlowdown} times, "1" to the utilities: drawn (ms)`, (f) => spread(f.phoneKeys.menu.screen)],
  ['The same: frame (ms)', (f) => spread(f.phoneKeys.menu.frame)],
  ['Speed screen right arrow: drawn (ms)', (f) => spread(f.keys[1].speed.screen)],
  ['Speed screen right arrow: frame (ms)', (f) => spread(f.keys[1].speed.frame)],
  [`The same, CPU slowed ${kSlowdown} times: drawn (ms)`, (f) => spread(f.keys[kSlowdown].speed.screen)],
  [`The same, CPU slowed ${kSlowdown} times: frame (ms)`, (f) => spread(f.keys[kSlowdown].speed.frame)],
  [`At the team number for ${kIdleSeconds} s (the cursor blinks), the browser's clock: main thread busy (%)`, (f) => f.idleTeamUnfrozen.task.toFixed(2)],
  ['The same: script (%)', (f) => f.idleTeamUnfrozen.script.toFixed(2)],
  ['The same: renderer CPU (%)', (f) => f.idleTeamUnfrozen.cpu.toFixed(2)],
  [`At the team number for ${kIdleSeconds} s, the clock frozen as in the tests: main thread busy (%)`, (f) => f.idleTeam.task.toFixed(2)],
  ['The same: script (%)', (f) => f.idleTeam.script.toFixed(2)],
  ['The same: renderer CPU (%)', (f) => f.idleTeam.cpu.toFixed(2)],
  [`At the play menu for ${kIdleSeconds} s: main thread busy (%)`, (f) => f.idle.task.toFixed(2)],
  ['The same: script (%)', (f) => f.idle.script.toFixed(2)],
  ['The same: renderer CPU (%)', (f) => f.idle.cpu.toFixed(2)],
  ["Pause after a play's result, 600 x 7 counts (ms)", (f) => spread(f.pauses)],
];
console.log(`Medians, with the least and the most in brackets, over ${kRuns} runs (keys: ${kRuns} and ${Math.min(kRuns, 9)}; pauses: up to 4).\n`);
console.log(`| Measure | ${results.map((r) => r.name).join(' | ')} |`);
console.log(`|---|${results.map(() => '---').join('|')}|`);
for (const [what, figure] of rows) console.log(`| ${what} | ${results.map((r) => figure(r.figures)).join(' | ')} |`);
for (const { name, figures } of results) {
  console.log(`\n### ${name}: files, gzipped at level 9 and as sent\n`);
  console.log('| File | Bytes | Gzipped | Sent gzipped |\n|---|---|---|---|');
  for (const r of figures.size.rows) console.log(`| ${r.file} | ${r.raw} | ${r.gzip} | ${r.sent} |`);
  console.log(`\nRequests of the loads: ${figures.requests.join(' ')}`);
}
