// The maker in headless Chromium against the desktop exporter, on a
// 12-megapixel photo (4000 x 3000 JPEG): the time from choosing the photo to
// its first look on the canvas and to the session's own view of it (ready to
// frame), and from 分　割　保　存 to the download, medians of 5; beside
// them tessarine-export loading the same photo and exporting, as a whole
// process, and the maker's first start (fonts and core from the cache); and
// framing the photo with a finger: previews a second while it moves.
//   node bench/maker.bench.js        (after scripts/build-web.sh)
import { execFileSync, spawnSync } from 'node:child_process';
import { rmSync } from 'node:fs';
import path from 'node:path';

import { launch } from '../lib/browser.js';
import { exporter, site, workFolder } from '../lib/export.js';
import { serve } from '../lib/server.js';

const work = workFolder();
const photo = path.join(work, 'photo-12mp.jpg');
execFileSync('convert', ['-size', '4000x3000', '-seed', '5', 'plasma:fractal', '-quality', '90', photo]);
const median = (v) => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];
const rounds = 5;

const server = await serve(site);
const browser = await launch();
const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 800 } });
const page = await context.newPage();
const load = [], look = [], exported = [], start = [];
for (let i = 0; i < rounds; i++) {
  const t0 = performance.now();
  await page.goto(server.url(''));
  await page.waitForFunction(() => !document.getElementById('export').disabled);
  start.push(performance.now() - t0);
  const seen = await page.evaluate(() => ({ views: Number(document.body.dataset.views), looks: Number(document.body.dataset.looks ?? 0) }));
  const t1 = performance.now();
  await page.setInputFiles('#picture', photo);
  await page.waitForFunction((before) => Number(document.body.dataset.looks ?? 0) > before.looks ||
    Number(document.body.dataset.views) > before.views, seen, { polling: 5 });
  look.push(performance.now() - t1);
  await page.waitForFunction((before) => Number(document.body.dataset.views) > before.views && document.body.dataset.pending === '0',
    seen, { polling: 5 });
  load.push(performance.now() - t1);
  await page.fill('#name', `bench${i}`);
  const t2 = performance.now();
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
  await download.path();
  exported.push(performance.now() - t2);
}
// Framing: a finger dragging the framed photo back and forth for three
// seconds, a move every 1/60 s by the clock (sent without waiting for the
// one before), as a phone's screen sends them; the moves the page hears and
// the previews it shows in that time, and the time from the finger's
// release to the exact preview.
const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true,
  deviceScaleFactor: 3 });
const framing = await phone.newPage();
await framing.goto(server.url(''));
await framing.waitForFunction(() => !document.getElementById('export').disabled);
await framing.setInputFiles('#picture', photo);
await framing.waitForFunction(() => document.getElementById('canvas').dataset.frame && document.body.dataset.pending === '0');
const cdp = await phone.newCDPSession(framing);
const box = await framing.locator('#canvas').boundingBox();
const y = box.y + box.height / 2;
const touch = (type, x) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 0 }] });
await touch('touchStart', box.x + 180);
await framing.evaluate(() => {
  window.moves = 0;
  document.getElementById('canvas').addEventListener('pointermove', () => window.moves++);
});
const views = await framing.evaluate(() => Number(document.body.dataset.views));
const dragStart = performance.now();
const sent = [];
for (let i = 0; performance.now() - dragStart < 3000; i++) {
  sent.push(touch('touchMove', box.x + 180 + 120 * Math.sin(i / 20)));
  const next = dragStart + ((i + 1) * 1000) / 60;
  await new Promise((resolve) => setTimeout(resolve, Math.max(0, next - performance.now())));
}
await Promise.all(sent);
const dragged = performance.now() - dragStart;
const shown = await framing.evaluate(() => Number(document.body.dataset.views)) - views;
const moves = await framing.evaluate(() => window.moves);
const released = performance.now();
await touch('touchEnd');
await framing.waitForFunction(() => document.body.dataset.pending === '0', null, { polling: 5 });
const settle = performance.now() - released;
await browser.close();
await server.close();

const desktop = [];
for (let i = 0; i < rounds; i++) {
  const t = performance.now();
  const run = spawnSync(exporter, ['--picture', photo, path.join(work, `desktop${i}.htm`)]);
  if (run.status !== 0) throw new Error(String(run.stderr));
  desktop.push(performance.now() - t);
}
rmSync(work, { recursive: true, force: true });

const row = (what, ms) => console.log(`${what.padEnd(52)} ${ms.toFixed(0).padStart(6)} ms`);
console.log('12-megapixel JPEG, 4000 x 3000, medians of', rounds);
row('maker: page start to ready (from the cache)', median(start));
row('maker: choosing the photo to its first look', median(look));
row('maker: choosing the photo to the new preview', median(load));
row('maker: 分割保存 to the download', median(exported));
row('maker: photo and export together', median(load) + median(exported));
row('tessarine-export: load and export, whole process', median(desktop));
console.log(`ratio maker / desktop: ${((median(load) + median(exported)) / median(desktop)).toFixed(2)}`);
console.log(`framing the photo with a finger on a phone: ${(shown / (dragged / 1000)).toFixed(1)} previews a second while it moves ` +
  `(${(moves / (dragged / 1000)).toFixed(1)} moves a second heard), the exact one ${settle.toFixed(0)} ms after it lets go`);
