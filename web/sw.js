// The page's service worker: it keeps the page's files of its version, so
// that after one visit the page, and the address of any second, load
// without a network. Online, every file comes from the network, so that a
// new release is never left stale; offline, the copy kept serves. A new
// version's worker keeps its own files as it installs, then removes every
// other version's. Nothing is written to a cache after that: an old worker
// still answering a request as the new one takes over would bring back the
// cache just removed. The build writes in the version and the files.
//
// The browser's own cache is passed by: a static server dates each file
// as the release does (weeks old) or keeps it fresh for minutes, and the
// browser would count the old release's copies fresh. The files kept are
// fetched anew ("reload"); every other request is revalidated ("no-cache").
const version = "julia-letters-@PROJECT_VERSION@";
const files = "@julia_offline_files@".split(" ");

addEventListener("install", (event) => {
  event.waitUntil(caches.open(version)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: "reload" }))))
    .then(() => skipWaiting()));
});

addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("julia-letters-") && name !== version)
      .map((name) => caches.delete(name))))
    .then(() => clients.claim()));
});

// The copy kept of a request: the file itself, or for the page's folder,
// its index.html. Matched in this version's cache, which matching does not
// bring back.
const kept = (request) => caches.match(request, { cacheName: version, ignoreSearch: true })
  .then((file) => file || (request.mode === "navigate" ? caches.match("index.html", { cacheName: version }) : undefined));

addEventListener("fetch", (event) => {
  const { request } = event;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  // A navigation's request cannot be remade with options of its own: its address is.
  const revalidated = request.mode === "navigate" ? new Request(request.url, { cache: "no-cache" })
    : new Request(request, { cache: "no-cache" });
  event.respondWith(fetch(revalidated).catch((offline) => kept(request).then((file) => file || Promise.reject(offline))));
});
