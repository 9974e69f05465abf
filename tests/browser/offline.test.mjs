// The site installed and offline, served by scripts/serve-site.py as ./play-web serves it: the
// service worker keeps the build, so that a reload with no network still plays, a new build
// replaces the kept one on the next visit, and the browser finds the page installable.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { Game, goldenGame, kWait, keptFiles, launchBrowser, newProfile, servePlayWeb, siteDir } from './harness.mjs';

const kRoot = new URL('../../', import.meta.url).pathname;

// Waits until the service worker controls the page and keeps one build; resolves to the name
// of that build's cache and the addresses it holds.
async function waitKept(game, notName = null) {
  const deadline = Date.now() + kWait;
  for (;;) {
    const kept = await game.page.evaluate(async () => {
      if (!navigator.serviceWorker.controller) return null;
      const names = await caches.keys();
      if (names.length !== 1) return null;
      const cache = await caches.open(names[0]);
      return { name: names[0], files: (await cache.keys()).map((r) => new URL(r.url).pathname) };
    });
    if (kept && kept.name !== notName) return kept;
    if (Date.now() > deadline) assert.fail(`the site was not kept (${JSON.stringify(kept)})`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}


// The intro, team 25 and one play to its result and back to the play menu.
async function playOnce(game) {
  await game.chooseTeam(25);
  await game.press('A');
  await game.waitUntil(({ screen }) => !screen[3].includes('PLAY MENU'), "the play's result");
  await game.waitMenu();
  const fontLoaded = await game.page.evaluate(
    () => [...document.fonts].find((face) => face.family.replace(/"/g, '') === 'QxScreen')?.status,
  );
  assert.equal(fontLoaded, 'loaded');
}

let browser;
let folder;
before(async () => {
  browser = await launchBrowser();
  folder = mkdtempSync(join(tmpdir(), 'qx-offline-'));
  cpSync(siteDir, folder, { recursive: true });
});
after(async () => {
  await browser?.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

// No network: the browser offline and the server stopped.
async function goOffline(profile, server) {
  await profile.setOffline(true);
  await server.close();
}

test('with the network and the server gone, a reload loads the kept site, which plays', async () => {
  const server = await servePlayWeb(folder);
  try {
    const profile = await newProfile(browser, { localTime: goldenGame().time });
    const game = await Game.open(profile, server.url);
    const kept = await waitKept(game);
    assert.deepEqual(kept.files.sort(), keptFiles(folder).map((file) => '/' + file).sort());

    await goOffline(profile, server);
    await game.reload();
    await playOnce(game);
    assert.deepEqual([...game.errors, ...game.log], []);
    await profile.close();
  } finally {
    server.close();
  }
});

test('a first visit moves each file once, compressed where the build compressed it', async () => {
  const server = await servePlayWeb(folder);
  try {
    const profile = await newProfile(browser, { localTime: '2024-03-05 11:30:15' });
    const game = await Game.open(profile, server.url);
    await waitKept(game);
    const gets = server.gets().map((path) => (path === '/' ? '/index.html' : path));
    assert.deepEqual(gets.filter((path, i) => gets.indexOf(path) !== i), []);
    const sizes = await game.page.evaluate(() =>
      performance.getEntriesByType('resource').map((e) => [new URL(e.name).pathname, e.encodedBodySize]),
    );
    for (const [path, encoded] of sizes.filter(([path]) => /\.(js|wasm|css)$/.test(path))) {
      const forms = ['.br', '.gz'].map((form) => statSync(join(folder, path + form)).size);
      assert.ok(forms.includes(encoded), `${path}: ${encoded} bytes sent, its forms hold ${forms.join(' and ')}`);
    }
    await profile.close();
  } finally {
    server.close();
  }
});

test('a new build replaces the kept one on the next visit', async () => {
  const server = await servePlayWeb(folder);
  try {
    const profile = await newProfile(browser, { localTime: goldenGame().time });
    const game = await Game.open(profile, server.url);
    const old = await waitKept(game);

    // The build again with a changed page: the worker is stamped as the build stamps it.
    const index = join(folder, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="qx-build" content="new">'));
    const files = keptFiles(folder).join(',');
    execFileSync('cmake', [
      `-DTEMPLATE=${join(kRoot, 'web/site/sw.js')}`,
      `-DSITE=${folder}`,
      `-DFILES=${files}`,
      `-DOUTPUT=${join(folder, 'sw.js')}`,
      '-P',
      join(kRoot, 'web/stamp-worker.cmake'),
    ]);

    await game.reload();
    const renewed = await waitKept(game, old.name);
    assert.notEqual(renewed.name.split(' ').pop(), old.name.split(' ').pop());
    await goOffline(profile, server);
    await game.reload();
    assert.equal(await game.page.locator('meta[name="qx-build"]').count(), 1);
    await playOnce(game);
    await profile.close();
  } finally {
    server.close();
  }
});

test('the browser finds the page installable: a manifest without errors, its icons and the worker', async () => {
  const server = await servePlayWeb(siteDir);
  try {
    const profile = await newProfile(browser);
    const game = await Game.open(profile, server.url);
    await waitKept(game);
    const cdp = await profile.newCDPSession(game.page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    // A Playwright context is a private profile, which the browser never installs into.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
    await profile.close();
  } finally {
    server.close();
  }
});
