// The modern page played in headless Chromium as a phone shows it, from
// file:// and from a server on 127.0.0.1: every grid, awkward names, taps,
// arrow keys, swipes; tiles as sharp as a phone's and a laptop's screens
// show them; the board for keyboards and screen readers; the puzzle as one
// file that plays with no network at all.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { seededPage } from '../lib/browser.js';
import { exportPuzzle } from '../lib/export.js';
import { startSuite } from '../lib/suite.js';
import { modernState, solveModernWithKeys } from '../lib/play.js';
import { reachableGrid } from '../lib/solver.js';

const grids = [3, 4, 5, 6];
const names = ["it's", '表', 'a#b', 'a:b'];
const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const laptop = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 2 };

let suite;

before(async () => {
  suite = await startSuite((work) => {
    for (const n of grids) {
      mkdirSync(path.join(work, `g${n}`));
      for (const name of names)
        exportPuzzle(path.join(work, `g${n}`), name, '春夏秋冬', ['--page', 'modern', '--grid', String(n), '--numbers']);
    }
    // A 3000 x 3000 picture with detail at every scale, fitted; and the
    // puzzle as one file.
    mkdirSync(path.join(work, 'sharp'));
    const picture = path.join(work, 'sharp', 'detail.jpg');
    execFileSync('convert', ['-size', '3000x3000', '-seed', '11', 'plasma:fractal', '-attenuate', '0.4', '+noise',
      'Gaussian', '-quality', '92', picture]);
    for (const n of [3, 6])
      exportPuzzle(path.join(work, 'sharp'), `g${n}`, null, ['--picture', picture, '--fit', '--page', 'modern', '--grid', String(n)]);
    mkdirSync(path.join(work, 'single'));
    exportPuzzle(path.join(work, 'single'), 'one', '春夏秋冬', ['--page', 'modern', '--grid', '3', '--single-file']);
  });
});

after(() => suite?.close());

const pageUrl = (n, name, via) => suite.url(path.join(`g${n}`, name, `${name}.htm`), via);

async function open(n, name, via, { seed = 1, device = phone } = {}) {
  const session = await seededPage(suite.browser, seed, device);
  await session.page.goto(pageUrl(n, name, via), { waitUntil: 'load' });
  return session;
}

const state = modernState;
const solvedState = (n) => Array.from({ length: n * n }, (_, i) => i + 1);

test('every grid and name: read as UTF-8, every picture shown, the phone width filled, nothing fetched from elsewhere', async () => {
  for (const n of grids) {
    for (const name of names) {
      for (const via of ['file', 'http']) {
        const what = `${n} x ${n}, ${name} via ${via}`;
        const { page, requests, close } = await open(n, name, via);
        assert.equal(await page.evaluate(() => document.characterSet), 'UTF-8', what);
        const pictures = await page.evaluate(async () => {
          const images = Array.from(document.querySelectorAll('#board img'));
          await Promise.all(images.map((img) => img.decode().catch(() => {})));
          return images.map((img) => img.naturalWidth);
        });
        assert.deepEqual(pictures, Array(n * n).fill(1440 / n), what);
        assert.deepEqual(await state(page), solvedState(n), what);
        const layout = await page.evaluate(() => {
          const board = document.getElementById('board').getBoundingClientRect();
          const tile = document.querySelector('[data-tile="1"]').getBoundingClientRect();
          return { scroll: document.documentElement.scrollWidth, board: board.width, tile: [tile.width, tile.height] };
        });
        assert.ok(layout.scroll <= 390, `${what}: scrolls sideways (${layout.scroll})`);
        assert.ok(layout.board >= 360 && layout.board <= 390, `${what}: board ${layout.board} wide`);
        assert.ok(Math.abs(layout.tile[0] - layout.tile[1]) < 0.5, `${what}: tile ${layout.tile}`);
        const folder = new URL('.', page.url()).href;
        for (const url of requests) assert.ok(url.startsWith(folder), `${what}: fetched ${url}`);
        await close();
      }
    }
  }
});

test('start shuffles solvably, never solved; one tap moves every tile up to the gap as one move; starting again counts from nothing', async () => {
  for (const n of grids) {
    for (const seed of [1, 2, 3]) {
      const what = `${n} x ${n}, seed ${seed}`;
      const { page, close } = await open(n, 'a#b', 'http', { seed });
      await page.tap('#start');
      const shuffled = await state(page);
      assert.deepEqual(shuffled.slice().sort((a, b) => a - b), Array.from({ length: n * n }, (_, i) => i), what);
      assert.ok(reachableGrid(shuffled, n), `${what}: ${shuffled}`);
      assert.notDeepEqual(shuffled, [...solvedState(n).slice(0, -1), 0], what);
      assert.equal(await page.locator(`[data-tile="${n * n}"]`).isVisible(), false, `${what}: the gap's tile shows`);

      // Two places from the gap in its row or column: both tiles between
      // move (a 3 x 3 gap in the middle first moves aside).
      let before = shuffled, count = 0;
      const twoAway = (board) => {
        const gap = board.indexOf(0), row = Math.floor(gap / n), column = gap % n;
        return [gap - 2, gap + 2].find((c) => c >= 0 && Math.floor(c / n) === row) ??
          [gap - 2 * n, gap + 2 * n].find((c) => c >= 0 && c < n * n && c % n === column);
      };
      if (twoAway(before) === undefined) {
        await page.tap(`[data-tile="${before[before.indexOf(0) + 1]}"]`);
        before = await state(page);
        count++;
      }
      const gap = before.indexOf(0), far = twoAway(before);
      const step = Math.abs(far - gap) === 2 ? Math.sign(far - gap) : Math.sign(far - gap) * n;
      await page.tap(`[data-tile="${before[far]}"]`);
      const expected = before.slice();
      expected[gap] = before[gap + step];
      expected[gap + step] = before[far];
      expected[far] = 0;
      assert.deepEqual(await state(page), expected, what);
      assert.match(await page.locator('#stats').innerText(), new RegExp(`^${count + 1} 手`), what);

      // A tile in neither the gap's row nor its column stays.
      const aside = expected.findIndex((t, c) => t && Math.floor(c / n) !== Math.floor(far / n) && c % n !== far % n);
      await page.tap(`[data-tile="${expected[aside]}"]`);
      assert.deepEqual(await state(page), expected, `${what}: a tile off the gap's lines moved`);

      // はじめる again asks first; 混ぜ直す: a new shuffle, counted from nothing.
      await page.tap('#start');
      assert.ok(await page.locator('#ask').isVisible(), `${what}: はじめる threw the game away unasked`);
      assert.deepEqual(await state(page), expected, `${what}: the game changed while asking`);
      await page.tap('#again');
      assert.equal(await page.locator('#ask').isVisible(), false, what);
      assert.match(await page.locator('#stats').innerText(), /^0 手　0:00/, `${what}: after starting again`);
      assert.ok(reachableGrid(await state(page), n), `${what}: the new shuffle`);
      await close();
    }
  }
});

test('3 x 3 and 4 x 4 are solved with the arrow keys to the congratulation', async () => {
  for (const n of [3, 4]) {
    for (const via of ['file', 'http']) {
      const what = `${n} x ${n} via ${via}`;
      const { page, close } = await open(n, '表', via, { seed: 5 });
      const moves = await solveModernWithKeys(page, n, what);
      assert.ok(await page.locator(`[data-tile="${n * n}"]`).isVisible(), `${what}: the gap's tile is missing`);
      const message = await page.locator('#message').innerText();
      assert.ok(message.startsWith('おめでとう。完成しました。'), `${what}: ${message}`);
      assert.ok(message.includes(`${moves} 手`), `${what}: ${message}`);
      await close();
    }
  }
});

test('on a desktop the board stays within 90vmin and the tiles square', async () => {
  const desktop = { viewport: { width: 1280, height: 800 } };
  for (const n of grids) {
    const { page, close } = await open(n, "it's", 'file', { device: desktop });
    const sizes = await page.evaluate(() =>
      Array.from(document.querySelectorAll('#board, .tile'), (e) => [e.getBoundingClientRect().width, e.getBoundingClientRect().height]));
    assert.ok(sizes[0][0] <= 720 && sizes[0][0] > 300, `${n}: board ${sizes[0]}`);
    for (const [w, h] of sizes) assert.ok(Math.abs(w - h) < 0.5, `${n}: ${w} x ${h}`);
    await close();
  }
});

test('every tile holds at least as many pixels as a phone at 3x and a laptop at 2x show it', async () => {
  for (const n of [3, 6]) {
    for (const [device, what] of [[phone, 'phone'], [laptop, 'laptop']]) {
      const session = await seededPage(suite.browser, 1, device);
      await session.page.goto(suite.url(path.join('sharp', `g${n}`, `g${n}.htm`), 'file'), { waitUntil: 'load' });
      const tiles = await session.page.evaluate(async () => {
        const images = Array.from(document.querySelectorAll('#board img'));
        await Promise.all(images.map((img) => img.decode()));
        return images.map((img) => ({ natural: img.naturalWidth, shown: img.getBoundingClientRect().width * devicePixelRatio }));
      });
      assert.equal(tiles.length, n * n);
      for (const [k, { natural, shown }] of tiles.entries())
        assert.ok(natural >= 0.95 * shown, `${n} x ${n} on a ${what}, tile ${k + 1}: ${natural} pixels shown over ${shown}`);
      // And the board is shown about as large as expected there.
      const board = await session.page.evaluate(() => document.getElementById('board').getBoundingClientRect().width);
      assert.ok(what === 'phone' ? board > 360 : board > 600, `${what}: board ${board} wide`);
      await session.close();
    }
  }
});

test('one file plays from file:// with every other request refused', async () => {
  const folder = path.join(suite.work, 'single');
  assert.deepEqual(readdirSync(folder), ['one.htm']);
  const address = pathToFileURL(path.join(folder, 'one.htm')).href;
  const session = await seededPage(suite.browser, 4, phone);
  const refused = [];
  await session.page.route('**/*', (route) =>
    route.request().url() === address ? route.continue() : (refused.push(route.request().url()), route.abort()));
  await session.page.goto(address, { waitUntil: 'load' });
  const widths = await session.page.evaluate(async () => {
    const images = Array.from(document.querySelectorAll('#board img'));
    await Promise.all(images.map((img) => img.decode()));
    return images.map((img) => img.naturalWidth);
  });
  assert.deepEqual(widths, Array(9).fill(480));
  await solveModernWithKeys(session.page, 3, 'one file');
  assert.match(await session.page.locator('#message').innerText(), /^おめでとう。完成しました。/);
  assert.deepEqual(refused.filter((url) => !url.startsWith('data:')), []);
  await session.close();
});

test('for keyboards and screen readers: one tab stop to the board, then はじめる; every move told; less motion when asked', async () => {
  const session = await seededPage(suite.browser, 2, { ...laptop, reducedMotion: 'reduce' });
  const { page } = session;
  await page.goto(pageUrl(4, 'a#b', 'http'), { waitUntil: 'load' });
  const stops = [];
  for (let i = 0; i < 2; i++) {
    await page.keyboard.press('Tab');
    stops.push(await page.evaluate(() => document.activeElement.id || document.activeElement.dataset.tile));
  }
  assert.deepEqual(stops, ['board', 'start']);
  assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('.tile')).transitionDuration), '0s');
  await page.keyboard.press('Enter');  // はじめる
  assert.match(await page.locator('#moved').textContent(), /^シャッフルしました。/);
  // Each way told as the tile went: a key one way, then its opposite, along
  // the row and along the column.
  const told = { ArrowLeft: ['左', 0, 1], ArrowRight: ['右', 0, -1], ArrowUp: ['上', 1, 0], ArrowDown: ['下', -1, 0] };
  const opposite = { ArrowLeft: 'ArrowRight', ArrowRight: 'ArrowLeft', ArrowUp: 'ArrowDown', ArrowDown: 'ArrowUp' };
  const first = await state(page);
  const keys = [first.indexOf(0) % 4 < 3 ? 'ArrowLeft' : 'ArrowRight', null,
    first.indexOf(0) < 12 ? 'ArrowUp' : 'ArrowDown', null];
  for (let i = 0; i < 4; i++) {
    const key = keys[i] ?? opposite[keys[i - 1]];
    const [way, rows, columns] = told[key];
    const before = await state(page), gap = before.indexOf(0);
    const moved = before[gap + rows * 4 + columns];
    await page.keyboard.press(key);
    assert.equal(await page.locator('#moved').textContent(), `タイル ${moved} を${way}へ（${i + 1} 手）`, key);
  }
  assert.equal(await page.locator('#moved').getAttribute('aria-live'), 'polite');
  await session.close();
});

test('a swipe moves the tile beside the gap that way, as the arrow keys do; a tap still moves', async () => {
  const session = await seededPage(suite.browser, 3, phone);
  const { page } = session;
  await page.goto(pageUrl(4, 'a#b', 'file'), { waitUntil: 'load' });
  await page.tap('#start');
  const swipe = async (dx, dy) => {
    const box = await page.locator('#board').boundingBox();
    const x = box.x + box.width / 2, y = box.y + box.height / 2;
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + dx / 2, y + dy / 2);
    await page.mouse.move(x + dx, y + dy);
    await page.mouse.up();
  };
  for (const [dx, dy, rows, columns] of [[-120, 0, 0, 1], [0, -120, 1, 0], [120, 10, 0, -1], [-5, 120, -1, 0]]) {
    const before = await state(page), gap = before.indexOf(0);
    const row = Math.floor(gap / 4) + rows, column = (gap % 4) + columns;
    const expected = before.slice();
    if (row >= 0 && row < 4 && column >= 0 && column < 4) {
      expected[gap] = before[row * 4 + column];
      expected[row * 4 + column] = 0;
    }
    await swipe(dx, dy);
    assert.deepEqual(await state(page), expected, `swipe ${dx}, ${dy}`);
  }
  const board = await state(page), gap = board.indexOf(0);
  const beside = gap % 4 ? gap - 1 : gap + 1;
  await page.tap(`[data-tile="${board[beside]}"]`);
  assert.equal((await state(page)).indexOf(0), beside);
  await session.close();
});
