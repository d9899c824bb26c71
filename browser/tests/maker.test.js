// The maker in the browser (build-web/), at a phone's viewport and a
// desktop's: whatever is typed, chosen and set, the zip or the one file it
// downloads holds byte for byte what tessarine-export writes for the same
// input and name; a damaged picture shows the desktop's message and the page
// stays usable; nothing is fetched but its own files, fonts only once text is
// typed, and it works without the network after the first visit; the puzzles
// it saves, plays and sends play to the end.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { launch, seededPage } from '../lib/browser.js';
import { exportPuzzle, root, site, workFolder } from '../lib/export.js';
import { patience } from '../lib/patience.js';
import { openClassic, solveClassicByClicks, solveModernWithKeys } from '../lib/play.js';
import { serve } from '../lib/server.js';
import { readZip } from '../lib/zip.js';

const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const desktop = { viewport: { width: 1280, height: 800 } };
let work, server, browser, zips;
// Servers a test opens of its own, closed after the file's tests whether
// they passed or not (a server left open keeps node running).
const servers = [];
async function serveOwn(root, options) {
  const own = await serve(root, options);
  servers.push(own);
  return own;
}

// The next decoding worker the page starts (the maker's session worker is
// started with the page, before this is asked), its end watched from its
// start: `closed` resolves when it is ended, `over` says whether it is.
function nextDecodingWorker(page) {
  return new Promise((resolve) => {
    const seen = (worker) => {
      if (!worker.url().endsWith('/decoder.js')) return;
      page.off('worker', seen);
      worker.over = false;
      worker.closed = new Promise((done) => worker.once('close', () => { worker.over = true; done(); }));
      resolve(worker);
    };
    page.on('worker', seen);
  });
}

// Resolves once `worker` is ended; fails naming `what` after `patience`.
async function ended(worker, what) {
  let timer;
  const closed = worker.closed;
  const gaveUp = new Promise((resolve) => { timer = setTimeout(() => resolve('waiting'), patience); });
  const result = await Promise.race([closed.then(() => 'ended'), gaveUp]);
  clearTimeout(timer);
  assert.equal(result, 'ended', `${what} still runs after ${patience / 1000} s`);
}

before(async () => {
  work = workFolder();
  zips = path.join(work, 'zips');
  mkdirSync(zips);
  const photo = path.join(work, 'photo.jpg');
  execFileSync('convert', ['-size', '640x480', '-seed', '3', 'plasma:gold-navy', '-quality', '92', photo]);
  execFileSync('convert', [photo, path.join(work, 'photo.png')]);
  execFileSync('convert', [photo, '-define', 'webp:lossless=true', path.join(work, 'photo.webp')]);
  execFileSync('convert', [photo, 'BMP3:' + path.join(work, 'photo.bmp')]);
  // A camera roll's names that say nothing of the kind.
  writeFileSync(path.join(work, '1000012345'), readFileSync(photo));
  writeFileSync(path.join(work, 'photo.jfif'), readFileSync(photo));
  execFileSync('convert', ['-size', '3000x2000', '-seed', '5', 'plasma:fractal', '-quality', '90', path.join(work, 'large.jpg')]);
  // Within every estimate, but more work than a picture may take.
  execFileSync(path.join(root, 'build/tessarine_make_hostile'), ['slow-png', path.join(work, 'slow.png')]);
  writeFileSync(path.join(work, 'damaged.jpg'), 'no picture at all');
  server = await serve(site);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  for (const own of [server, ...servers]) await own?.close();
  rmSync(work, { recursive: true, force: true });
});

// Every modern page the maker and the exporter make here is shuffled from
// this seed, so that their bytes can be compared.
const seed = '7';

// The maker, ready, in a fresh context of `device`.
async function openMaker(device) {
  const context = await browser.newContext({ ...device, locale: 'ja-JP', acceptDownloads: true });
  await context.addInitScript((s) => { globalThis.tessarineShuffleSeed = s; }, seed);
  const page = await context.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(server.url('index.html'));
  await page.waitForFunction(() => !document.getElementById('export').disabled);
  return { page, context, requests };
}

// Waits until the maker has done everything asked of it.
const settled = (page) => page.waitForFunction(() => (document.body.dataset.pending ?? '0') === '0');

// Presses 分　割　保　存 and returns the download's name and entries: the
// zip's, or the one file's. A zip's entries are read strictly (local
// headers, CRCs, stored dates) and must be stamped with the time of saving.
async function download(page) {
  const pressed = Date.now();
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
  const saved = path.join(zips, `${Date.now()}-${file.suggestedFilename()}`);
  await file.saveAs(saved);
  const name = file.suggestedFilename();
  const bytes = readFileSync(saved);
  if (!name.endsWith('.zip')) return { name, entries: [{ name, bytes }] };
  const entries = readZip(bytes);
  for (const entry of entries) {
    // DOS times count in steps of two seconds.
    assert.ok(entry.modified >= pressed - 2000 && entry.modified <= Date.now(),
      `${entry.name} stored as of ${entry.modified.toISOString()}, saved at ${new Date(pressed).toISOString()}`);
  }
  return { name, entries };
}

const cases = [
  { name: 'haru', text: '春夏秋冬' },
  // A level 2 kanji and an NEC extension: their faces' parts come as needed,
  // and the canvas is stamped again with them (the classic tiles are its
  // pixels).
  { name: 'rare', text: 'A丼①ｶ', modern: 3 },
  { name: 'rare-classic', text: '丼①腕' },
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
  { name: 'camera', picture: '1000012345', as: 'photo.jpg' },
  { name: 'jfif', picture: 'photo.jfif', as: 'photo.jpg', fit: true, modern: 3 },
  { name: 'one', picture: 'photo.png', fit: true, text: '春', modern: 3, single: true,
    message: 'お誕生日おめでとう！\n<b>また</b> & "遊ぼう" 😀' },
];

// What the exporter writes for a case: picture, fit, text, page, in the
// order the window takes them. The maker frames a picture larger than the
// square as soon as it is chosen, as --fit does (every photo here is).
function expected(c, folder) {
  const options = [];
  if (c.picture) options.push('--picture', path.join(work, c.as ?? c.picture), '--fit');
  if (c.modern) options.push('--page', 'modern', '--grid', String(c.modern), '--numbers', '--seed', seed);
  if (c.single) options.push('--single-file');
  if (c.message) options.push('--message', c.message);
  const written = exportPuzzle(folder, c.name, c.text ?? null, options);
  if (c.single) return { [`${c.name}.htm`]: readFileSync(`${written}.htm`) };
  return Object.fromEntries(readdirSync(written).map((f) => [f, readFileSync(path.join(written, f))]));
}

// Sets the puzzle settings as a case asks, whatever they were (a phone
// starts with the modern page as one file).
async function setPuzzle(page, c) {
  await page.selectOption('#page', 'modern');
  await page.setChecked('#single', Boolean(c.single));
  if (c.modern) {
    await page.selectOption('#grid', String(c.modern));
    await page.check('#numbers');
    if (c.message) await page.fill('#sender-message', c.message);
  } else {
    await page.selectOption('#page', 'classic');
  }
}

async function make(page, c) {
  await page.fill('#name', c.name);
  await setPuzzle(page, c);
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
      const files = expected(c, reference);
      let got;
      if (c.single) {
        assert.equal(zip.name, `${c.name}.htm`, `${what} ${c.name}`);
        got = { [zip.name]: zip.entries[0].bytes };
      } else {
        assert.equal(zip.name, `${c.name}.zip`, `${what} ${c.name}`);
        assert.equal(zip.entries[0].name, `${c.name}/`, `${what} ${c.name}`);
        got = Object.fromEntries(zip.entries.slice(1).map((e) => [e.name.slice(c.name.length + 1), e.bytes]));
      }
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
  await setPuzzle(page, {});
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
  await page.fill('#text', '春');  // the fonts come with the first text, and are kept
  await settled(page);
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
  const pages = await serveOwn(played);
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

test('遊んでみる plays the puzzle as it is saved: the classic page from its folder, its tiles beside it', async () => {
  const { page, context } = await openMaker(desktop);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();  // under the service worker, which serves the played folder
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null && !document.getElementById('export').disabled);
  await page.fill('#name', '表');
  await page.fill('#text', '春夏秋冬');
  await settled(page);
  await page.click('#play');
  await page.waitForFunction(() => document.getElementById('player').open);
  const frame = page.frames().find((f) => f !== page.mainFrame());
  await frame.waitForFunction(() => typeof Change === 'function' && document.images.length === 16);
  assert.match(decodeURIComponent(frame.url()), /\/played\/\d+\/表\/表\.htm$/);
  const loaded = await frame.evaluate(() => Array.from(document.images).every((img) => img.complete && img.naturalWidth === 90));
  assert.ok(loaded, 'the classic page\'s tiles did not load beside it');
  // Started and stopped: the tiles the page asks for are there too.
  await frame.evaluate(() => { SwitchButton(); });
  await frame.waitForFunction(() => Array.from(document.images).every((img) => img.complete && img.naturalWidth === 90));
  await page.click('#close-player');
  await context.close();
});

test('the text field says what it stamps: four full-width or eight half-width characters, the rest not', async () => {
  const { page, context } = await openMaker(phone);
  // The file chooser offers the kinds the core reads, and the names cameras give them.
  assert.equal(await page.getAttribute('#picture', 'accept'), 'image/*,.jpg,.jpeg,.jfif,.jpe,.bmp,.png,.webp');
  for (const [typed, said] of [
    ['', '全角 4 文字・半角 8 文字まで'],
    ['おたんじょうび', '「ょうび」は入りません（全角 4 文字・半角 8 文字まで）'],
    ['ABCDEFGHIJ', '「IJ」は入りません（全角 4 文字・半角 8 文字まで）'],
    ['A春夏秋冬X', '「X」は入りません（全角 4 文字・半角 8 文字まで）'],  // 冬 cut in two, its first byte stamped
    ['春夏秋冬', '全角 4 文字・半角 8 文字まで'],
    // What code page 932 cannot hold is stamped as "?", and said so.
    ['😀AB春夏秋冬', '「😀」は使えない文字なので「?」になります。「冬」は入りません（全角 4 文字・半角 8 文字まで）'],
  ]) {
    await page.fill('#text', typed);
    await settled(page);
    assert.equal(await page.locator('#stamped').innerText(), said, typed);
  }
  await context.close();
});

test('the sender\'s message counts 200 characters as people see them, as the exporter cuts it; a puzzle with nothing to solve comes with a warning', async () => {
  const { page, context } = await openMaker(phone);
  await page.selectOption('#page', 'modern');
  await page.check('#single');
  const flag = '\u{1F1EF}\u{1F1F5}', family = '\u{1F468}\u200D\u{1F469}\u200D\u{1F467}';
  for (const [typed, kept, left] of [
    [flag.repeat(3), flag.repeat(3), 197],
    // Spaces before it count for nothing; a flag, a family, an accented
    // letter each once, never split.
    ['  \n' + flag.repeat(100) + family.repeat(50) + 'e\u0301'.repeat(60), '  \n' + flag.repeat(100) + family.repeat(50) + 'e\u0301'.repeat(50), 0],
  ]) {
    await page.fill('#sender-message', typed);
    await settled(page);
    assert.equal(await page.inputValue('#sender-message'), kept);
    assert.equal(await page.locator('#message-count').innerText(), `200 文字まで（あと ${left} 文字）`);
  }
  // The blank canvas as a modern puzzle: saved, with a word.
  await page.fill('#name', 'blank');
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
  assert.equal(file.suggestedFilename(), 'blank.htm');
  await settled(page);
  assert.equal(await page.locator('#message').innerText(), 'どのタイルも同じ絵なので、このパズルにはそろえるものがありません');
  await context.close();
});

test('on a slow first visit the core is fetched once, by the service worker, and the page takes it from there', async () => {
  // Ten seconds for the core: longer than any page would wait before it
  // fetched the core itself.
  const slow = await serveOwn(site, { slow: { '/tessarine-core.wasm': 10000 } });
  const context = await browser.newContext({ ...phone, locale: 'ja-JP' });
  const page = await context.newPage();
  await page.goto(slow.url('index.html'));
  await page.waitForFunction(() => !document.getElementById('export').disabled);
  assert.equal(slow.served.filter((f) => f.path === '/tessarine-core.wasm').length, 1);
  await context.close();
  await slow.close();
});

// The maker on a phone, with the share sheet as a browser that offers it
// for files has it: what is shared is kept on the page.
// With `activation`, the share sheet opens only while a press is being
// handled, as browsers count a user's gesture: a file made after the press
// is refused.
async function openPhoneMakerThatShares({ activation = false } = {}) {
  const context = await browser.newContext({ ...phone, locale: 'ja-JP', acceptDownloads: true });
  await context.addInitScript((s) => { globalThis.tessarineShuffleSeed = s; }, seed);
  await context.addInitScript((gesture) => {
    navigator.canShare = (data) => Array.isArray(data?.files) && data.files.every((f) => f.name.endsWith('.htm'));
    window.shareCalls = 0;
    let pressed = false;
    document.addEventListener('click', () => {
      pressed = true;
      setTimeout(() => { pressed = false; });
    }, true);
    navigator.share = async (data) => {
      ++window.shareCalls;
      if (gesture && !pressed) throw new DOMException('Must be handling a user gesture', 'NotAllowedError');
      const file = data.files[0];
      window.shared = { name: file.name, type: file.type, bytes: Array.from(new Uint8Array(await file.arrayBuffer())),
        given: Object.keys(data) };
    };
  }, activation);
  const page = await context.newPage();
  await page.goto(server.url('index.html'));
  await page.waitForFunction(() => !document.getElementById('export').disabled);
  return { page, context };
}

test('a first visit that only uses pictures transfers under 3 MB and no font; the first text fetches at most 3 MB of fonts, a rarer character its part', async () => {
  const light = await serveOwn(site);  // a server of its own, counting what it sends
  const context = await browser.newContext({ ...phone, locale: 'ja-JP', acceptDownloads: true });
  const page = await context.newPage();
  await page.goto(light.url('index.html'));
  await page.waitForFunction(() => !document.getElementById('export').disabled);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setInputFiles('#picture', path.join(work, 'large.jpg'));
  await page.waitForFunction(() => !document.getElementById('fit').disabled);
  await page.click('#fit');
  await page.click('#play');
  await page.waitForFunction(() => document.getElementById('player').open);
  await page.click('#close-player');
  await download(page);
  await settled(page);
  const sent = light.served.reduce((sum, f) => sum + f.bytes, 0);
  assert.ok(sent < 3 * 1024 * 1024, `${sent} bytes before any text`);
  assert.deepEqual(light.served.filter((f) => f.path.includes('/fonts/') && f.path.endsWith('.ttf')), []);
  await page.fill('#text', '春');
  await settled(page);
  const fonts = light.served.filter((f) => f.path.endsWith('.ttf'));
  assert.deepEqual(fonts.map((f) => f.path).sort(), ['/fonts/ipag-1.ttf', '/fonts/ipag-2.ttf', '/fonts/ipagp-1.ttf']);
  const first = fonts.reduce((sum, f) => sum + f.bytes, 0);
  assert.ok(first <= 3 * 1024 * 1024, `the first text fetched ${first} bytes of fonts`);
  // A rarer character fetches the part it needs, and nothing else.
  await page.fill('#text', '春丼');
  await settled(page);
  assert.deepEqual(light.served.filter((f) => f.path.endsWith('.ttf')).map((f) => f.path).slice(fonts.length), ['/fonts/ipag-3.ttf']);
  await context.close();
  await light.close();
});

test('on a phone, a picture chosen: its part the puzzle uses is shown, the actions are on the first screen; played with sharp tiles and shared as NAME.htm', async () => {
  const { page, context } = await openPhoneMakerThatShares();
  assert.equal(await page.locator('.drop-hint').isVisible(), false, 'nothing is dropped on a touch screen');
  await page.fill('#name', 'trip');
  assert.equal(await page.inputValue('#page'), 'modern', 'a phone starts with the modern page');
  assert.ok(await page.isChecked('#single'), 'a phone starts with one file to send');
  await page.selectOption('#grid', '4');
  await page.setInputFiles('#picture', path.join(work, 'large.jpg'));
  await page.waitForFunction(() => !document.getElementById('fit').disabled);
  await settled(page);
  assert.ok(await page.locator('#cut').isVisible(), 'a framed picture says how to move it');
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  for (const id of ['#export', '#play', '#share']) {
    const box = await page.locator(id).boundingBox();
    assert.ok(box && box.y + box.height <= 844, `${id} is below the first screen (${JSON.stringify(box)})`);
  }
  await page.click('#fit');
  await settled(page);

  // Played here: the puzzle just made, its tiles as sharp as the screen.
  await page.click('#play');
  await page.waitForFunction(() => document.getElementById('player').open);
  const frame = page.frameLocator('#played');
  await frame.locator('#start').waitFor();
  const inner = page.frames().find((f) => f !== page.mainFrame());
  const tiles = await inner.evaluate(async () => {
    const images = Array.from(document.querySelectorAll('#board img'));
    await Promise.all(images.map((img) => img.decode()));
    return images.map((img) => img.naturalWidth / (img.getBoundingClientRect().width * devicePixelRatio));
  });
  assert.equal(tiles.length, 16);
  for (const ratio of tiles) assert.ok(ratio >= 0.95, `a tile holds ${ratio} of the pixels it is shown over`);
  const played = {
    click: (selector) => inner.click(selector),
    evaluate: (fn) => inner.evaluate(fn),
    keyboard: page.keyboard,
    locator: (selector) => inner.locator(selector),
  };
  await solveModernWithKeys(played, 4, 'played in the maker');
  assert.match(await inner.locator('#message').innerText(), /^おめでとう。完成しました。/);
  await page.click('#close-player');
  assert.equal(await page.evaluate(() => document.getElementById('player').open), false);

  // Sent: the one file, as the exporter writes it.
  await page.click('#share');
  await page.waitForFunction(() => window.shared !== undefined);
  const shared = await page.evaluate(() => window.shared);
  assert.equal(shared.name, 'trip.htm');
  assert.equal(shared.type, 'text/html');
  assert.deepEqual(shared.given, ['files'], 'the file is sent alone');
  const reference = path.join(work, 'shared');
  mkdirSync(reference, { recursive: true });
  exportPuzzle(reference, 'trip', null, ['--picture', path.join(work, 'large.jpg'), '--fit', '--page', 'modern', '--grid', '4', '--single-file', '--seed', seed]);
  assert.ok(Buffer.from(shared.bytes).equals(readFileSync(path.join(reference, 'trip.htm'))), 'the shared file differs from the exporter\'s');
  await context.close();
});

test('a press the browser no longer counts once the file is made: the page says to press again, and that press sends the file made', async () => {
  const { page, context } = await openPhoneMakerThatShares({ activation: true });
  await page.fill('#name', 'again');
  await page.selectOption('#grid', '4');
  await page.fill('#text', '春');
  await settled(page);
  await page.click('#share');
  await page.waitForFunction(() => document.getElementById('message').textContent !== '');
  assert.equal(await page.locator('#message').innerText(), '送る準備ができました。もう一度「送る」を押してください');
  assert.equal(await page.evaluate(() => window.shared), undefined);
  await page.click('#share');
  await page.waitForFunction(() => window.shared !== undefined);
  const shared = await page.evaluate(() => window.shared);
  assert.equal(await page.evaluate(() => window.shareCalls), 2);
  assert.equal(shared.name, 'again.htm');
  const reference = path.join(work, 'again');
  mkdirSync(reference, { recursive: true });
  exportPuzzle(reference, 'again', '春', ['--page', 'modern', '--grid', '4', '--single-file', '--seed', seed]);
  assert.ok(Buffer.from(shared.bytes).equals(readFileSync(path.join(reference, 'again.htm'))), 'the file sent on the second press differs from the exporter\'s');
  await context.close();
});

test('where the browser cannot share files, there is no send button; a computer starts with the classic page', async () => {
  const { page, context } = await openMaker(desktop);
  assert.equal(await page.locator('#share').isVisible(), false);
  assert.equal(await page.inputValue('#page'), 'classic');
  assert.equal(await page.isChecked('#single'), false);
  assert.ok(await page.locator('.drop-hint').isVisible(), 'a desktop can drop pictures');
  await context.close();
});

test('names that Windows or macOS cannot hold are refused; pasted lines keep the first line, as in the window', async () => {
  const { page, context } = await openMaker(phone);
  await setPuzzle(page, {});
  let downloads = 0;
  page.on('download', () => downloads++);
  for (const name of ['a/b:*?', '..', '.hidden', 'CON', 'nul.htm', 'space ', 'a|b', 'tab\tname']) {
    await page.evaluate(() => { document.getElementById('message').textContent = ''; });
    await page.fill('#name', name);
    await page.click('#export');
    await settled(page);
    assert.equal(await page.locator('#message').innerText(), 'ファイル名を変更して保存してください', name);
  }
  assert.equal(downloads, 0);

  await page.fill('#text', 'X');
  await page.evaluate(() => {
    const field = document.getElementById('text');
    field.setSelectionRange(0, 0);
    const data = new DataTransfer();
    data.setData('text/plain', '春夏\r\n秋冬');
    field.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => document.getElementById('text').value !== 'X');  // the core's answer
  assert.equal(await page.inputValue('#text'), '春夏X');
  await page.fill('#name', 'pasted');
  const zip = await download(page);
  const reference = path.join(work, 'pasted');
  mkdirSync(reference, { recursive: true });
  const folder = exportPuzzle(reference, 'pasted', '春夏X');
  for (const e of zip.entries.slice(1))
    assert.ok(e.bytes.equals(readFileSync(path.join(folder, e.name.slice('pasted/'.length)))), e.name);
  await context.close();
});

test('a picture that takes too long is ended by the deadline with the time message, the canvas kept, and the maker still makes puzzles', async () => {
  // The slow picture takes about 8 s here: a deadline of 3 s ends it.
  const context = await browser.newContext({ ...phone, locale: 'ja-JP', acceptDownloads: true });
  await context.addInitScript(() => { globalThis.tessarineDecodeDeadlineMs = 3000; });
  const page = await context.newPage();
  await page.goto(server.url('index.html'));
  await page.waitForFunction(() => !document.getElementById('export').disabled);
  await setPuzzle(page, {});
  await page.fill('#text', '春');
  await settled(page);
  const before = await page.evaluate(() => document.getElementById('canvas').toDataURL());
  const decoder = nextDecodingWorker(page);
  await page.setInputFiles('#picture', path.join(work, 'slow.png'));
  await ended(await decoder, 'the decoding worker past its deadline');
  assert.equal(await page.locator('#message').innerText(), '画像の読み込みに時間がかかりすぎます');
  await settled(page);
  assert.equal(await page.evaluate(() => document.getElementById('canvas').toDataURL()), before);
  await page.fill('#name', 'after-slow');
  const zip = await download(page);
  assert.equal(zip.entries.length, 19);
  await context.close();
});

test('a file larger than any picture the program holds is refused by its size, before a byte is read', async () => {
  // 700 MB, all but nothing a hole in the file: reading it would take long.
  const huge = path.join(work, 'huge.bmp');
  writeFileSync(huge, 'BM');
  truncateSync(huge, 700 * 1024 * 1024);
  const { page, context } = await openMaker(desktop);
  await page.fill('#text', '春');
  await settled(page);
  const before = await page.evaluate(() => document.getElementById('canvas').toDataURL());
  await page.setInputFiles('#picture', huge);
  await page.waitForFunction(() => document.getElementById('message').textContent !== '');
  assert.equal(await page.locator('#message').innerText(), 'ファイル huge.bmp は大きすぎて読み込めません');
  await settled(page);
  assert.equal(await page.evaluate(() => document.getElementById('canvas').toDataURL()), before);
  await context.close();
});

test('a picture being read is given up for another one, or with やめる: its worker ended, nothing lands later', async () => {
  const { page, context } = await openMaker(desktop);
  const blank = await page.evaluate(() => document.getElementById('canvas').toDataURL());
  let decoder = nextDecodingWorker(page);
  await page.setInputFiles('#picture', path.join(work, 'slow.png'));
  await page.waitForFunction(() => !document.getElementById('loading').hidden);
  await page.click('#cancel');
  await ended(await decoder, 'the decoding worker after やめる');
  await settled(page);
  assert.equal(await page.locator('#loading').isVisible(), false);
  assert.equal(await page.locator('#message').innerText(), '');
  assert.equal(await page.evaluate(() => document.getElementById('canvas').toDataURL()), blank);
  decoder = nextDecodingWorker(page);
  await page.setInputFiles('#picture', path.join(work, 'slow.png'));
  await page.waitForFunction(() => !document.getElementById('loading').hidden);
  const slowOne = await decoder;
  await page.setInputFiles('#picture', path.join(work, 'photo.jpg'));  // another one instead
  await ended(slowOne, 'the decoding worker of the picture given up');
  await page.waitForFunction(() => !document.getElementById('fit').disabled);
  assert.equal(await page.locator('#message').innerText(), '');
  await context.close();
});

test('a large picture shows its first look before it reaches the session, the session\'s own view then the same; given up after its first look, the canvas is as it was', async () => {
  const context = await browser.newContext({ ...desktop, locale: 'ja-JP' });
  // The decoding worker's picture is held back until the test lets it go.
  await context.addInitScript(() => {
    const Real = Worker;
    globalThis.heldPictures = [];
    globalThis.Worker = class extends Real {
      constructor(url, options) {
        super(url, options);
        if (!String(url).includes('decoder.js')) return;
        let listener = null;
        Object.defineProperty(this, 'onmessage', {
          get: () => listener,
          set: (f) => {
            listener = f;
            super.onmessage = (event) => (event.data.look ? f(event) : globalThis.heldPictures.push(() => f(event)));
          },
        });
      }
    };
  });
  const page = await context.newPage();
  await page.goto(server.url('index.html'));
  await page.waitForFunction(() => !document.getElementById('export').disabled);
  const canvas = () => page.evaluate(() => document.getElementById('canvas').toDataURL());
  const blank = await canvas();
  for (const keep of [true, false]) {
    const looks = await page.evaluate(() => Number(document.body.dataset.looks ?? 0));
    const views = await page.evaluate(() => Number(document.body.dataset.views));
    await page.setInputFiles('#picture', path.join(work, 'large.jpg'));
    await page.waitForFunction((n) => Number(document.body.dataset.looks ?? 0) > n, looks);
    const look = await canvas();
    assert.notEqual(look, blank);
    assert.equal(await page.evaluate(() => Number(document.body.dataset.views)), views);  // the session has not had it
    await page.waitForFunction(() => globalThis.heldPictures.length === 1);
    if (keep) {
      await page.evaluate(() => globalThis.heldPictures.pop()());
      await page.waitForFunction((n) => Number(document.body.dataset.views) > n, views);
      await settled(page);
      assert.equal(await canvas(), look);
      assert.equal(await page.locator('#fit').isDisabled(), false);
      await page.click('#clear');
      await settled(page);
      assert.equal(await canvas(), blank);
    } else {
      await page.click('#cancel');
      await settled(page);
      await page.evaluate(() => globalThis.heldPictures.pop());
      assert.equal(await canvas(), blank);
    }
  }
  await context.close();
});

test('without a deadline set, a picture is given the desktop\'s 20 s: not ended at 19 s, ended with the time message at 20 s', async () => {
  const context = await browser.newContext({ ...desktop, locale: 'ja-JP' });
  const page = await context.newPage();
  await page.clock.install();
  await page.goto(server.url('index.html'));
  await page.waitForFunction(() => !document.getElementById('export').disabled);
  const decoder = nextDecodingWorker(page);
  await page.setInputFiles('#picture', path.join(work, 'slow.png'));
  await page.waitForFunction(() => !document.getElementById('loading').hidden);
  const worker = await decoder;
  await page.clock.runFor(19000);
  assert.equal(worker.over, false, 'ended before its 20 s');
  assert.equal(await page.locator('#loading').isVisible(), true);
  await page.clock.runFor(1100);
  await ended(worker, 'the decoding worker at 20 s');
  await page.waitForFunction(() => document.getElementById('message').textContent !== '');
  assert.equal(await page.locator('#message').innerText(), '画像の読み込みに時間がかかりすぎます');
  await context.close();
});
