// The three engines the suite plays pages in, each Debian's own browser with
// no network of its own, behind one small interface:
//   chromium  Chromium through playwright-core
//   firefox   Firefox ESR through puppeteer-core, over WebDriver BiDi
//   webkit    WebKitGTK's MiniBrowser through its WebDriver (WebKitWebDriver),
//             full screen on a private X server as large as the device, at
//             the device's scale (GDK_SCALE), with openbox to make it so
//
//   const engine = await startEngine('firefox', { scripts: false });
//   const page = await engine.open(url, phone);
//   await page.evaluate(fn, arg)   runs fn(arg) in the page, also while the
//                                  page's own scripts are off
//   await page.tap(x, y)           a finger where the device has touch, else
//                                  the mouse, at viewport coordinates
//   await page.press('ArrowLeft')  a key (ArrowLeft/Right/Up/Down, Tab, Enter)
//   await page.setFile(selector, file), page.screenshot(file), page.close()
//   await page.reload(), page.goto(url)   the page again, as a person
//                                  reloads it or opens an address; page.url()
//   await engine.close()
//
// Scripts off: Chromium's javaScriptEnabled, Firefox's preference
// javascript.enabled, WebKit's enable-javascript-markup (the page's scripts
// are removed, the harness still evaluates). Every engine's processes end
// with close(), and with this process if it ends first.
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { createServer } from 'node:net';

import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';

import { patience } from './patience.js';

export const engineNames = ['chromium', 'firefox', 'webkit'];

export const phone = { width: 390, height: 844, scale: 3, touch: true };
export const phoneLandscape = { width: 844, height: 390, scale: 3, touch: true };
export const laptop = { width: 1280, height: 800, scale: 2, touch: false };

const chromiumArgs = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-default-apps',
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
];

// Firefox with nothing of its own to fetch or tell.
const firefoxPrefs = {
  'network.proxy.type': 0,
  'app.update.enabled': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'extensions.update.enabled': false,
  'browser.search.update': false,
  'intl.accept_languages': 'ja',
};

// The helper programs (an X server, a window manager, a WebDriver), each
// with the end of what it said on stderr, and how it ended once it has.
const children = new Set();
process.on('exit', () => { for (const child of children) child.kill('SIGKILL'); });
function child(command, args, options) {
  const proc = spawn(command, args, { stdio: ['ignore', 'ignore', 'pipe'], ...options });
  proc.said = '';
  proc.stderr?.on('data', (chunk) => { proc.said = (proc.said + chunk).slice(-2000); });
  proc.name = command;
  children.add(proc);
  proc.on('exit', (code, signal) => {
    children.delete(proc);
    proc.ended = signal ? `ended by ${signal}` : `ended with status ${code}`;
  });
  proc.on('error', (error) => { proc.ended = `could not start: ${error.message}`; });
  return proc;
}

// What each wait in progress has seen last, said should the run be ended
// while it waits.
const waiting = new Map();
process.on('exit', () => {
  for (const [what, seen] of waiting) process.stderr.write(`ended while waiting for ${what}; seen last: ${seen}\n`);
});
process.on('SIGTERM', () => process.exit(143));

// Waits for `check` to give something true, which it returns. `check` may
// say what it sees through its argument; what it throws counts as seen.
// Fails at once, with its words, should `helper` end first, and after
// `patience` with what was seen last.
async function until(what, check, helper) {
  const deadline = Date.now() + patience;
  let seen = 'nothing yet';
  waiting.set(what, seen);
  try {
    for (;;) {
      try {
        const value = await check((text) => { seen = String(text); });
        if (value) return value;
      } catch (error) {
        seen = error.message;
      }
      waiting.set(what, seen);
      if (helper?.ended) {
        throw new Error(`${helper.name} ${helper.ended} before ${what} was ready; it said: ${helper.said.trim() || 'nothing'}`);
      }
      if (Date.now() > deadline) throw new Error(`gave up waiting for ${what} after ${patience / 1000} s; seen last: ${seen}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  } finally {
    waiting.delete(what);
  }
}

export async function startEngine(name, { scripts = true } = {}) {
  if (name === 'chromium') return startChromium(scripts);
  if (name === 'firefox') return startFirefox(scripts);
  if (name === 'webkit') return startWebKit(scripts);
  throw new Error(`no engine ${name}`);
}

async function startChromium(scripts) {
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', headless: true,
    args: chromiumArgs, timeout: patience });
  return {
    name: 'chromium',
    async open(url, device = phone) {
      const context = await browser.newContext({
        viewport: { width: device.width, height: device.height }, deviceScaleFactor: device.scale,
        isMobile: device.touch, hasTouch: device.touch, javaScriptEnabled: scripts, locale: 'ja-JP',
      });
      context.setDefaultTimeout(patience);
      const page = await context.newPage();
      await page.goto(url, { waitUntil: 'load' });
      return {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        tap: (x, y) => (device.touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y)),
        press: (key) => page.keyboard.press(key),
        setFile: (selector, file) => page.setInputFiles(selector, file),
        screenshot: (file) => page.screenshot({ path: file }),
        reload: () => page.reload({ waitUntil: 'load' }),
        goto: (address) => page.goto(address, { waitUntil: 'load' }),
        url: async () => page.url(),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

async function startFirefox(scripts) {
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr', headless: true,
    extraPrefsFirefox: { ...firefoxPrefs, 'javascript.enabled': scripts }, timeout: patience, protocolTimeout: patience,
  });
  return {
    name: 'firefox',
    async open(url, device = phone) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      page.setDefaultTimeout(patience);
      await page.setViewport({ width: device.width, height: device.height, deviceScaleFactor: device.scale,
        hasTouch: device.touch, isMobile: device.touch });
      await page.goto(url, { waitUntil: 'load' });
      return {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        tap: (x, y) => (device.touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y)),
        press: (key) => page.keyboard.press(key),
        setFile: async (selector, file) => (await page.$(selector)).uploadFile(file),
        screenshot: (file) => page.screenshot({ path: file }),
        reload: () => page.reload({ waitUntil: 'load' }),
        goto: (address) => page.goto(address, { waitUntil: 'load' }),
        url: async () => page.url(),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// A free port on 127.0.0.1 for a driver of our own.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    }).on('error', reject);
  });
}

// An X server as large as `device` at its scale, with openbox, and a
// WebKitWebDriver whose browsers show there.
async function webkitDisplay(device) {
  const xvfb = child('Xvfb', ['-displayfd', '3', '-screen', '0',
    `${device.width * device.scale}x${device.height * device.scale}x24`, '-nolisten', 'tcp'],
  { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let shown = '';
  xvfb.stdio[3].on('data', (chunk) => { shown += chunk; });
  const display = await until('Xvfb to show a display', () => shown.includes('\n') && ':' + shown.trim(), xvfb);
  const env = { ...process.env, DISPLAY: display, GDK_SCALE: String(device.scale) };
  const openbox = child('openbox', [], { env });
  // Full screen needs the window manager running.
  await until('openbox to manage the screen', (see) => new Promise((resolve) => {
    const xprop = spawn('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    xprop.stdout.on('data', (chunk) => { out += chunk; });
    xprop.stderr.on('data', (chunk) => { out += chunk; });
    xprop.on('exit', () => {
      see(`xprop: ${out.trim()}`);
      resolve(out.includes('window id'));
    });
  }), openbox);
  const port = await freePort();
  const driver = child(process.env.WEBKIT_DRIVER ?? 'WebKitWebDriver', [`--port=${port}`], { env });
  const base = `http://127.0.0.1:${port}`;
  await until('WebKitWebDriver to be ready', async (see) => {
    const status = await (await fetch(`${base}/status`)).json();
    see(JSON.stringify(status));
    return status.value.ready;
  }, driver);
  return { base, stop: () => { for (const p of [driver, openbox, xvfb]) p.kill(); } };
}

async function webdriver(base, method, path, body) {
  const response = await fetch(base + path, { method, headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body) });
  const reply = await response.json();
  if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(reply.value)}`);
  return reply.value;
}

const webdriverKeys = { ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  Tab: '\uE004', Enter: '\uE007', Escape: '\uE00C', Space: ' ' };

async function startWebKit(scripts) {
  const displays = new Map();  // by device
  const binary = process.env.WEBKIT_BROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
  return {
    name: 'webkit',
    async open(url, device = phone) {
      const key = JSON.stringify(device);
      if (!displays.has(key)) displays.set(key, webkitDisplay(device));
      const { base } = await displays.get(key);
      const session = await webdriver(base, 'POST', '/session', { capabilities: { alwaysMatch: {
        timeouts: { script: patience, pageLoad: patience },
        'webkitgtk:browserOptions': { binary, args: ['--automation', '--full-screen', `--enable-javascript-markup=${scripts}`] } } } });
      const at = `/session/${session.sessionId}`;
      const call = (method, path, body) => webdriver(base, method, at + path, body);
      await call('POST', '/window/fullscreen', {});
      await call('POST', '/url', { url });
      await until(`a full-screen window of ${device.width} x ${device.height}`, async (see) => {
        const seen = await call('POST', '/execute/sync', { script: 'return [innerWidth, innerHeight, devicePixelRatio]', args: [] });
        see(`inner size and pixel ratio ${seen}`);
        return seen[0] === device.width && seen[1] === device.height;
      });
      const pointer = (x, y) => ({ type: 'pointer', id: 'finger', parameters: { pointerType: 'mouse' }, actions: [
        { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
        { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] });
      return {
        evaluate: (fn, arg) => call('POST', '/execute/sync', { script: `return (${fn}).apply(null, arguments)`,
          args: arg === undefined ? [] : [arg] }),
        tap: (x, y) => call('POST', '/actions', { actions: [pointer(x, y)] }),
        press: (key) => {
          const value = webdriverKeys[key] ?? key;
          return call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions: [
            { type: 'keyDown', value }, { type: 'keyUp', value }] }] });
        },
        setFile: async (selector, file) => {
          const element = await call('POST', '/element', { using: 'css selector', value: selector });
          await call('POST', `/element/${Object.values(element)[0]}/value`, { text: file });
        },
        screenshot: async (file) => writeFileSync(file, Buffer.from(await call('GET', '/screenshot'), 'base64')),
        reload: () => call('POST', '/refresh', {}),
        goto: (address) => call('POST', '/url', { url: address }),
        url: () => call('GET', '/url'),
        close: () => call('DELETE', ''),
      };
    },
    async close() {
      for (const display of displays.values()) (await display).stop();
    },
  };
}
