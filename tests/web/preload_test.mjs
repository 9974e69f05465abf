// The page preloads exactly the modules its scripts import (web/site/index.html), so that they
// are fetched at once and none is fetched for nothing, those of start.js, which paints the first
// screen, first. intro.js is written by the build.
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

test("the page preloads the modules its scripts import, and only those, start.js's first", () => {
  const page = readFileSync(new URL('index.html', kSite), 'utf8');
  const preloaded = [...page.matchAll(/<link rel="modulepreload" href="([^"]+)">/g)].map((m) => m[1]);
  const scripts = [...page.matchAll(/<script type="module" src="([^"]+)">/g)].map((m) => m[1]);
  assert.deepEqual(scripts, ['start.js', 'host.js']);
  const first = imported('start.js');
  const all = scripts.reduce((found, script) => imported(script, found), new Set());
  assert.deepEqual([...preloaded].sort(), [...all].sort());
  assert.deepEqual(preloaded.slice(0, first.size).sort(), [...first].sort());
});
