// The maker in the browser (build-web/), at a phone's viewport and a
// desktop's: whatever is typed, chosen and set, the zip it downloads holds
// byte for byte the folder tessarine-export writes for the same input and
// name; a damaged picture shows the desktop's message and the page stays
// usable; nothing is fetched but its own files, and it works without the
// network after the first visit; the puzzles in its zips play to the end.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { launch, seededPage } from '../lib/browser.js';
import { exportPuzzle, site, workFolder } from '../lib/export.js';
import { openClassic, solveClassicByClicks, solveModernWithKeys } from '../lib/play.js';
import { serve } from '../lib/server.js';
import { readZip } from '../lib/zip.js';

const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const desktop = { viewport: { width: 1280, height: 800 } };
let work, server, browser, zips;

before(async () => {
  work = workFolder();
  zips = path.join(work, 'zips');
  mkdirSync(zips);
  const photo = path.join(work, 'photo.jpg');
  execFileSync('convert', ['-size', '640x480', '-seed', '3', 'plasma:gold-navy', '-quality', '92', photo]);
  execFileSync('convert', [photo, path.join(work, 'photo.png')]);
  execFileSync('convert', [photo, '-define', 'webp:lossless=true', path.join(work, 'photo.webp')]);
  execFileSync('convert', [photo, 'BMP3:' + path.join(work, 'photo.bmp')]);
  writeFileSync(path.join(work, 'damaged.jpg'), 'no picture at all');
  server = await serve(site);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

// The maker, ready, in a fresh context of `device`.
async function openMaker(device) {
  const context = await browser.newContext({ ...device, locale: 'ja-JP', acceptDownloads: true });
  const page = await context.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(server.url('index.html'));
  await page.waitForFunction(() => !document.getElementById('export').disabled);
  return { page, context, requests };
}

// Waits until the maker has done everything asked of it.
const settled = (page) => page.waitForFunction(() => (document.body.dataset.pending ?? '0') === '0');

// Presses 分　割　保　存 and returns the downloaded zip's name and entries.
async function download(page) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
  const saved = path.join(zips, `${Date.now()}-${file.suggestedFilename()}`);
  await file.saveAs(saved);
  return { name: file.suggestedFilename(), entries: readZip(readFileSync(saved)) };
}

const cases = [
  { name: 'haru', text: '春夏秋冬' },
  { name: 'jpeg', picture: 'photo.jpg' },
  { name: 'jpeg-fit', picture: 'photo.jpg', fit: true },
  { name: 'png', picture: 'photo.png', text: 'AB' },
  { name: 'png-fit', picture: 'photo.png', fit: true },
  { name: 'webp', picture: 'photo.webp' },
  { name: 'webp-fit', picture: 'photo.webp', fit: true },
  { name: 'bmp', picture: 'photo.bmp' },
  { name: 'bmp-fit', picture: 'photo.bmp', fit: true, text: '表' },
  { name: 'modern5', text: '春夏秋冬', modern: 5 },
  { name: 'ｼｬｼﾝﾉﾊﾟｽﾞﾙ', picture: 'photo.jpg', fit: true, modern: 4 },
];

// What the exporter writes for a case: picture, fit, text, page, in the
// order the window takes them.
function expected(c, folder) {
  const options = [];
  if (c.picture) options.push('--picture', path.join(work, c.picture));
  if (c.fit) options.push('--fit');
  if (c.modern) options.push('--page', 'modern', '--grid', String(c.modern), '--numbers');
  const written = exportPuzzle(folder, c.name, c.text ?? null, options);
  return Object.fromEntries(readdirSync(written).map((f) => [f, readFileSync(path.join(written, f))]));
}

async function make(page, c) {
  await page.fill('#name', c.name);
  if (c.modern) {
    await page.selectOption('#page', 'modern');
    await page.selectOption('#grid', String(c.modern));
    await page.check('#numbers');
  }
  if (c.picture) {
    await page.setInputFiles('#picture', path.join(work, c.picture));
    await page.waitForFunction(() => !document.getElementById('fit').disabled);
  }
  if (c.fit) await page.click('#fit');
  if (c.text) await page.fill('#text', c.text);
  return download(page);
}

test('every input gives the zip of exactly the files the exporter writes, on a phone and a desktop', async () => {
  for (const [device, what] of [[phone, 'phone'], [desktop, 'desktop']]) {
    const reference = path.join(work, `reference-${what}`);
    mkdirSync(reference);
    for (const c of cases) {
      const { page, context } = await openMaker(device);
      const zip = await make(page, c);
      assert.equal(zip.name, `${c.name}.zip`, `${what} ${c.name}`);
      assert.equal(zip.entries[0].name, `${c.name}/`, `${what} ${c.name}`);
      const files = expected(c, reference);
      const got = Object.fromEntries(zip.entries.slice(1).map((e) => [e.name.slice(c.name.length + 1), e.bytes]));
      assert.deepEqual(Object.keys(got).sort(), Object.keys(files).sort(), `${what} ${c.name}`);
      for (const [file, bytes] of Object.entries(files)) assert.ok(bytes.equals(got[file]), `${what} ${c.name}: ${file}`);
      if (what === 'phone') {
        const width = await page.evaluate(() => document.documentElement.scrollWidth);
        assert.ok(width <= 390, `the page scrolls sideways on a phone (${width})`);
      }
      await context.close();
    }
  }
});

test('a damaged picture shows the desktop message; the canvas and the page stay usable', async () => {
  const { page, context } = await openMaker(phone);
  await page.fill('#text', '春');
  await settled(page);
  const before = await page.evaluate(() => document.getElementById('canvas').toDataURL());
  await page.setInputFiles('#picture', path.join(work, 'damaged.jpg'));
  await settled(page);
  assert.equal(await page.locator('#message').innerText(), 'JPEG エラー #53.');
  assert.equal(await page.evaluate(() => document.getElementById('canvas').toDataURL()), before);
  await page.fill('#name', 'after');
  const zip = await download(page);
  assert.equal(zip.entries.length, 19);
  await page.fill('#name', 'after');
  await page.click('#export');
  await page.fill('#name', '.htm');
  await page.click('#export');
  await page.waitForFunction(() => document.getElementById('message').textContent === 'ファイル名を変更して保存してください');
  await context.close();
});

test('nothing is fetched from elsewhere, and the maker works without the network after the first visit', async () => {
  const { page, context, requests } = await openMaker(desktop);
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active.state;
  });
  await page.reload();
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const origin = new URL(page.url()).origin;
  for (const url of requests) assert.ok(url.startsWith(origin + '/'), `fetched ${url}`);
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => !document.getElementById('export').disabled);
  await page.fill('#text', '冬');
  await page.fill('#name', 'offline');
  const zip = await download(page);
  assert.equal(zip.entries.length, 19);
  await context.close();
});

test('the puzzles in the zips play to the end', async () => {
  const { page: maker, context } = await openMaker(phone);
  const played = path.join(work, 'played');
  for (const c of [{ name: 'classic', text: '春夏秋冬' }, { name: 'grid5', text: '春夏秋冬', modern: 5 }]) {
    const zip = await make(maker, c);
    for (const e of zip.entries) {
      const file = path.join(played, e.name);
      if (e.name.endsWith('/')) mkdirSync(file, { recursive: true });
      else writeFileSync(file, e.bytes);
    }
  }
  await context.close();
  const pages = await serve(played);
  const classic = await openClassic(browser, pages.url('classic/classic.htm'), 3);
  await classic.page.click('input[name="swich"]');
  await solveClassicByClicks(classic.page, 'classic from the zip');
  await classic.page.click('input[name="swich"]');
  assert.deepEqual(classic.alerts, ['おめでとう。完成しました。']);
  await classic.close();
  const modern = await seededPage(browser, 5, phone);
  await modern.page.goto(pages.url('grid5/grid5.htm'));
  await solveModernWithKeys(modern.page, 5, 'grid 5 from the zip');
  assert.match(await modern.page.locator('#message').innerText(), /^おめでとう。完成しました。/);
  await modern.close();
  await pages.close();
});
