// The friend who receives a modern puzzle reaches its end. In Chromium,
// Firefox and WebKit: a typed character's puzzle, most of whose tiles are
// the same blank picture, never starts looking whole and is solved as soon
// as it looks whole, with scripts and by the form without them (where the
// peek shows the whole picture too); a game comes back after a reload, and
// after the file is opened again where the browser keeps storage, a solved
// game solved. In Chromium: the clock runs from the first move and stands
// while the page is hidden; the peek shows the whole picture while held or
// until pressed again, from the keyboard too; the solved game's result goes
// back through the share sheet, else copied, and the best on this device is
// kept; a long message leaves the solved page on the screen, upright and on
// its side; and a blank canvas's puzzle says there is nothing to solve.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { afterMove, centre, scriptedState, shownBoard, shownText, solveByTaps, tapTile } from '../lib/board.js';
import { launch } from '../lib/browser.js';
import { engineNames, phone, phoneLandscape, startEngine } from '../lib/engines.js';
import { exportPuzzle, workFolder } from '../lib/export.js';
import { looksWhole, tileLooks } from '../lib/looks.js';

const message = 'また遊ぼうね';
const longMessage = Array.from({ length: 40 }, (_, i) => `${i + 1} 行目`).join('\n');
let work;
const url = {};

before(() => {
  work = workFolder();
  const one = (name, text, options) => {
    exportPuzzle(work, name, text, ['--page', 'modern', '--single-file', ...options]);
    url[name] = pathToFileURL(path.join(work, `${name}.htm`)).href;
  };
  one('typed', '春', ['--grid', '3', '--message', message, '--seed', '3']);
  one('numbered', '春夏秋冬', ['--grid', '3', '--numbers', '--message', message, '--seed', '3']);
  one('long', '春夏秋冬', ['--grid', '3', '--numbers', '--message', longMessage]);
  one('blank', null, ['--grid', '4', '--message', message]);
});

after(() => rmSync(work, { recursive: true, force: true }));

const state = scriptedState;
const inOrder = (n) => Array.from({ length: n * n }, (_, i) => i + 1);

for (const name of engineNames) {
  describe(`${name}, scripts on`, () => {
    let engine;
    before(async () => { engine = await startEngine(name, { scripts: true }); });
    after(() => engine?.close());

    test('a typed character: never shuffled whole, solved as soon as it looks whole, with the message', async () => {
      const page = await engine.open(url.typed, phone);
      try {
        const looks = await tileLooks(page);
        assert.ok(looks.filter((look, k) => k && look !== k).length >= 4, `blank tiles: ${looks}`);
        for (let round = 0; round < 3; round++) {  // はじめる again: each shuffle is a new one
          if (round) {
            await page.tap(...await centre(page, '#start'));
            if (await shownText(page, '#ask')) await page.tap(...await centre(page, '#again'));
          } else {
            await page.tap(...await centre(page, '#start'));
          }
          const started = await shownBoard(page, 'started');
          assert.ok(!looksWhole(started.cells, looks), `round ${round}: starts whole: ${started.cells}`);
        }
        const { taps } = await solveByTaps(page, name);
        assert.match(await shownText(page, '#message'), new RegExp(`^おめでとう。完成しました。${taps} 手、\\d+:\\d\\d$`));
        assert.equal(await shownText(page, '#sender-message'), message);
      } finally {
        await page.close();
      }
    });

    test('a reload brings the game back; so does opening the file again where the browser keeps storage', async () => {
      const page = await engine.open(url.numbered, phone);
      try {
        await page.tap(...await centre(page, '#start'));
        let board = await shownBoard(page, 'started');
        for (let move = 0; move < 2; move++) {
          const gap = board.cells.indexOf(0);
          const beside = board.cells[gap % 3 ? gap - 1 : gap + 1];
          board = await tapTile(page, board, beside, `move ${move + 1}`);
        }
        const played = await state(page);
        await page.reload();
        assert.deepEqual(await state(page), played, 'after a reload');
        assert.match(await shownText(page, '#stats'), /^2 手/);
        assert.match(await shownText(page, '#how'), /^「はじめる」で/);
        // The game goes on from there, and is solved to the end.
        board = await shownBoard(page, 'reloaded');
        const next = board.cells[board.cells.indexOf(0) % 3 ? board.cells.indexOf(0) - 1 : board.cells.indexOf(0) + 1];
        board = await tapTile(page, board, next, 'a move after the reload');
        assert.deepEqual(board.cells, afterMove(played, 3, next));
        assert.match(await shownText(page, '#stats'), /^3 手/);
        const { taps } = await solveByTaps(page, name);
        const solved = await shownText(page, '#message');
        assert.match(solved, new RegExp(`^おめでとう。完成しました。${taps + 3} 手、`));
        await page.reload();
        assert.deepEqual(await state(page), inOrder(3), 'solved, after a reload');
        assert.equal(await shownText(page, '#message'), solved);
        assert.equal(await shownText(page, '#sender-message'), message);
        // Opened again, without the address's game: from storage, where the
        // browser keeps it for the page.
        const kept = await page.evaluate(() => { try { return Boolean(localStorage.length); } catch { return false; } });
        if (kept) {
          await page.goto(url.numbered);
          assert.equal(await shownText(page, '#message'), solved, 'opened again');
          assert.match(await shownText(page, '#best'), new RegExp(`最少 ${taps + 3} 手`));
        }
      } finally {
        await page.close();
      }
    });
  });

  describe(`${name}, scripts off`, () => {
    let engine;
    before(async () => { engine = await startEngine(name, { scripts: false }); });
    after(() => engine?.close());

    test('a typed character by the form: never starts whole, solved as it looks; the peek shows the picture until pressed again', async () => {
      const page = await engine.open(url.typed, phone);
      try {
        const looks = await tileLooks(page);
        const start = await shownBoard(page, 'the form');
        assert.ok(!looksWhole(start.cells, looks), `starts whole: ${start.cells}`);
        await page.tap(...await centre(page, '#peek'));
        assert.deepEqual((await shownBoard(page, 'peeking')).cells, inOrder(3), 'the peek');
        await page.tap(...await centre(page, '#peek'));
        assert.deepEqual((await shownBoard(page, 'peeked')).cells, start.cells, 'after the peek');
        await solveByTaps(page, name);
        assert.equal(await shownText(page, '#message'), 'おめでとう。完成しました。');
        assert.equal(await shownText(page, '#sender-message'), message);
        assert.equal(await shownText(page, '#peek'), '', 'the peek once solved');
      } finally {
        await page.close();
      }
    });
  });
}

describe('chromium at length', () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(() => browser?.close());

  // A page of a phone's size whose clock is the test's.
  async function open(address, { device = phone, share } = {}) {
    const context = await browser.newContext({
      viewport: { width: device.width, height: device.height }, deviceScaleFactor: device.scale, isMobile: true,
      hasTouch: true, locale: 'ja-JP',
    });
    if (share) await context.addInitScript(() => {
      window.sharedWith = [];
      navigator.share = async (data) => { window.sharedWith.push(data); };
    });
    const page = await context.newPage();
    // Time stands but where the test moves it on.
    await page.clock.install({ time: new Date('2026-01-01T00:00:00Z') });
    await page.clock.pauseAt(new Date('2026-01-01T00:00:01Z'));
    await page.goto(address, { waitUntil: 'load' });
    return { page, context };
  }
  const stats = (page) => page.locator('#stats').innerText();
  // The page as the board's helpers play it: a finger at a point.
  const finger = (page) => ({ evaluate: (fn, arg) => page.evaluate(fn, arg), tap: (x, y) => page.touchscreen.tap(x, y) });
  const setShown = (page, shown) => page.evaluate((visible) => {
    Object.defineProperty(document, 'visibilityState', { value: visible ? 'visible' : 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: !visible, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, shown);
  // Taps the tile beside the gap, to its left or right.
  async function oneMove(page) {
    const cells = await state(page), gap = cells.indexOf(0);
    await page.tap(`[data-tile="${cells[gap % 3 ? gap - 1 : gap + 1]}"]`);
  }

  test('the clock runs from the first move and stands while the page is hidden', async () => {
    const { page, context } = await open(url.numbered);
    await page.tap('#start');
    await page.clock.runFor(5000);
    assert.equal(await stats(page), '0 手　0:00', 'before the first move');
    await oneMove(page);
    await page.clock.runFor(3000);
    assert.equal(await stats(page), '1 手　0:03');
    await setShown(page, false);
    await page.clock.runFor(60000);
    await setShown(page, true);
    assert.equal(await stats(page), '1 手　0:03', 'while hidden');
    await page.clock.runFor(2000);
    assert.equal(await stats(page), '1 手　0:05');
    await page.reload();
    assert.equal(await stats(page), '1 手　0:05', 'after a reload');
    await context.close();
  });

  test('the peek: the whole picture while held, or from a press to the next, from the keyboard too; moves wait', async () => {
    const { page, context } = await open(url.numbered);
    await page.tap('#start');
    const game = await state(page);
    const shown = async () => (await shownBoard(finger(page), 'peek')).cells;
    // Pressed briefly: shown until pressed again; a tap on the board moves nothing.
    await page.tap('#peek');
    assert.deepEqual(await shown(), inOrder(3), 'pressed');
    await page.tap('[data-tile="1"]');
    await page.clock.runFor(1000);
    assert.deepEqual(await shown(), inOrder(3), 'still shown');
    await page.tap('#peek');
    assert.deepEqual((await shown()).map((k) => (k === 9 ? 0 : k)), game, 'pressed again');
    assert.deepEqual(await state(page), game, 'a move while peeking');
    // Held: shown while held.
    const [x, y] = await centre(page, '#peek');
    await page.mouse.move(x, y);
    await page.mouse.down();
    assert.deepEqual(await shown(), inOrder(3), 'held');
    await page.clock.runFor(800);
    await page.mouse.up();
    assert.deepEqual(await state(page), game);
    assert.notDeepEqual(await shown(), inOrder(3), 'let go');
    // The keyboard: Space on the peek's box, pressed and held.
    await page.focus('#peek-box');
    await page.keyboard.press(' ');
    assert.deepEqual(await shown(), inOrder(3), 'Space');
    await page.keyboard.press(' ');
    assert.notDeepEqual(await shown(), inOrder(3), 'Space again');
    await page.keyboard.down(' ');
    assert.deepEqual(await shown(), inOrder(3), 'Space held');
    await page.clock.runFor(800);
    await page.keyboard.up(' ');
    assert.notDeepEqual(await shown(), inOrder(3), 'Space let go');
    await context.close();
  });

  test('solved: the result goes back through the share sheet, else it is copied; the best is kept on this device', async () => {
    for (const share of [true, false]) {
      const { page, context } = await open(url.numbered, { share });
      if (!share) await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: 'null' }).catch(() => {});
      assert.equal(await page.locator('#share-result').isVisible(), false, 'before the end');
      assert.equal(await page.locator('#best').isVisible(), false, 'no best yet');
      await page.tap('#start');
      await page.tap('#peek');
      await page.tap('#peek');
      await oneMove(page);
      await page.clock.runFor(83000);
      const { taps } = await solveByTaps(finger(page), 'share');
      const moves = taps + 1;
      const line = await page.evaluate(() => document.title) + ` 3 x 3 を ${moves} 手、1:23 で完成（見本 1 回）`;
      assert.match(await page.locator('#message').innerText(), new RegExp(`${moves} 手、1:23$`));
      await page.tap('#share-result');
      if (share) {
        assert.deepEqual(await page.evaluate(() => window.sharedWith), [{ text: line }]);
      } else {
        await page.waitForFunction(() => document.getElementById('shared').textContent !== '');
        const said = await page.locator('#shared').innerText();
        assert.ok(said === `結果をコピーしました：${line}` || said === `この文をコピーして送ってください：${line}`, said);
      }
      assert.equal(await page.locator('#best').innerText(), `この端末での記録：最少 ${moves} 手・最短 1:23`);
      // Another game: the best stays the best of both.
      await page.tap('#start');
      await oneMove(page);
      await page.clock.runFor(200000);
      const second = await solveByTaps(finger(page), 'again');
      assert.equal(await page.locator('#best').innerText(),
        `この端末での記録：最少 ${Math.min(moves, second.taps + 1)} 手・最短 1:23`);
      await context.close();
    }
  });

  test('a message of 40 lines: the solved page stays on the screen, upright and on its side, the message scrolling', async () => {
    for (const device of [phone, phoneLandscape]) {
      for (const scripts of [true, false]) {
        const what = `${device.width} x ${device.height}, scripts ${scripts ? 'on' : 'off'}`;
        const context = await browser.newContext({ viewport: { width: device.width, height: device.height },
          deviceScaleFactor: device.scale, isMobile: true, hasTouch: true, javaScriptEnabled: scripts });
        const page = await context.newPage();
        await page.goto(url.long);
        if (scripts) {  // a solved game, as a reload brings it back
          const key = await page.evaluate(() => document.getElementById('board').dataset.puzzle);
          await page.goto(`${url.long}#game=${key}.1-2-3-4-5-6-7-8-9.31.65000.0.1`);
          await page.reload();
          assert.match(await page.locator('#message').innerText(), /^おめでとう。完成しました。31 手、1:05$/, what);
        } else {
          await page.evaluate(() => { for (const home of document.querySelectorAll('.h')) home.click(); });
        }
        assert.deepEqual((await shownBoard(page, what)).cells, inOrder(3), what);
        const boxes = await page.evaluate(() => ['board', 'message', 'sender-message'].map((id) => {
          const b = document.getElementById(id).getBoundingClientRect();
          return [id, b.left, b.top, b.right, b.bottom];
        }));
        for (const [id, left, top, right, bottom] of boxes)
          assert.ok(left >= 0 && top >= 0 && right <= device.width && bottom <= device.height,
            `${what}: #${id} at ${left}, ${top} - ${right}, ${bottom}`);
        assert.equal(await page.evaluate(() => document.documentElement.scrollHeight <= innerHeight), true, `${what}: the page scrolls`);
        const box = await page.evaluate(() => {
          const m = document.getElementById('sender-message');
          return { height: m.clientHeight, scrolls: m.scrollHeight > m.clientHeight };
        });
        assert.ok(box.scrolls && box.height >= 40, `${what}: the message's box ${JSON.stringify(box)}`);
        await context.close();
      }
    }
  });

  test('a blank canvas: nothing to solve, said plainly, with the message', async () => {
    for (const scripts of [true, false]) {
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, javaScriptEnabled: scripts });
      const page = await context.newPage();
      await page.goto(url.blank);
      assert.equal(await shownText(page, '#how'), 'どのタイルも同じ絵なので、そろえるものがありません。');
      for (const id of ['#start', '#reset', '#peek', '#stats']) assert.equal(await shownText(page, id), '', id);
      assert.equal(await shownText(page, '#message'), '');
      assert.equal(await shownText(page, '#sender-message'), message);
      assert.deepEqual((await shownBoard(page, 'blank')).cells, inOrder(4));
      await context.close();
    }
  });
});
