// Keeps the game's files so that it starts offline after the first visit:
// served from the cache, refreshed from the network when it answers.
'use strict';
const CACHE = 'paddlenova-v1';
const FILES = ['./', 'index.html', 'paddlenova.js', 'paddlenova.wasm', 'paddlenova.data'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(event.request).then((cached) => {
    const fresh = fetch(event.request).then((response) => {
      if (response.ok) cache.put(event.request, response.clone());
      return response;
    });
    return cached || fresh;
  })));
});
