// The page's service worker: one cache per release, so that a second visit starts from the cache and a
// visit without a network plays. The build writes the release (the checksum of its files) in place of
// the marker below, so a new release is a new worker: it fills a new cache with the new release's files,
// and once it takes over the old cache is deleted. Files are asked for by their checksum (?v=), so a
// cache never answers with a file of another release.
var RELEASE = '@RELEASE@';
var CACHE = 'wickwater-' + RELEASE;
// Always asked of the network first (they name the release); the cache answers when it cannot.
var PAGE = ['./', 'wickwater.html', 'wickwater-files.json', 'wickwater.webmanifest'];

self.addEventListener('install', function (event) {
  event.waitUntil(
    fetch('wickwater-files.json', { cache: 'no-cache' }).then(function (response) {
      return response.json();
    }).then(function (build) {
      if (build.release !== RELEASE) throw new Error('the files on the server are of another release');
      var urls = ['wickwater.html', 'wickwater-files.json', 'wickwater.webmanifest', 'icons/icon-192.png',
                  'icons/icon-512.png'];
      Object.keys(build.files).forEach(function (name) {
        urls.push(name + '?v=' + build.files[name].sha256.slice(0, 16));
      });
      return caches.open(CACHE).then(function (cache) { return cache.addAll(urls); });
    }).then(function () { return self.skipWaiting(); })
  );
});

self.addEventListener('activate', function (event) {
  event.waitUntil(
    caches.keys().then(function (names) {
      return Promise.all(names.filter(function (n) {
        return n.indexOf('wickwater-') === 0 && n !== CACHE;
      }).map(function (n) { return caches.delete(n); }));
    }).then(function () { return self.clients.claim(); })
  );
});

function isPage(url) {
  var path = url.pathname.replace(/^.*\//, '');
  return PAGE.indexOf(path) >= 0 || path === '';
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (isPage(url)) {
    // The page itself, without its query (?level=...), from the network while there is one.
    var key = url.pathname.replace(/\/$/, '/wickwater.html');
    event.respondWith(
      fetch(request).then(function (response) {
        if (response.ok) {
          var copy = response.clone();
          caches.open(CACHE).then(function (cache) { cache.put(key, copy); });
        }
        return response;
      }).catch(function () {
        return caches.open(CACHE).then(function (cache) {
          return cache.match(key, { ignoreSearch: true });
        }).then(function (hit) { return hit || Response.error(); });
      })
    );
    return;
  }
  // Everything else is named by its checksum or never changes within a release: the cache first.
  event.respondWith(
    caches.open(CACHE).then(function (cache) {
      return cache.match(request).then(function (hit) {
        if (hit) return hit;
        // What the install did not store (the page's helper, fetched when first wanted) is kept once fetched.
        return fetch(request).then(function (response) {
          if (response.ok && url.search.indexOf('?v=') === 0) {
            var copy = response.clone();
            cache.put(request, copy);
          }
          return response;
        });
      });
    })
  );
});
