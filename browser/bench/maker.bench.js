// The maker in headless Chromium against the desktop exporter, on a
// 12-megapixel photo (4000 x 3000 JPEG): the time from choosing the photo to
// the new preview, and from 分　割　保　存 to the download, medians of 5; beside
// them tessarine-export loading the same photo and exporting, as a whole
// process, and the maker's first start (fonts and core from the cache).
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
const load = [], exported = [], start = [];
for (let i = 0; i < rounds; i++) {
  const t0 = performance.now();
  await page.goto(server.url(''));
  await page.waitForFunction(() => !document.getElementById('export').disabled);
  start.push(performance.now() - t0);
  const views = await page.evaluate(() => Number(document.body.dataset.views));
  const t1 = performance.now();
  await page.setInputFiles('#picture', photo);
  await page.waitForFunction((before) => Number(document.body.dataset.views) > before && document.body.dataset.pending === '0',
    views, { polling: 5 });
  load.push(performance.now() - t1);
  await page.fill('#name', `bench${i}`);
  const t2 = performance.now();
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
  await download.path();
  exported.push(performance.now() - t2);
}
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
row('maker: choosing the photo to the new preview', median(load));
row('maker: 分割保存 to the download', median(exported));
row('maker: photo and export together', median(load) + median(exported));
row('tessarine-export: load and export, whole process', median(desktop));
console.log(`ratio maker / desktop: ${((median(load) + median(exported)) / median(desktop)).toFixed(2)}`);
