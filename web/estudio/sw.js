// Keeps every file of the Estudio, so that it opens and builds without a network once loaded.
// The page registers sw.js?v=VERSION: a new build is a new worker with a cache of its own.
const version = new URL(self.location).searchParams.get('v') || 'sin-version';
const cacheName = `brelandix-estudio-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const manifest = await (await fetch('manifiesto.json', { cache: 'no-store' })).json();
    const cache = await caches.open(cacheName);
    await cache.addAll(manifest.todos);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cached = await caches.match(event.request, { ignoreSearch: true });
    return cached || fetch(event.request);
  })());
});
