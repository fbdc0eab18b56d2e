// The page's service worker: it keeps the build for starts without a network, and gives every
// response the cross-origin isolation headers the app's threads need, for hosts that cannot send
// them. Network first: a rebuilt page is taken as soon as it can be fetched; the kept copy
// serves when it cannot.

const KEPT = "tavrin-build";

self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

function isolated(response) {
  if (response.status === 0) return response;  // an opaque answer has no headers to change
  const headers = new Headers(response.headers);
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  headers.set("Cross-Origin-Resource-Policy", "same-origin");
  return new Response(response.body, {status: response.status, statusText: response.statusText,
                                      headers});
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const kept = await caches.open(KEPT);
    try {
      const response = await fetch(request);
      if (response.ok) await kept.put(request, response.clone());
      return isolated(response);
    } catch (offline) {
      const copy = await kept.match(request, {ignoreSearch: request.mode === "navigate"});
      if (copy) return isolated(copy);
      throw offline;
    }
  })());
});
