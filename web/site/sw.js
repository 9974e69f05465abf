'use strict';
// The service worker: keeps this build of the site for play without a network. Installing
// keeps every file of the build in a cache named after its version (a hash of the files,
// written in at build time, with the start of each file's own SHA-256); requests are then
// answered from that cache. A new build is a new worker with another version: it takes over on the next visit and
// drops the older caches.

const VERSION = '@QX_SITE_VERSION@';
const FILES = [@QX_SITE_FILES@];
const SHA256 = {@QX_SITE_HASHES@};
const PREFIX = 'quorvandelistrax ' + self.registration.scope + ' ';
const CACHE = PREFIX + VERSION;

// The first 16 hex digits of the SHA-256 of a response's body.
async function sha256(response) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
  return Array.from(digest.subarray(0, 8), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// What the page has just fetched is taken from the HTTP cache (the page itself as its folder's
// address), so that the site crosses the network once; a file that is not there, or is there
// from another build, comes from the server.
async function keep(cache, file) {
  const fetched = file === 'index.html' ? './' : file;
  for (const [address, mode] of [[fetched, 'force-cache'], [file, 'reload']]) {
    const response = await fetch(address, {cache: mode});
    const kept = response.ok && !response.redirected && await sha256(response.clone()) === SHA256[file];
    if (kept) return cache.put(file, response);
  }
  throw new Error(`${file} on the server is not the one of this build`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map((file) => keep(cache, file)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
                          .map((name) => caches.delete(name)));
    await self.clients.claim();
  })());
});

// The site's own files come from the cache, a page of the site (its folder's address among
// them) as index.html; anything else goes to the network as it would without the worker.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(request, {ignoreSearch: true}) ||
        (request.mode === 'navigate' && await cache.match('index.html'));
    return kept || fetch(request);
  })());
});
