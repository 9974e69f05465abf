// The web edition in headless Chromium for the browser tests: a static server over the built
// site, a page with its wall clock frozen from outside, the waits a player goes through, and the
// same fixture files and record encoding as the terminal end-to-end tests.

import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { extname, join, normalize, resolve as resolvePath, sep } from 'node:path';

// The test dependencies (playwright-core, axe-core) from the node_modules folder named by
// QX_NODE_MODULES (CTest's `npm ci` fills one in the build tree), else from the folders above
// this file.
const modules = process.env.QX_NODE_MODULES;
export const requireTestModule = createRequire(modules ? resolvePath(modules, '..') + sep : import.meta.url);
const { chromium } = requireTestModule('playwright-core');

export const fixtureDir = new URL('../fixtures/', import.meta.url).pathname;
export const siteDir = process.env.QX_WEB_SITE ?? new URL('../../build/web/', import.meta.url).pathname;

// Sanitizer-free but shared machines are slow: every wait gets this long.
export const kWait = 20_000;

export function readFixture(path) {
  return readFileSync(join(fixtureDir, path));
}

export function readFixtureText(path) {
  return readFixture(path).toString('utf8');
}

// A golden screen of tests/fixtures/e2e/games/, by name.
export const golden = (name) => readFixtureText('e2e/games/' + name);

// The colour letter of a play's result screen: red runs, yellow passes, light magenta gadgets.
export const playColor = (key) => (key === 'L' ? 'D' : key <= 'E' ? '4' : 'E');

// The golden whole game of tests/fixtures/golden_game.txt (its steps are explained there), as the
// terminal's harnesses read it: { time, reseed, team, snaps: [{ key, column, message, menu,
// result }], final, answer, teamFile, screens }, `screens` the golden screens in the order shown.
export function goldenGame() {
  const game = { snaps: [] };
  let menu;
  for (const line of readFixtureText('golden_game.txt').split('\n')) {
    if (line === '' || line.startsWith('#')) continue;
    const [, step, rest] = line.match(/^(\w+) (.+)$/) ?? assert.fail(`golden_game.txt: ${line}`);
    if (step === 'time') game.time = rest;
    else if (step === 'reseed') game.reseed = Number(rest);
    else if (step === 'team') game.team = Number(rest);
    else if (step === 'speed') assert.equal(rest, 'fastest', line);
    else if (step === 'menu') menu = rest;
    else if (step === 'snap') {
      const [, key, column, message] = rest.match(/^(\S) (\d+) (.+)$/) ?? assert.fail(`golden_game.txt: ${line}`);
      game.snaps.push({ key, column: Number(column), message, menu });
      menu = undefined;
    } else if (step === 'result') game.snaps.at(-1).result = rest;
    else if (step === 'final') game.final = rest;
    else if (step === 'answer') game.answer = rest;
    else if (step === 'teamfile') game.teamFile = rest;
    else assert.fail(`golden_game.txt: ${line}`);
  }
  game.screens = [...game.snaps.flatMap((snap) => [snap.menu, snap.result].filter(Boolean)), game.final];
  return game;
}

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.ttf': 'font/ttf',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};

// The files the site's worker in `site` (minified or not) lists for keeping.
export function keptFiles(site) {
  const list = readFileSync(join(site, 'sw.js'), 'utf8').match(/\bFILES ?= ?\[([^\]]*)\]/)[1];
  return [...list.matchAll(/['"]([^'"]+)['"]/g)].map((m) => m[1]);
}

// Serves `root` on a free loopback port as any plain static server would. Resolves to
// { url, requests, close }; `requests` lists every path asked for.
export async function serveSite(root = siteDir) {
  const requests = [];
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://host').pathname);
    requests.push(path);
    let file = normalize(join(root, path));
    if (!file.startsWith(normalize(root + sep)) && file !== normalize(root)) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const body = readFileSync(file);
      res.writeHead(200, {
        'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    requests,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// serve-site.py over `folder` on a free port until `close()`, which resolves once it has exited;
// `gets()` lists the paths of the GET requests it has answered with their bodies (status 200).
export async function servePlayWeb(folder) {
  const server = spawn('python3', [new URL('../../scripts/serve-site.py', import.meta.url).pathname, folder, '0'], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let log = '';
  server.stderr.on('data', (chunk) => (log += chunk));
  const exited = new Promise((resolve) => server.on('exit', resolve));
  const url = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const found = String(chunk).match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (found) resolve(found[0]);
    });
    server.on('exit', (code) => reject(new Error(`serve-site.py exited with ${code}: ${log}`)));
  });
  return {
    url,
    gets: () => [...log.matchAll(/"GET (\S+) [^"]*" 200 /g)].map((m) => m[1]),
    close: () => {
      server.kill();
      return exited;
    },
  };
}

// Debian's Chromium, or the one named by QX_CHROMIUM; Playwright never downloads a browser.
export function chromiumPath() {
  if (process.env.QX_CHROMIUM) return process.env.QX_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
    .toString()
    .trim();
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

// "YYYY-MM-DD HH:MM:SS" as the page's local time: the context runs in UTC.
export function frozenDate(localTime) {
  return new Date(localTime.replace(' ', 'T') + 'Z');
}

// Phones' viewports in CSS px.
export const kPhoneLandscape = { width: 844, height: 390 };
export const kPhonePortrait = { width: 390, height: 844 };
export const kSmallLandscape = { width: 667, height: 375 };
export const kTablet = { width: 1024, height: 768 };

// A browser context (one profile: one IndexedDB, one set of locks) with its clock frozen at
// `localTime` (in UTC; `timezoneId` gives the page another zone of its own). `touch` makes it a
// phone's touch screen (upright unless `viewport` says otherwise); `deviceScaleFactor` is the
// pixel ratio.
export async function newProfile(browser, { localTime, touch = false, viewport, reducedMotion, deviceScaleFactor, timezoneId = 'UTC' } = {}) {
  const options = { timezoneId, locale: 'en-US' };
  if (touch) Object.assign(options, { hasTouch: true, isMobile: true, deviceScaleFactor: 3, viewport: { width: 412, height: 915 } });
  if (viewport) options.viewport = viewport;
  if (deviceScaleFactor) options.deviceScaleFactor = deviceScaleFactor;
  if (reducedMotion) options.reducedMotion = reducedMotion;
  const context = await browser.newContext(options);
  if (localTime) await context.clock.setFixedTime(frozenDate(localTime));
  return context;
}

// Keys as Playwright names them.
export const keys = {
  enter: 'Enter',
  esc: 'Escape',
  left: 'ArrowLeft',
  right: 'ArrowRight',
  backspace: 'Backspace',
};

// One tab of the game, read through the page's test interface.
export class Game {
  constructor(page) {
    this.page = page;
    this.seenFrom = 0;
    // Uncaught exceptions, and what the page logs as errors (run-time error reports among them).
    this.errors = [];
    this.log = [];
    page.on('pageerror', (error) => this.errors.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error') this.log.push(message.text());
    });
  }

  // `record` keeps every screen the page shows (see waitShown); the measurements go without it.
  static async open(context, url, { record = true } = {}) {
    const game = new Game(await context.newPage());
    // The print dialog is for a person: the tests count its openings instead.
    await game.page.addInitScript(() => {
      window.qxPrints = 0;
      window.print = () => ++window.qxPrints;
    });
    if (record) await game.page.addInitScript(recordScreens);
    await game.page.goto(url);
    await game.waitReady();
    return game;
  }

  async waitReady() {
    await this.page.waitForFunction(() => window.quorvandelistrax?.screen, null, { timeout: kWait });
  }

  async reload() {
    await this.page.reload();
    await this.waitReady();
  }

  // { screen: 25 strings of 80 characters, colors: the same in colour letters, cursor, ended }
  state() {
    return this.page.evaluate(() => {
      const qx = window.quorvandelistrax;
      return { screen: qx.screen(), colors: qx.colors(), cursor: qx.cursor(), ended: qx.ended() };
    });
  }

  async screenText() {
    return (await this.state()).screen.join('\n');
  }

  // The screen as the fixture files hold it: 25 lines of glyphs, then 25 lines of colours.
  async dump() {
    return dumpOf(await this.state());
  }

  async terminalDump() {
    return terminalDumpOf(await this.state());
  }

  // Resolves after the page's next animation frame, by which the canvas shows what was
  // presented before the call.
  drawn() {
    return this.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  }

  // Whether the screen shows anything in each of `ranges`, [row, first, last] (1-based cells),
  // once what was presented before the call is drawn: see definePixelReads.
  async lit(ranges) {
    await this.page.evaluate(definePixelReads);
    await this.drawn();
    return this.page.evaluate((ranges) => ranges.map((range) => window.qxLit(...range)), ranges);
  }

  // Samples the screen every animation frame for `ms`: for each frame, whether the cells from
  // `first` to `last` of `row` (1-based) show anything (see definePixelReads). Resolves to the
  // times at which that changed, from the first sample.
  async litChanges(row, first, last, ms) {
    await this.page.evaluate(definePixelReads);
    return this.page.evaluate(
      ([row, first, last, ms]) =>
        new Promise((resolve) => {
          const changes = [];
          let start = null;
          let was = null;
          const frame = (t) => {
            start ??= t;
            const now = window.qxLit(row, first, last);
            if (was !== null && now !== was) changes.push(t - start);
            was = now;
            if (t - start < ms) requestAnimationFrame(frame);
            else resolve(changes);
          };
          requestAnimationFrame(frame);
        }),
      [row, first, last, ms],
    );
  }

  async teamFile() {
    return Buffer.from(await this.page.evaluate(async () => Array.from(await window.quorvandelistrax.teamFile())));
  }

  async report() {
    return Buffer.from(await this.page.evaluate(async () => Array.from(await window.quorvandelistrax.report())));
  }

  // Waits until `predicate(state)` holds; fails with the screen as it stands.
  async waitUntil(predicate, what, timeout = kWait) {
    const deadline = Date.now() + timeout;
    let state;
    for (;;) {
      state = await this.state();
      if (predicate(state)) return state;
      if (Date.now() > deadline) break;
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    assert.fail(`${what} not shown; screen:\n${state.screen.join('\n')}`);
  }

  waitText(text, timeout) {
    return this.waitUntil(({ screen }) => screen.some((l) => l.includes(text)), `"${text}"`, timeout);
  }

  // `text` at 1-based (row, column), its glyphs but blanks in colour letter `color`.
  // Waits until a screen shown since the last key holds `text` at 1-based (row, column), its
  // glyphs but blanks in colour letter `color`, however briefly it stood; resolves to that screen.
  waitShown(row, column, text, color) {
    return this.waitSeen(
      ({ screen, colors }) =>
        screen[row - 1].startsWith(text, column - 1) &&
        [...text].every((ch, i) => ch === ' ' || colors[row - 1][column - 1 + i] === color),
      `"${text}" in colour ${color} at ${row},${column}`,
    );
  }

  // Waits until a screen shown since the last key satisfies `predicate({ screen, colors })`.
  async waitSeen(predicate, what, timeout = kWait) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const seen = await this.page.evaluate((from) => window.qxSeen.slice(from), this.seenFrom);
      const found = seen.find(predicate);
      if (found) return found;
      if (Date.now() > deadline) break;
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    assert.fail(`${what} not shown since the last key; screen:\n${await this.screenText()}`);
  }

  // Every screen presented since the page loaded, each with its time `at` (ms).
  seen() {
    return this.page.evaluate(() => window.qxSeen);
  }

  // From now on, waitShown and waitSeen look only at screens shown after this moment.
  async markKey() {
    this.seenFrom = await this.page.evaluate(() => window.qxSeen?.length ?? 0);
  }

  // Waits until the screen has not changed for `quiet` ms.
  async waitQuiet(quiet = 150) {
    let last = await this.dump();
    let since = Date.now();
    while (Date.now() - since < quiet) {
      await new Promise((resolve) => setTimeout(resolve, 20));
      const now = await this.dump();
      if (now !== last) {
        last = now;
        since = Date.now();
      }
    }
    return last;
  }

  // The centre of 1-based cell (row, column) in CSS px.
  async cellCentre(row, column) {
    const box = await this.page.locator('#screen').boundingBox();
    return { x: box.x + ((column - 0.5) * box.width) / 80, y: box.y + ((row - 0.5) * box.height) / 25 };
  }

  // A tap on the screen at 1-based cell (row, column).
  async tapCell(row, column) {
    const { x, y } = await this.cellCentre(row, column);
    await this.markKey();
    await this.page.touchscreen.tap(x, y);
  }

  // A tap on the middle of `text` where the screen shows it.
  async tapText(text) {
    const { screen } = await this.waitText(text);
    const row = screen.findIndex((line) => line.includes(text));
    await this.tapCell(row + 1, screen[row].indexOf(text) + 1 + Math.floor(text.length / 2));
  }

  // A tap on the on-screen key named `name` (its KeyboardEvent key value, as `data-key`): a key
  // beside the screen, or the reading panel's button for it under an upright one.
  async tapKey(name) {
    const button = this.page.locator(`:is(#keys, #panel) button[data-key="${name}"]:visible`);
    await button.waitFor({ timeout: 5000 });
    await this.markKey();
    await button.tap();
  }

  // Presses the tool `id` of the bar, behind More.
  async useTool(id) {
    await this.page.click('#more');
    await this.page.click('#' + id);
  }

  // The names (`data-key`) of the on-screen keys shown, in order.
  shownKeys() {
    return this.page.locator('#keys button:visible').evaluateAll((buttons) => buttons.map((b) => b.dataset.key));
  }

  // Waits until the game waits at the prompt named `name`.
  waitPrompt(name) {
    return this.page.waitForFunction((name) => window.quorvandelistrax.prompt() === name, name, { timeout: kWait });
  }

  async press(key) {
    await this.markKey();
    await this.page.keyboard.press(key);
  }

  async type(text) {
    await this.markKey();
    await this.page.keyboard.type(text);
  }

  async sendAndWait(key, text) {
    await this.press(key);
    return this.waitText(text);
  }

  // The play menu is complete once its ball line on row 23 has been drawn.
  waitMenu() {
    return this.waitUntil(
      ({ screen }) =>
        screen.some((l) => l.includes('QUORVANDELISTRAX - PLAY MENU')) && screen[22].includes(' BALL '),
      'the play menu',
    );
  }

  async passIntro() {
    await this.waitText('Press any key to continue');
    await this.sendAndWait(' ', 'What team would you like? ');
  }

  async chooseTeam(team) {
    await this.passIntro();
    await this.chooseTeamHere(team);
  }

  // At the team question: team `team`, then its play menu.
  async chooseTeamHere(team) {
    await this.type(String(team));
    await this.press(keys.enter);
    await this.waitMenu();
    await this.waitQuiet();
  }

  // At a play menu: the speed screen's bar moved to its fast end, and back to the same menu.
  async setFastestSpeed() {
    await this.sendAndWait('1', '[1]  SET COMPUTER SPEED');
    await this.sendAndWait('1', 'press ENTER.');
    for (let i = 0; i < 12; ++i) await this.press(keys.right);
    await this.press(keys.enter);
    await this.waitUntil(
      ({ screen }) => {
        const text = screen.join('\n');
        return text.includes('[4]  RETURN TO GAME') && !text.includes('press ENTER.');
      },
      'the utilities menu after the speed screen',
    );
    await this.press('4');
    await this.waitMenu();
    await this.waitQuiet();
  }

  // At the golden game's first menu: its snaps, each menu and result screen it names compared
  // with its golden file, up to the play-again question.
  async playGoldenSnaps() {
    for (const snap of goldenGame().snaps) {
      await this.waitMenu();
      if (snap.menu) {
        await this.waitQuiet();
        assert.equal(await this.terminalDump(), golden(snap.menu), snap.menu);
      }
      await this.press(snap.key);
      const result = await this.waitShown(11, snap.column, snap.message, playColor(snap.key));
      if (snap.result) assert.equal(terminalDumpOf(result), golden(snap.result), snap.result);
    }
    await this.waitShown(24, 25, 'Would you like to play again (Y/N/D)?', 'F');
  }

  // Esc, N or D has been given: the update screen, then the farewell, then the end of the run.
  async expectExitWithUpdate() {
    await this.waitShown(9, 22, 'UPDATING TEAM STATISTICS', '7');
    await this.waitText("THANK'S FOR PLAYING QUORVANDELISTRAX");
    await this.waitUntil(({ ended }) => ended, 'the end of the run');
  }

  // After the end of a run: the page's way to start again, back to the intro.
  async startAgain() {
    await Promise.all([
      this.page.waitForEvent('load'),
      this.page.getByRole('button', { name: 'Start again' }).click(),
    ]);
    await this.waitReady();
    await this.waitText('Press any key to continue');
  }

  // Puts `bytes` in as the team file through the page's import control, and waits until the
  // browser keeps exactly them.
  async importTeamFile(bytes) {
    const wanted = Buffer.from(bytes);
    await this.page
      .locator('#import')
      .setInputFiles({ name: 'NFLTEAMS.DAT', mimeType: 'application/octet-stream', buffer: wanted });
    // The page says so once the import is stored and the file's lock let go; an empty file would
    // otherwise equal the team file before the import has even begun.
    const status = this.page.locator('#status');
    const deadline = Date.now() + kWait;
    while (!(await status.innerText()).startsWith('Imported ') || !(await this.teamFile()).equals(wanted)) {
      if (Date.now() > deadline) assert.fail(`import not stored: ${await this.page.locator('#status').innerText()}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }
}

const kTitleRow = 3;
const kTitleColumn = 22;

// For each capital of the title row: its column, and the topmost and bottommost canvas rows of
// its ink (pixels brighter than half white).
function capitalsInk([row, column]) {
  const canvas = document.querySelector('canvas');
  const { width, height } = canvas;
  const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
  const line = window.quorvandelistrax.screen()[row - 1];
  const y0 = Math.round(((row - 1) * height) / 25);
  const y1 = Math.round((row * height) / 25);
  const found = [];
  for (let c = column - 1; c < 80; ++c) {
    if (!/[A-Z]/.test(line[c])) continue;
    const x0 = Math.round((c * width) / 80);
    const x1 = Math.round(((c + 1) * width) / 80);
    let top = null;
    let bottom = null;
    for (let y = y0; y < y1; ++y) {
      for (let x = x0; x < x1; ++x) {
        if (pixels[4 * (y * width + x)] > 128) {
          top ??= y;
          bottom = y;
          break;
        }
      }
    }
    found.push({ letter: line[c], column: c + 1, top, bottom });
  }
  return found;
}

// Capitals drawn with a flat top and foot: round and pointed ones overshoot by design.
const kFlat = /[BDEFHIKLMNPRTZ]/;

// At the intro: the capitals of its title on the canvas reach one height and stand on one
// baseline, and every one of a letter is drawn alike (`name` says where, should they not).
export async function expectEvenCapitals(game, name) {
  await game.waitText('Press any key to continue');
  await game.page.waitForFunction(() => document.fonts.check('16px QxScreen'));
  await game.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const capitals = await game.page.evaluate(capitalsInk, [kTitleRow, kTitleColumn]);
  assert.equal(capitals.map((c) => c.letter).join(''), 'WELCOMETOVARNHOLTSQUORVANDELISTRAX', name);
  const extents = (letters) => new Set(letters.map((c) => `${c.top}-${c.bottom}`));
  assert.equal(extents(capitals.filter((c) => kFlat.test(c.letter))).size, 1, `${name}: ${JSON.stringify(capitals)}`);
  for (const letter of new Set(capitals.map((c) => c.letter))) {
    assert.equal(extents(capitals.filter((c) => c.letter === letter)).size, 1, `${name}: every ${letter} alike`);
  }
}

// Defines window.qxLit(row, first, last) in the page: whether the cells from `first` to `last` of
// `row` (1-based) show anything, as the player sees them: a pixel of the canvas there that differs
// from the first one, or the cursor's element over them while it is lit.
function definePixelReads() {
  const canvas = document.querySelector('canvas');
  const context = canvas.getContext('2d');
  const cursorBar = document.getElementById('cursor');
  const cursorLit = (row, first, last) => {
    if (cursorBar.hidden || getComputedStyle(cursorBar).opacity === '0') return false;
    const screen = canvas.getBoundingClientRect();
    const bar = cursorBar.getBoundingClientRect();
    const width = screen.width / 80;
    const height = screen.height / 25;
    return (
      bar.width > 0 &&
      bar.height > 0 &&
      bar.right > screen.left + (first - 1) * width &&
      bar.left < screen.left + last * width &&
      bar.bottom > screen.top + (row - 1) * height &&
      bar.top < screen.top + row * height
    );
  };
  window.qxLit = (row, first, last) => {
    const x0 = Math.round(((first - 1) * canvas.width) / 80);
    const x1 = Math.round((last * canvas.width) / 80);
    const y0 = Math.round(((row - 1) * canvas.height) / 25);
    const y1 = Math.round((row * canvas.height) / 25);
    const data = context.getImageData(x0, y0, x1 - x0, y1 - y0).data;
    for (let i = 4; i < data.length; i += 4)
      if (data[i] !== data[0] || data[i + 1] !== data[1] || data[i + 2] !== data[2]) return true;
    return cursorLit(row, first, last);
  };
}

// Runs in the page before its own scripts, on every load: keeps each screen the game presents in
// window.qxSeen, with the page's time of its present (`at`, ms), from the test interface's
// present hook as the page installs it. Nothing of the harness runs in the page on a timer: the
// game's own pauses are the page's only timers.
function recordScreens() {
  window.qxSeen = [];
  let qx;
  Object.defineProperty(window, 'quorvandelistrax', {
    configurable: true,
    get: () => qx,
    set(value) {
      qx = value;
      let last = '';
      qx.onPresent(() => {
        const shown = { screen: qx.screen(), colors: qx.colors(), at: performance.now() };
        const key = shown.screen.join('') + shown.colors.join('');
        if (key !== last) window.qxSeen.push(shown);
        last = key;
      });
    },
  });
}

// A screen ({ screen, colors }) as the fixture files hold it: 25 lines of glyphs, then 25 lines
// of colours.
export function dumpOf({ screen, colors }) {
  return screen.map((l) => l + '\n').join('') + colors.map((l) => l + '\n').join('');
}

// The same as the terminal edition's golden files hold it: its back end blinks a cell by drawing
// it in the steady colour and then hiding it, and the goldens are taken while it shows.
export function terminalDumpOf({ screen, colors }) {
  const steady = (line) => line.replace(/[g-v]/g, (c) => '0123456789ABCDEF'[c.charCodeAt(0) - 103]);
  return dumpOf({ screen, colors: colors.map(steady) });
}

// --- Team records, encoded here independently of the game's own code (as in tests/e2e) ---

export const kRecordSize = 50;

const kCounterOffsets = [21, 24, 27, 30, 34, 38, 44, 47];
const kCounters = ['wins', 'losses', 'ties', 'attempts', 'completions', 'yardage', 'touchdowns', 'interceptions'];

// One team's record; `padding` fills the unused bytes of the counter fields.
export function encode(record, padding = 0x20) {
  const image = Buffer.alloc(kRecordSize, padding);
  image[0] = record.reserved ?? 0x20;
  image.fill(0x20, 1, 21);
  Buffer.from(record.name ?? '', 'latin1').copy(image, 1, 0, 20);
  kCounters.forEach((field, i) => image.writeInt16LE(record[field] ?? 0, kCounterOffsets[i]));
  return image;
}

export function fileOf(records) {
  return Buffer.concat(records.map((r) => encode(r)));
}

const hex = (byte) => byte.toString(16).toUpperCase().padStart(2, '0');

// The team file one record per line, as tests/fixtures/e2e/games/team_file.txt holds it.
export function recordsText(file) {
  let text = '';
  for (let start = 0; start < file.length; start += kRecordSize) {
    const record = file.subarray(start, start + kRecordSize);
    text += String(start / kRecordSize + 1).padStart(2, '0') + ' ';
    record.forEach((byte, i) => {
      if (i === 0) text += hex(byte) + ' |';
      else if (i < 21)
        text += byte >= 0x20 && byte < 0x7f && byte !== 0x5c ? String.fromCharCode(byte) : '\\x' + hex(byte);
      else text += (kCounterOffsets.includes(i) ? ' | ' : ' ') + hex(byte);
    });
    text += '\n';
  }
  return text;
}

// The 28 teams of the selection menu, in file order.
export const kMenuTexts = [
  'ATLANTA FALCONS', 'BUFFALO BILLS', 'CHICAGO BEARS', 'CINCINNATI BENGALS',
  'CLEVELAND BROWNS', 'DALLAS COWBOYS', 'DENVER BRONCOS', 'DETRIOT LIONS',
  'GREEN BAY PACKERS', 'HOUSTON OILERS', 'INDIANAPOLIS COLTS', 'KANSAS CITY CHIEFS',
  'LOS ANGELES RAIDERS', 'LOS ANGELES RAMS', 'MIAMI DOLPHINS', 'MINNESOTA VIKINGS',
  'NEW ENGLAND PATRIOTS', 'NEW ORLEANS SAINTS', 'NEW YORK GIANTS', 'NEW YORK JETS',
  'PHILADELPHIA EAGLES', 'PITTSBURGH STEELERS', 'PHOENIX CARDINALS', 'SAN DIEGO CHARGERS',
  'SAN FRANCISCO 49ers', 'SEATTLE SEAHAWKS', 'TAMPA BAY BUCCANEERS', 'WASHINGTON REDSKINS',
];

// Every test of a file shares one browser and one server; each test takes a fresh profile.
export async function startBrowser() {
  const [browser, site] = await Promise.all([launchBrowser(), serveSite()]);
  return {
    browser,
    site,
    close: async () => {
      await browser.close();
      await site.close();
    },
  };
}
