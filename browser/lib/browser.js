// Debian's Chromium, headless, with no network of its own: it reaches only
// the loopback server and file:// pages.
import { chromium } from 'playwright-core';
import { patience } from './patience.js';

// Every context it makes waits with patience (patience.js) rather than
// Playwright's 30 s.
export async function launch() {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--disable-default-apps',
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    ],
    timeout: patience,
  });
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => {
    const context = await newContext(options);
    context.setDefaultTimeout(patience);
    return context;
  };
  return browser;
}

// A page whose Math.random follows `seed`, in a context of `device`
// (viewport, touch), Japanese; the alerts it shows and the addresses it asks
// for are kept.
export async function seededPage(browser, seed, device = {}) {
  const context = await browser.newContext({ ...device, locale: 'ja-JP' });
  await context.addInitScript((s) => {
    let state = s >>> 0;
    Math.random = () => {
      state = (state * 1664525 + 1013904223) >>> 0;
      return state / 4294967296;
    };
  }, seed);
  const page = await context.newPage();
  const alerts = [];
  const requests = [];
  page.on('dialog', async (dialog) => {
    alerts.push(dialog.message());
    await dialog.accept();
  });
  page.on('request', (request) => requests.push(request.url()));
  return { page, alerts, requests, close: () => context.close() };
}
