'use strict';
// Registers the service worker (sw.js) once the page has loaded, so that the site plays again
// without a network. Browsers offer service workers only in a secure context (https, or
// localhost and 127.0.0.1); elsewhere the page plays as before, online only.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('No offline copy:', error));
  });
}
