// The modern page with its scripts on, in Firefox and WebKit (modern.test.js
// plays it in Chromium at every grid): the whole picture until はじめる, a
// tap before then says how to begin, a 3 x 3 solved by taps to the
// congratulation and the sender's message, and はじめる during a game asks
// before it throws the game away.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { centre, scriptedState, shownBoard, shownText, solveByTaps, tapTile } from '../lib/board.js';
import { phone, startEngine } from '../lib/engines.js';
import { exportPuzzle, workFolder } from '../lib/export.js';

const message = '<i>ありがとう</i>\nまたね';
let work, oneFile, folderPage;

before(() => {
  work = workFolder();
  mkdirSync(path.join(work, 'pages'));
  const modern = ['--page', 'modern', '--grid', '3', '--message', message, '--seed', '1'];
  exportPuzzle(path.join(work, 'pages'), 'one', '春夏秋冬', [...modern, '--single-file']);
  oneFile = pathToFileURL(path.join(work, 'pages', 'one.htm')).href;
  folderPage = pathToFileURL(path.join(exportPuzzle(path.join(work, 'pages'), 'ab', '春夏秋冬', modern), 'ab.htm')).href;
});

after(() => rmSync(work, { recursive: true, force: true }));

const state = scriptedState;

for (const name of ['firefox', 'webkit']) {
  describe(`${name}, scripts on`, () => {
    let engine;
    before(async () => { engine = await startEngine(name, { scripts: true }); });
    after(() => engine?.close());

    test('the one file and the folder: the picture until はじめる, then played by taps, the one file to the end with the message', async () => {
      for (const [what, url] of [['one file', oneFile], ['folder', folderPage]]) {
        const page = await engine.open(url, phone);
        try {
          const first = await shownBoard(page, what);
          assert.deepEqual(first.cells, [1, 2, 3, 4, 5, 6, 7, 8, 9], `${what}: the form's shuffle shows`);
          assert.match(await shownText(page, '#how'), /^「はじめる」で/, what);
          assert.equal(await shownText(page, '#reset'), '', `${what}: the form's reset shows`);
          await tapTile(page, first, 5, what);
          assert.equal(await shownText(page, '#message'), '「はじめる」を押すと始まります。', what);
          await page.tap(...await centre(page, '#start'));
          assert.equal(await shownText(page, '#message'), '', what);
          if (url === folderPage) {  // its pictures beside it: a tap moves a tile
            const started = await shownBoard(page, what), gap = started.cells.indexOf(0);
            const beside = started.cells[gap % 3 ? gap - 1 : gap + 1];
            const moved = await tapTile(page, started, beside, what);
            assert.equal(moved.cells.indexOf(beside), gap, what);
            continue;
          }
          const { taps } = await solveByTaps(page, what);
          assert.match(await shownText(page, '#message'), new RegExp(`^おめでとう。完成しました。${taps} 手、\\d+:\\d\\d$`), what);
          assert.equal(await shownText(page, '#sender-message'), message, what);
        } finally {
          await page.close();
        }
      }
    });

    test('はじめる during a game asks first: 続ける keeps the game, 混ぜ直す starts anew', async () => {
      const page = await engine.open(oneFile, phone);
      try {
        await page.tap(...await centre(page, '#start'));
        let board = await shownBoard(page, 'started');
        const gap = board.cells.indexOf(0);
        board = await tapTile(page, board, board.cells[gap % 3 ? gap - 1 : gap + 1], 'a move');
        const played = await state(page);
        await page.tap(...await centre(page, '#start'));
        assert.match(await shownText(page, '#ask'), /^いまのゲームをやめて、新しく混ぜますか？/);
        await page.tap(...await centre(page, '#keep'));
        assert.equal(await shownText(page, '#ask'), '');
        assert.deepEqual(await state(page), played);
        assert.match(await shownText(page, '#stats'), /^1 手/);
        await page.tap(...await centre(page, '#start'));
        await page.tap(...await centre(page, '#again'));
        assert.equal(await shownText(page, '#ask'), '');
        assert.match(await shownText(page, '#stats'), /^0 手/);
      } finally {
        await page.close();
      }
    });
  });
}
