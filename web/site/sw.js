'use strict';
// The service worker: keeps this build of the site for play without a network. Installing
// fetches every file of the build into a cache named after its version (a hash of the files,
// written in at build time); requests are then answered from that cache. A new build is a new
// worker with another version: it takes over on the next visit and drops the older caches.

const VERSION = '@QX_SITE_VERSION@';
const FILES = [@QX_SITE_FILES@];
const PREFIX = 'quorvandelistrax ' + self.registration.scope + ' ';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'})));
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
