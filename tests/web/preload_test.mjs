// The page preloads exactly the modules its script imports (web/site/index.html), so that they
// are fetched at once and none is fetched for nothing. intro.js is written by the build.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

const kSite = new URL('../../web/site/', import.meta.url);

function imported(file, found = new Set()) {
  found.add(file);
  if (file === 'intro.js') return found;
  const source = readFileSync(new URL(file, kSite), 'utf8');
  for (const [, name] of source.matchAll(/^import .* from '\.\/([\w.]+)';$/gm)) {
    if (!found.has(name)) imported(name, found);
  }
  return found;
}

test('the page preloads the modules host.js imports, and only those', () => {
  const page = readFileSync(new URL('index.html', kSite), 'utf8');
  const preloaded = [...page.matchAll(/<link rel="modulepreload" href="([^"]+)">/g)].map((m) => m[1]);
  assert.deepEqual(preloaded.sort(), [...imported('host.js')].sort());
});
