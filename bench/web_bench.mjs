// Measures the web edition in headless Chromium and prints the figures for bench/RESULTS.md:
// the first screen after navigation, the site's gzipped size, the tab's CPU share while it waits
// at the play menu, a key to its screen, and the 600 x 7 pause after a play's result.
// Run by bench/web.sh over the site in build/web (or QX_WEB_SITE).

import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';
import { Game, newProfile, siteDir, startBrowser } from '../tests/browser/harness.mjs';

const kRuns = Number(process.env.QX_BENCH_RUNS ?? 10);
const kIdleSeconds = Number(process.env.QX_BENCH_IDLE ?? 10);
const kGameTime = '2024-03-05 11:30:15';

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const spread = (values, digits = 1) =>
  `median ${median(values).toFixed(digits)}, min ${Math.min(...values).toFixed(digits)}, ` +
  `max ${Math.max(...values).toFixed(digits)} (${values.length} runs)`;

function siteFiles(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? siteFiles(path) : [path];
  });
}

function siteSize() {
  const rows = siteFiles(siteDir).map((path) => {
    const bytes = readFileSync(path);
    return { file: relative(siteDir, path), raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  });
  rows.sort((a, b) => b.gzip - a.gzip);
  const total = rows.reduce((sum, r) => ({ raw: sum.raw + r.raw, gzip: sum.gzip + r.gzip }), { raw: 0, gzip: 0 });
  return { rows, total };
}

// Milliseconds from the start of navigation to the first animation frame in which the intro's
// text is on the page's screen.
async function firstScreen(env) {
  const profile = await newProfile(env.browser, { localTime: kGameTime });
  const page = await profile.newPage();
  await page.goto(env.site.url, { waitUntil: 'commit' });
  const handle = await page.waitForFunction(
    () => {
      const screen = window.quorvandelistrax?.screen?.();
      return screen?.some((line) => line.includes('Press any key to continue')) ? performance.now() : false;
    },
    null,
    { polling: 'raf', timeout: 10_000 },
  );
  const ms = await handle.jsonValue();
  await profile.close();
  return ms;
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

// The tab's main-thread busy time and the renderer's CPU time over kIdleSeconds at the play menu.
async function idleAtMenu(env, game) {
  const cdp = await game.page.context().newCDPSession(game.page);
  await cdp.send('Performance.enable');
  const browserCdp = await env.browser.newBrowserCDPSession();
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

// From a key's event to the first frame, and to the first moment, that shows `text`.
async function keyToScreen(game, key, text) {
  const [seenBefore, keysBefore] = await game.page.evaluate(() => [
    window.qxBench.changes.length,
    window.qxBench.keys.length,
  ]);
  await game.press(key);
  await game.waitText(text);
  await game.waitQuiet(100);
  return game.page.evaluate(
    ([seenBefore, keysBefore, text]) => {
      const pressed = window.qxBench.keys[keysBefore];
      const shown = window.qxBench.changes.slice(seenBefore).filter((c) => c.screen.includes(text));
      const first = (frame) => shown.find((c) => !!c.frame === frame).at - pressed;
      return { frame: first(true), screen: first(false) };
    },
    [seenBefore, keysBefore, text],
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

const env = await startBrowser();
try {
  const size = siteSize();
  console.log('## Site size (every file gzipped at level 9)\n');
  console.log('| File | Bytes | Gzipped |\n|---|---|---|');
  for (const r of size.rows) console.log(`| ${r.file} | ${r.raw} | ${r.gzip} |`);
  console.log(`| total | ${size.total.raw} | ${size.total.gzip} (${(size.total.gzip / 1024).toFixed(1)} KiB) |\n`);

  const first = [];
  for (let i = 0; i < kRuns; ++i) first.push(await firstScreen(env));
  console.log(`First screen after navigation: ${spread(first)} ms`);
  console.log(`Requests of one load: ${[...new Set(env.site.requests)].join(' ')}\n`);

  const profile = await newProfile(env.browser, { localTime: kGameTime });
  const game = await Game.open(profile, env.site.url, { record: false });
  await game.chooseTeam(25);
  await game.waitQuiet(500);
  const idle = await idleAtMenu(env, game);
  await watchScreen(game.page);
  console.log(
    `At the play menu for ${kIdleSeconds} s: main thread busy ${idle.task.toFixed(2)} % ` +
      `(script ${idle.script.toFixed(2)} %), renderer CPU ${idle.cpu.toFixed(2)} %`,
  );

  // The start speed (7) is not one the speed screen offers: the pauses are taken before it.
  const pauses = [];
  for (let play = 0; play < 8 && pauses.length < 4; ++play) {
    const ms = await resultPause(game, 'C');
    if (ms !== null) pauses.push(ms);
    if ((await game.screenText()).includes('(Y/N/D)')) break;
  }
  console.log(`Pause after a play's result at the start speed (600 x 7 counts): ${spread(pauses)} ms`);

  const menuKey = { frame: [], screen: [] };
  const speedKey = { frame: [], screen: [] };
  for (let i = 0; i < kRuns; ++i) {
    const shown = await keyToScreen(game, '1', 'UTILITIES MENU');
    menuKey.frame.push(shown.frame);
    menuKey.screen.push(shown.screen);
    await game.press('Escape');
    await game.waitMenu();
    await game.waitQuiet(100);
  }
  await game.sendAndWait('1', 'UTILITIES MENU');
  await game.sendAndWait('1', 'press ENTER.');
  await game.waitQuiet(100);
  // The bar grows one block a key: the screen after the key differs from the one before.
  for (let i = 0; i < Math.min(kRuns, 9); ++i) {
    const before = (await game.state()).screen.join('\n');
    const [seenBefore, keysBefore] = await game.page.evaluate(() => [
      window.qxBench.changes.length,
      window.qxBench.keys.length,
    ]);
    await game.press('ArrowRight');
    await game.waitUntil(({ screen }) => screen.join('\n') !== before, 'the bar moved');
    await game.waitQuiet(50);
    const shown = await game.page.evaluate(
      ([seenBefore, keysBefore]) => {
        const pressed = window.qxBench.keys[keysBefore];
        const after = window.qxBench.changes.slice(seenBefore);
        return { frame: after.find((c) => c.frame).at - pressed, screen: after.find((c) => !c.frame).at - pressed };
      },
      [seenBefore, keysBefore],
    );
    speedKey.frame.push(shown.frame);
    speedKey.screen.push(shown.screen);
  }
  console.log(`Key to screen at a key prompt (play menu 1 to the utilities): to the screen drawn ${spread(menuKey.screen)} ms; to the start of the frame that shows it ${spread(menuKey.frame)} ms`);
  console.log(`Key to screen on the polling speed screen (right arrow): to the screen drawn ${spread(speedKey.screen)} ms; to the start of the frame that shows it ${spread(speedKey.frame)} ms`);
  await profile.close();
} finally {
  await env.close();
}
