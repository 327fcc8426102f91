// The page's service worker: it keeps the game's own files, so that a reload without a connection
// still opens the game. A request for one of the page's files goes to the network first (a new
// build is taken at once; the server answers an unchanged file with 304) and each answer replaces
// the kept copy; offline the kept copy answers. Requests anywhere else (the game's services) and
// anything but GET pass through untouched.
const PAGE_CACHE = 'burrowfig-page-v1';
const PAGE_FILES = ['./', 'index.js', 'index.wasm', 'index.data', 'DejaVuSans-Bold.ttf', 'icon.png', 'manifest.webmanifest'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(PAGE_CACHE).then((cache) => cache.addAll(PAGE_FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('burrowfig-page-') && n !== PAGE_CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page's address with its query (?level=N) is the page itself.
  const key = request.mode === 'navigate' ? new Request(new URL('./', self.location).href) : request;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(PAGE_CACHE).then((cache) => cache.put(key, copy)));
    }
    return response;
  }, () => caches.match(key).then((kept) => kept || Response.error())));
});
