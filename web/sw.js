// Offline use: every file of the page is kept in the browser's cache at the first visit and
// served from there. Each build writes its own version into CACHE, so a new build's worker
// fetches the new files and removes the old ones.
'use strict';
const CACHE = 'grapheos-@VERSION@';
const FILES = ['./', 'index.html', 'grapheos.js', 'grapheos.wasm', 'manifest.webmanifest',
               'grapheos.svg'];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(n => n.startsWith('grapheos-') && n !== CACHE)
                                    .map(n => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(request, { ignoreSearch: true }))
    .then(cached => cached || fetch(request)));
});
