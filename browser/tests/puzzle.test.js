// The exported page played as a visitor plays it, in headless Chromium, from
// file:// and from a server on 127.0.0.1.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';

import { classicBoard, clickCell, openClassic, solveClassicByClicks } from '../lib/play.js';
import { exportPuzzle, fixtures } from '../lib/export.js';
import { startSuite } from '../lib/suite.js';
import { reachable } from '../lib/solver.js';

const names = ['quiz', 'my quiz', '表', "it's", 'a#b', 'a:b', '50%20off', '100%', 'ü', '😀', 'ｼｬｼﾝﾉﾊﾟｽﾞﾙ', 'ｼｬｼﾝﾉﾊﾟｽﾞﾙ表'];
const ordinary = { quiz: 'page-quiz.htm', 'my quiz': 'page-my-quiz.htm', 表: 'page-hyo.htm' };

let suite;

before(async () => {
  suite = await startSuite((work) => {
    for (const name of names) exportPuzzle(work, name);
  });
});

after(() => suite?.close());

const pageUrl = (name, via) => suite.url(path.join(name, `${name}.htm`), via);

const open = (name, via, seed = 1) => openClassic(suite.browser, pageUrl(name, via), seed);
const board = classicBoard;
const click = clickCell;
const solveByClicks = solveClassicByClicks;
const shownTiles = (page) =>
  page.evaluate(() =>
    Array.from({ length: 16 }, (_, i) => {
      const src = decodeURIComponent(document.images['Jpg' + (i + 1)].src);
      return Number(src.match(/(\d+)\.jpg$/)[1]);
    }));
const buttonLabel = (page) => page.evaluate(() => document.box.swich.value);

async function allPicturesLoaded(page) {
  return page.evaluate(async () => {
    await Promise.all(Array.from(document.images, (img) => img.decode().catch(() => {})));
    return Array.from(document.images).every((img) => img.complete && img.naturalWidth === 90);
  });
}

test('the page is read as Shift_JIS and shows its texts and all sixteen pictures', async () => {
  for (const via of ['file', 'http']) {
    const { page, close } = await open('quiz', via);
    assert.equal(await page.evaluate(() => document.characterSet), 'Shift_JIS', via);
    assert.equal(await page.title(), 'Puzzle Puzzle Puzzle');
    assert.equal(await page.locator('font').innerText(), '並びかえてみよう');
    assert.equal(await buttonLabel(page), 'はじめる');
    assert.ok(await allPicturesLoaded(page), via);
    assert.deepEqual(await shownTiles(page), Array.from({ length: 16 }, (_, i) => i + 1));
    await close();
  }
});

test('clicks move nothing before the first start', async () => {
  const { page, close } = await open('quiz', 'http');
  for (const cell of [1, 12, 15, 16]) await click(page, cell);
  assert.deepEqual((await board(page)).slice(1), Array.from({ length: 16 }, (_, i) => i + 1));
  await close();
});

test('start shuffles by legal moves; a click next to the gap moves that tile only', async () => {
  for (const seed of [1, 2, 3, 4, 5]) {
    const { page, close } = await open('quiz', 'http', seed);
    await page.click('input[name="swich"]');
    assert.equal(await buttonLabel(page), 'やめる');
    const shuffled = await board(page);
    assert.deepEqual(shuffled.slice(1).sort((a, b) => a - b), Array.from({ length: 16 }, (_, i) => i));
    assert.ok(reachable(shuffled), `seed ${seed}: ${shuffled}`);
    assert.deepEqual(await shownTiles(page), shuffled.slice(1));

    const gap = shuffled.indexOf(0);
    const far = [1, 4, 13, 16].find((c) => Math.abs(((c - 1) >> 2) - ((gap - 1) >> 2)) + Math.abs(((c - 1) & 3) - ((gap - 1) & 3)) > 1);
    await click(page, far);
    assert.deepEqual(await board(page), shuffled, 'a click away from the gap moves nothing');

    const next = gap > 4 ? gap - 4 : gap + 4;
    await click(page, next);
    const expected = shuffled.slice();
    [expected[gap], expected[next]] = [expected[next], 0];
    assert.deepEqual(await board(page), expected);
    assert.deepEqual(await shownTiles(page), expected.slice(1));
    await close();
  }
});

test('solving and stopping shows the congratulation and the whole picture', async () => {
  const { page, alerts, close } = await open('quiz', 'http', 7);
  await page.click('input[name="swich"]');
  assert.ok((await solveByClicks(page)) > 0);
  await page.click('input[name="swich"]');
  assert.deepEqual(alerts, ['おめでとう。完成しました。']);
  assert.equal(await buttonLabel(page), 'はじめる');
  assert.deepEqual((await board(page)).slice(1), Array.from({ length: 16 }, (_, i) => i + 1));
  assert.deepEqual(await shownTiles(page), Array.from({ length: 16 }, (_, i) => i + 1));
  await close();
});

test('stopping unsolved says so and leaves the board as it is', async () => {
  const { page, alerts, close } = await open('quiz', 'file', 11);
  await page.click('input[name="swich"]');
  const shuffled = await board(page);
  assert.ok(shuffled.some((t, c) => c > 0 && c < 16 && t !== c));
  await page.click('input[name="swich"]');
  assert.deepEqual(alerts, ['まだできあがっていません。']);
  assert.equal(await buttonLabel(page), 'はじめる');
  assert.deepEqual(await board(page), shuffled);
  assert.deepEqual(await shownTiles(page), shuffled.slice(1));
  await close();
});

test('every name gives a page that loads, shuffles and can be solved', async () => {
  for (const name of names) {
    for (const via of ['file', 'http']) {
      const { page, alerts, close } = await open(name, via, 3);
      assert.ok(await allPicturesLoaded(page), `${name} via ${via}`);
      await page.click('input[name="swich"]');
      await solveByClicks(page, `${name} via ${via}`);
      await page.click('input[name="swich"]');
      assert.deepEqual(alerts, ['おめでとう。完成しました。'], `${name} via ${via}`);
      assert.ok(await allPicturesLoaded(page), `${name} via ${via} after solving`);
      await close();
    }
    if (ordinary[name]) {
      const written = readFileSync(path.join(suite.work, name, `${name}.htm`));
      assert.ok(written.equals(readFileSync(path.join(fixtures, ordinary[name]))), name);
    }
  }
});
