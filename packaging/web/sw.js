// Makes the page work offline once it has been opened: every file of the
// page is kept in the browser's cache when the worker is installed, and
// each answer from the network replaces its copy there; with no network
// the kept copy answers. The network comes first, so a new build is seen
// on the next visit that reaches it.
"use strict";

const PageCache = "tavlin-page-@VERSION@";
// Every file of the page, as tools/build-web listed them.
const PageFiles = @PAGE_FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(PageCache).then((cache) =>
    Promise.all(PageFiles.map((file) => cache.add(file).catch(() => undefined)))));
  self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith("tavlin-page-") && name !== PageCache)
      .map((name) => caches.delete(name)))).then(() => self.clients.claim()));
});

// The page's own files only, each under its address without the query
// (index.html?parameters=... is index.html), so the cache holds one copy
// of each and no more.
function kept(request) {
  if (request.method !== "GET") return null;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return null;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return null;
  const file = url.pathname.slice(scope.pathname.length) || "./";
  return PageFiles.includes(file) ? new URL(file, scope).href : null;
}

self.addEventListener("fetch", (event) => {
  const key = kept(event.request);
  if (key === null) return;
  event.respondWith(fetch(event.request).then((response) => {
    if (response.ok && response.status === 200) {
      const copy = response.clone();
      event.waitUntil(caches.open(PageCache).then((cache) => cache.put(key, copy)));
    }
    return response;
  }, () => caches.match(key).then((answer) => answer || Response.error())));
});
