// The service worker: keeps the game in the browser so that it starts without a network
// after the first visit. Every request goes to the network first (where the server's
// validators make an unchanged file cost a "304 Not Modified"), so a new version is played as
// soon as it is online; when the network cannot be reached, the copy kept here answers. The
// build (scripts/web-pack.mjs) fills in the files and their version: a new version keeps its
// own copy, and the old one goes once it is in place.
'use strict';

const VERSION = '@VERSION@';
const FILES = ['./', @FILES@];
const CACHE = 'missing-line-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('missing-line-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(async (offline) => {
    const kept = await caches.match(request, { cacheName: CACHE, ignoreSearch: true });
    if (kept) return kept;
    throw offline;
  }));
});
