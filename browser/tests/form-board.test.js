// The modern page with its scripts off, as a phone's file preview or a
// messenger's viewer shows it, in Chromium, Firefox and WebKit: the one file
// at every grid and a folder's page stand shuffled from the first look,
// a tap on a tile beside the gap moves it there and any other tap moves
// nothing, a 3 x 3 is solved by taps to the whole picture and the sender's
// message (shown as text, hidden before), and the reset goes back to the
// start. Taps land where a person's would: at the tile's centre, found by
// layout.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { afterMove, shownBoard, shownText, solveByTaps, tapTile } from '../lib/board.js';
import { engineNames, laptop, phone, phoneLandscape, startEngine } from '../lib/engines.js';
import { exportPuzzle, workFolder } from '../lib/export.js';
import { reachableGrid } from '../lib/solver.js';

const message = 'お誕生日おめでとう！\n<b>また</b> & "遊ぼう"';
const grids = [3, 4, 5, 6];
let work;
const pages = [];  // { what, url, n }

before(() => {
  work = workFolder();
  for (const n of grids) {
    const folder = path.join(work, `g${n}`);
    mkdirSync(folder);
    const modern = ['--page', 'modern', '--grid', String(n), '--numbers', '--message', message, '--seed', String(n)];
    exportPuzzle(folder, 'one', '春夏秋冬', [...modern, '--single-file']);
    pages.push({ what: `${n} x ${n} one file`, url: pathToFileURL(path.join(folder, 'one.htm')).href, n });
    if (n === 4) {
      const folderPage = path.join(exportPuzzle(folder, '表', '春夏秋冬', modern), '表.htm');
      pages.push({ what: `${n} x ${n} folder`, url: pathToFileURL(folderPage).href, n });
    }
  }
});

after(() => rmSync(work, { recursive: true, force: true }));

const solvedCells = (n) => Array.from({ length: n * n }, (_, i) => i + 1);

for (const name of engineNames) {
  describe(`${name}, scripts off`, () => {
    let engine;
    before(async () => { engine = await startEngine(name, { scripts: false }); });
    after(() => engine?.close());

    test('the one file at every grid and a folder\'s page: shuffled at once, a tap beside the gap moves, any other tap nothing, reset goes back', async () => {
      for (const { what, url, n } of pages) {
        const page = await engine.open(url, phone);
        try {
          const start = await shownBoard(page, what);
          assert.equal(start.n, n, what);
          assert.equal(start.cells.filter((k) => k === 0).length, 1, `${what}: one gap: ${start.cells}`);
          assert.ok(!start.cells.includes(n * n), `${what}: the gap's tile shows`);
          assert.ok(reachableGrid(start.cells, n), `${what}: ${start.cells} cannot be solved`);
          assert.notDeepEqual(start.cells, [...solvedCells(n).slice(0, -1), 0], `${what}: starts solved`);
          assert.match(await shownText(page, '#how'), /^すき間のとなりのタイルをタップすると/, what);
          assert.equal(await shownText(page, '#start'), '', `${what}: はじめる shows, but does nothing without scripts`);
          assert.equal(await shownText(page, '#message'), '', what);
          assert.equal(await shownText(page, '#sender-message'), '', `${what}: the message shows before the end`);

          // A tile off the gap's row and column, a tile two cells away in
          // its row, and the gap itself: nothing moves.
          const gap = start.cells.indexOf(0);
          const far = start.cells.find((k, cell) => k && cell % n !== gap % n && Math.floor(cell / n) !== Math.floor(gap / n));
          let board = await tapTile(page, start, far, what);
          assert.deepEqual(board.cells, start.cells, `${what}: tile ${far} moved`);
          const twoAway = [gap - 2, gap + 2].find((c) => c >= 0 && c < n * n && Math.floor(c / n) === Math.floor(gap / n));
          if (twoAway !== undefined) {
            board = await tapTile(page, board, start.cells[twoAway], what);
            assert.deepEqual(board.cells, start.cells, `${what}: a tile two cells away moved`);
          }
          const size = board.tileSize, boardBox = await page.evaluate(() => {
            const b = document.getElementById('board').getBoundingClientRect();
            return [b.left, b.top];
          });
          await page.tap(boardBox[0] + (gap % n + 0.5) * size, boardBox[1] + (Math.floor(gap / n) + 0.5) * size);
          assert.deepEqual((await shownBoard(page, what)).cells, start.cells, `${what}: a tap on the gap moved something`);

          // Each tile beside the gap, one after another, moves into it.
          let expected = start.cells;
          for (const step of [1, -1, n, -n, 1]) {
            const g = expected.indexOf(0), cell = g + step;
            if (cell < 0 || cell >= n * n || (Math.abs(step) === 1 && Math.floor(cell / n) !== Math.floor(g / n))) continue;
            const k = expected[cell];
            board = await tapTile(page, board, k, what);
            expected = afterMove(expected, n, k);
            assert.deepEqual(board.cells, expected, `${what}: tile ${k} beside the gap`);
          }
          assert.notDeepEqual(board.cells, start.cells, what);
          await page.tap(...(await page.evaluate(() => {
            const b = document.getElementById('reset').getBoundingClientRect();
            return [b.left + b.width / 2, b.top + b.height / 2];
          })));
          assert.deepEqual((await shownBoard(page, what)).cells, start.cells, `${what}: reset`);
        } finally {
          await page.close();
        }
      }
    });

    test('a 3 x 3 solved by taps shows the whole picture, the congratulation and the message as text; then nothing moves', async () => {
      for (const { what, url } of pages.filter((p) => p.n === 3)) {  // the one file
        const page = await engine.open(url, phone);
        try {
          const { board } = await solveByTaps(page, what);
          assert.deepEqual(board.cells, solvedCells(3), what);
          assert.equal(await shownText(page, '#message'), 'おめでとう。完成しました。', what);
          assert.equal(await shownText(page, '#sender-message'), message, what);
          assert.equal(await page.evaluate(() => document.querySelector('#sender-message b')), null, `${what}: markup`);
          // Solved, the tiles stay: a tap beside the last cell moves nothing.
          const after = await tapTile(page, board, 8, what);
          assert.deepEqual(after.cells, solvedCells(3), `${what}: a solved board moved`);
          // The board, its controls and the message on the first screen.
          const bottom = await page.evaluate(() => Math.max(...['board', 'reset', 'message', 'sender-message']
            .map((id) => document.getElementById(id).getBoundingClientRect().bottom)));
          assert.ok(bottom <= phone.height, `${what}: ends at ${bottom}`);
        } finally {
          await page.close();
        }
      }
    });

    // WebKit, as Safari, takes Tab to text fields and buttons only.
    test('from the keyboard: Tab reaches a tile beside the gap, Space moves it', { skip: name === 'webkit' }, async () => {
      const { what, url, n } = pages.find((p) => p.n === 4);
      const page = await engine.open(url, laptop);
      try {
        const start = await shownBoard(page, what);
        await page.press('Tab');
        const k = await page.evaluate(() => Number(document.activeElement.closest('[data-tile]')?.dataset.tile));
        assert.ok(k > 0, `${what}: Tab reached no tile`);
        await page.press(' ');
        const moved = afterMove(start.cells, n, k);
        assert.notDeepEqual(moved, start.cells, `${what}: tile ${k} is not beside the gap`);
        assert.deepEqual((await shownBoard(page, what)).cells, moved, what);
      } finally {
        await page.close();
      }
    });

    test('in landscape, the board, its controls and the solved message fit the screen', async () => {
      const { what, url } = pages.find((p) => p.n === 3);
      const page = await engine.open(url, phoneLandscape);
      try {
        // Solved at once: every tile's home button checked (the taps that
        // would do so are the portrait test's).
        await page.evaluate(() => { for (const home of document.querySelectorAll('.h')) home.click(); });
        assert.deepEqual((await shownBoard(page, what)).cells, solvedCells(3), what);
        assert.equal(await shownText(page, '#sender-message'), message, what);
        const boxes = await page.evaluate(() => ['board', 'reset', 'message', 'sender-message'].map((id) => {
          const b = document.getElementById(id).getBoundingClientRect();
          return [id, b.left, b.top, b.right, b.bottom];
        }));
        for (const [id, left, top, right, bottom] of boxes)
          assert.ok(left >= 0 && top >= 0 && right <= phoneLandscape.width && bottom <= phoneLandscape.height,
            `${what}: #${id} at ${left}, ${top} - ${right}, ${bottom}`);
        assert.equal(await page.evaluate(() => document.documentElement.scrollHeight <= innerHeight), true, `${what} scrolls`);
      } finally {
        await page.close();
      }
    });
  });
}

test('an engine without :has() and without scripts shows the whole picture and says how to play it', async () => {
  const engine = await startEngine('chromium', { scripts: false });
  const { what, url, n } = pages.find((p) => p.n === 4);
  const page = await engine.open(url, phone);
  try {
    // Such an engine drops every rule that needs :has(), as the style's
    // @supports block says.
    await page.evaluate(() => {
      const sheet = document.styleSheets[0];
      for (let i = sheet.cssRules.length - 1; i >= 0; i--)
        if (sheet.cssRules[i].conditionText?.includes(':has(')) sheet.deleteRule(i);
    });
    assert.deepEqual((await shownBoard(page, what)).cells, solvedCells(n), what);
    assert.equal(await shownText(page, '#how'), 'このパズルは、Safari や Chrome などのブラウザーで開くと遊べます。', what);
    assert.equal(await shownText(page, '#reset'), '', what);
    assert.equal(await shownText(page, '#sender-message'), '', what);
  } finally {
    await page.close();
    await engine.close();
  }
});
