'use strict';
// The page's service worker: it keeps every file of one build and serves the page from them, so the
// game starts and plays without a network once it has been visited. The build writes the list below:
// each file with its SHA-256, and the build's name, which names the cache. A new build installs a new
// worker with a cache of its own; the page never mixes the files of two builds.
const build = '@FROG_BUILD@';
const files = @FROG_FILES@;
const cacheName = 'frogclimb-' + build;
const scope = new URL(self.registration.scope).pathname;

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

// One file of this build: from the HTTP cache when it holds this build's, else from the server.
async function fetchChecked(name) {
  for (const cache of ['default', 'reload']) {
    const response = await fetch(name, {cache});
    if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', body)) === files[name]) {
      // Stored decoded, as the page reads it (the server may have sent it compressed).
      const type = response.headers.get('Content-Type');
      return new Response(body, {headers: type ? {'Content-Type': type} : {}});
    }
  }
  throw new Error(`${name} on the server is not the file of build ${build}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    try {
      const responses = await Promise.all(Object.keys(files).map(async (name) => [name, await fetchChecked(name)]));
      const cache = await caches.open(cacheName);
      await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
    } catch (e) {
      await caches.delete(cacheName);  // all of a build or none of it
      throw e;
    }
  })());
});

// Active once no page of the build before is open: that build's files go, all at once.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith('frogclimb-') && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin || !url.pathname.startsWith(scope)) return;
  let name = url.pathname.slice(scope.length);
  if (name === '' && request.mode === 'navigate') name = 'index.html';
  if (!(name in files)) return;
  event.respondWith((async () => (await (await caches.open(cacheName)).match(name)) ?? fetch(request))());
});
