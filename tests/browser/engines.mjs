// The web edition in the other engines: WebKitGTK through its W3C WebDriver (WebKitWebDriver
// driving MiniBrowser on a virtual X display) and Firefox ESR through its WebDriver BiDi
// (puppeteer-core). Each gives the part of a Playwright page that the harness's Game uses:
// evaluate, waitForFunction, keyboard, goto, reload, addInitScript and the page's errors; a
// profile's wall clock is frozen as newProfile freezes Chromium's.

import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join } from 'node:path';
import { frozenDate, kWait, requireTestModule, siteDir } from './harness.mjs';

const kMiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Runs in the page before its own scripts: Date stands still at `ms`, timers run on.
function freezeDate(ms) {
  const RealDate = Date;
  class FrozenDate extends RealDate {
    constructor(...args) {
      super(...(args.length ? args : [ms]));
    }
    static now() {
      return ms;
    }
  }
  window.Date = FrozenDate;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `evaluate(fn, arg)` until it is truthy; resolves to its value.
async function poll(evaluate, fn, arg, timeout = kWait) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await evaluate(fn, arg);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${fn}`);
    await sleep(20);
  }
}

// Firefox ESR: each profile a user context of one browser.
async function launchFirefox() {
  const puppeteer = requireTestModule('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    headless: true,
    protocol: 'webDriverBiDi',
  });
  return {
    name: 'Firefox ESR',
    async newProfile({ localTime, viewport } = {}) {
      const context = await browser.createBrowserContext();
      return {
        async newPage() {
          const page = await context.newPage();
          if (viewport) await page.setViewport(viewport);
          if (localTime) await page.evaluateOnNewDocument(freezeDate, frozenDate(localTime).getTime());
          return {
            evaluate: (fn, arg) => page.evaluate(fn, arg),
            waitForFunction: (fn, arg, { timeout = kWait } = {}) => page.waitForFunction(fn, { timeout }, arg),
            keyboard: { press: (key) => page.keyboard.press(key), type: (text) => page.keyboard.type(text) },
            goto: (url) => page.goto(url),
            reload: () => page.reload(),
            addInitScript: (fn) => page.evaluateOnNewDocument(fn),
            on: (event, listener) => page.on(event, listener),
          };
        },
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// WebDriver's codes of the keys the tests press, by their KeyboardEvent names.
const kWebDriverKeys = {
  Enter: '\uE007',
  Escape: '\uE00C',
  ArrowLeft: '\uE012',
  ArrowRight: '\uE014',
  Backspace: '\uE003',
  F5: '\uE035',
  F11: '\uE03B',
  F12: '\uE03C',
};

// WebKitGTK: each profile a WebDriver session (its own ephemeral storage). WebDriver has no
// scripts to run before a page's own, so the pages come from a server of the site that puts
// one script in first: the profile's frozen Date and the page's init scripts.
async function launchWebKit() {
  const port = 20000 + Math.floor(Math.random() * 20000);
  const driver = spawn('xvfb-run', ['-a', 'WebKitWebDriver', `--port=${port}`], { stdio: 'ignore', detached: true });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body && JSON.stringify(body),
    });
    const { value } = await response.json();
    if (value?.error) throw new Error(`${path}: ${value.error}: ${value.message}`);
    return value;
  };
  await poll(() => call('GET', '/status').then((s) => s.ready, () => false));
  return {
    name: 'WebKitGTK',
    async newProfile({ localTime, viewport } = {}) {
      const { sessionId } = await call('POST', '/session', {
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: kMiniBrowser, args: ['--automation'] } } },
      });
      const session = `/session/${sessionId}`;
      if (viewport) await call('POST', `${session}/window/rect`, viewport);
      const initScripts = localTime ? [`(${freezeDate})(${frozenDate(localTime).getTime()});`] : [];
      const evaluate = async (fn, arg) => {
        const script = `const done = arguments[1];
          Promise.resolve().then(() => (${fn})(arguments[0])).then(
            (value) => done({value: value === undefined ? null : value}), (error) => done({error: String(error)}));`;
        const result = await call('POST', `${session}/execute/async`, { script, args: [arg ?? null] });
        if (result.error) throw new Error(result.error);
        return result.value;
      };
      const keys = (values) =>
        call('POST', `${session}/actions`, {
          actions: [{ type: 'key', id: 'keyboard', actions: values.flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]) }],
        });
      return {
        async newPage() {
          return {
            evaluate,
            waitForFunction: (fn, arg, { timeout = kWait } = {}) => poll(evaluate, fn, arg, timeout),
            keyboard: {
              press: (key) => keys([kWebDriverKeys[key] ?? key]),
              type: (text) => keys([...text]),
            },
            goto: (url) => call('POST', `${session}/url`, { url: withInit(url, initScripts) }),
            reload: () => call('POST', `${session}/refresh`, {}),
            addInitScript: (fn) => initScripts.push(`(${fn})();`),
            // WebDriver tells of neither the page's errors nor its console.
            on: () => {},
          };
        },
        close: () => call('DELETE', session),
      };
    },
    async close() {
      process.kill(-driver.pid);
    },
  };
}

// The init scripts ride on the address: the server of serveWithInit() puts them in.
function withInit(url, scripts) {
  if (!scripts.length) return url;
  const address = new URL(url);
  address.searchParams.set('qx-init', Buffer.from(scripts.join('\n')).toString('base64url'));
  return address.href;
}

export async function launchEngine(name) {
  return name === 'firefox' ? launchFirefox() : launchWebKit();
}

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves the site on a free loopback port as the harness's serveSite does, but a page asked for
// with init scripts (see withInit) runs them first, from /qx-init.js. The scripts also go into a
// cookie, and sw.js is told to keep qx-init.js and the page that loads it (their hashes written
// in), so that a reload from the kept site, even with this server gone, still runs them first.
export async function serveWithInit(root = siteDir) {
  const withScript = (page) => String(page).replace('<head>', '<head>\n<script src="qx-init.js"></script>');
  const hash = (body) => createHash('sha256').update(body).digest('hex').slice(0, 16);
  const keepingInit = (worker, init) =>
    String(worker)
      .replace(/(["'])index\.html\1(\s*),/, '$1index.html$1,$2$1qx-init.js$1,')
      .replace(
        /(["'])index\.html\1(\s*):(\s*)["'][0-9a-f]{16}["']/,
        (_, q, a, b) =>
          `${q}index.html${q}${a}:${b}${q}${hash(withScript(readFileSync(join(root, 'index.html'))))}${q}, ` +
          `${q}qx-init.js${q}${a}:${b}${q}${hash(init)}${q}`,
      );
  const server = createServer((req, res) => {
    const address = new URL(req.url, 'http://host');
    let path = join(root, decodeURIComponent(address.pathname));
    const asked = address.searchParams.get('qx-init');
    const init = asked ?? /(?:^|; )qx-init=([\w-]*)/.exec(req.headers.cookie ?? '')?.[1];
    const headers = { 'Cache-Control': 'no-store' };
    if (asked) headers['Set-Cookie'] = `qx-init=${asked}; Path=/; SameSite=Strict`;
    try {
      if (address.pathname === '/qx-init.js') {
        res.writeHead(200, { ...headers, 'Content-Type': kTypes['.js'] });
        res.end(Buffer.from(init ?? '', 'base64url'));
        return;
      }
      if (statSync(path).isDirectory()) path = join(path, 'index.html');
      let body = readFileSync(path);
      if (init && extname(path) === '.html') body = withScript(body);
      if (init && path === join(root, 'sw.js')) body = keepingInit(body, Buffer.from(init, 'base64url'));
      res.writeHead(200, { ...headers, 'Content-Type': kTypes[extname(path)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () =>
      new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      }),
  };
}
