// SPDX-License-Identifier: GPL-2.0-or-later
// Keeps the page's files, so that the page runs with no network after its first visit.
// The build writes the version and the files below: a new build is a new worker, whose
// files replace the old ones.
'use strict';

const kCache = 'morvane-@VERSION@';
const kFiles = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((name) => name !== kCache)
                                                       .map((name) => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

// The page's own files from the cache, whatever the address's options; anything else from
// the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(kCache)
                        .then((cache) => cache.match(request, { ignoreSearch: true }))
                        .then((kept) => kept || fetch(request)));
});
