// The modern page played in headless Chromium as a phone shows it, from
// file:// and from a server on 127.0.0.1: every grid, awkward names, taps,
// arrow keys.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';

import { seededPage } from '../lib/browser.js';
import { exportPuzzle } from '../lib/export.js';
import { startSuite } from '../lib/suite.js';
import { modernState, solveModernWithKeys } from '../lib/play.js';
import { reachableGrid } from '../lib/solver.js';

const grids = [3, 4, 5, 6];
const names = ["it's", '表', 'a#b', 'a:b'];
const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };

let suite;

before(async () => {
  suite = await startSuite((work) => {
    for (const n of grids) {
      mkdirSync(path.join(work, `g${n}`));
      for (const name of names)
        exportPuzzle(path.join(work, `g${n}`), name, '春夏秋冬', ['--page', 'modern', '--grid', String(n), '--numbers']);
    }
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
        assert.deepEqual(pictures, Array(n * n).fill(360 / n), what);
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

      // はじめる again: a new shuffle, counted from nothing.
      await page.tap('#start');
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
