// The site's service worker (sw.js) keeps its files for use without the
// network. On a first visit it fetches them for itself as it starts: the
// core is taken from it then, not fetched twice (it is the largest file but
// the fonts), however slow the link. Without a service worker, or should it
// fail to install, or when one is there but not in control of this page (a
// reload that bypasses it), the core comes straight from the site.
async function underServiceWorker() {
  const workers = navigator.serviceWorker;
  if (!workers || workers.controller) return;
  const registration = await workers.register('sw.js').catch(() => null);
  if (!registration || (registration.active && !registration.installing && !registration.waiting)) return;
  await new Promise((resolve) => {
    workers.addEventListener('controllerchange', resolve, { once: true });
    for (const sw of [registration.installing, registration.waiting])
      sw?.addEventListener('statechange', () => { if (sw.state === 'redundant') resolve(); });
  });
}

// The core, fetched and compiled once, for the session's worker and every
// decoding worker.
export const compiledCore = underServiceWorker().then(() => WebAssembly.compileStreaming(fetch('tessarine-core.wasm')));
